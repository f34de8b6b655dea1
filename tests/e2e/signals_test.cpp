// Signals for real: whatever signal ends a program of the system, and
// whenever it comes (at the menu, in a dialog, at the logo, or while one
// program starts the next), the terminal is left in the mode it had before
// the first program, on the normal screen with the cursor shown and mouse
// reporting off. A stop gives the terminal back and a continue takes it
// again and shows the screen as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <termios.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

// A cooked mode unlike a fresh pseudo-terminal's, so that a program that
// put back some default mode instead of the one it found is caught.
termios userMode() {
  termios mode{};
  cfmakeraw(&mode);
  mode.c_iflag = ICRNL | IXON | IXANY | IUTF8;
  mode.c_oflag = OPOST | ONLCR;
  mode.c_cflag = CS8 | CREAD | HUPCL;
  mode.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN;
  const cc_t chars[][2] = {{VINTR, 3},   {VQUIT, 28}, {VERASE, 8}, {VKILL, 21}, {VEOF, 4},
                           {VSTART, 17}, {VSTOP, 19}, {VSUSP, 26}, {VMIN, 1},   {VTIME, 0}};
  for (const auto& [index, value] : chars) mode.c_cc[index] = value;
  cfsetspeed(&mode, B38400);
  return mode;
}

void expectSameMode(const termios& before, const termios& after) {
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(0, std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc));
}

// The terminal as it was before the program: its mode, the normal screen,
// the cursor shown, no mouse reporting.
void expectGivenBack(const Session& s) {
  expectSameMode(userMode(), s.terminalMode());
  EXPECT_FALSE(s.modes().alternateScreen);
  EXPECT_TRUE(s.modes().cursorVisible);
  EXPECT_EQ(s.modes().mouseReporting, 0);
}

// The question of the information screens, which W opens over the menu.
constexpr std::string_view kInformationChoice = "Display to (S)creen or (P)rinter?";

Session::Options withUserMode(Session::Options options) {
  options.mode = userMode();
  return options;
}

// Where the program is when the signal comes: a place it waits at, or a
// number of milliseconds after S at the forecast's output question, which
// starts trvlmod2 in trvl's place.
enum class Place { Menu, Dialog, Logo, HandOff };
struct Moment {
  const char* name;
  Place place;
  int afterMs = 0;
};
const Moment kMoments[] = {
    {"AtTheMenu", Place::Menu},
    {"InADialog", Place::Dialog},
    {"AtTheLogo", Place::Logo},
    {"HandOffAt0ms", Place::HandOff, 0},
    {"HandOffAt5ms", Place::HandOff, 5},
    {"HandOffAt10ms", Place::HandOff, 10},
    {"HandOffAt20ms", Place::HandOff, 20},
};

struct Terminating {
  const char* name;
  int number;
};
// The signals people send (by hand, a hang-up, a time or size limit): each
// at every moment.
const Terminating kSignals[] = {
    {"INT", SIGINT},   {"TERM", SIGTERM}, {"HUP", SIGHUP},       {"QUIT", SIGQUIT},
    {"USR1", SIGUSR1}, {"USR2", SIGUSR2}, {"ALRM", SIGALRM},     {"PIPE", SIGPIPE},
    {"XCPU", SIGXCPU}, {"XFSZ", SIGXFSZ}, {"VTALRM", SIGVTALRM}, {"PROF", SIGPROF},
};
// The other signals whose default action ends the program (SIGKILL aside),
// which the same handler takes: at the menu.
const Terminating kOtherSignals[] = {
    {"ABRT", SIGABRT}, {"SEGV", SIGSEGV},     {"BUS", SIGBUS},     {"FPE", SIGFPE},
    {"ILL", SIGILL},   {"TRAP", SIGTRAP},     {"SYS", SIGSYS},     {"IO", SIGIO},
    {"PWR", SIGPWR},   {"STKFLT", SIGSTKFLT}, {"RTMIN", SIGRTMIN}, {"RTMAX", SIGRTMAX},
};

void PrintTo(const Terminating& signal, std::ostream* out) { *out << "SIG" << signal.name; }
void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

class TerminatingSignal : public ::testing::TestWithParam<std::tuple<Terminating, Moment>> {
 protected:
  // No core files from the signals that dump one.
  static void SetUpTestSuite() {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
  }
};

TEST_P(TerminatingSignal, LeavesTheTerminalAsItWas) {
  const auto& [signal, moment] = GetParam();
  Session s(withUserMode(moment.place == Place::Logo ? Session::Options{} : menuStart()));
  switch (moment.place) {
    case Place::Menu:
      ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
      break;
    case Place::Dialog:
      ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
      s.send("b");
      ASSERT_TRUE(s.waitForText(12, 21, "      What is the starting date      ")) << s.dump();
      break;
    case Place::Logo:
      ASSERT_TRUE(s.waitForText(6, 35, "Version 4.4")) << s.dump();
      ASSERT_NE(s.modes().mouseReporting, 0) << "a click ends the logo";
      break;
    case Place::HandOff:
      ASSERT_TRUE(requestForecast(s)) << s.dump();
      break;
  }
  s.settle();
  if (moment.place == Place::HandOff) {
    s.send("S");
    std::this_thread::sleep_for(std::chrono::milliseconds(moment.afterMs));
  }
  ASSERT_EQ(kill(s.programPid(), signal.number), 0);

  const std::optional<int> status = s.waitForExit();
  ASSERT_TRUE(status) << s.dump();
  EXPECT_EQ(*status, 128 + signal.number) << "ended by the signal itself";
  expectGivenBack(s);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Terminating, Moment>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}
INSTANTIATE_TEST_SUITE_P(AnyTime, TerminatingSignal,
                         ::testing::Combine(::testing::ValuesIn(kSignals),
                                            ::testing::ValuesIn(kMoments)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Others, TerminatingSignal,
                         ::testing::Combine(::testing::ValuesIn(kOtherSignals),
                                            ::testing::Values(kMoments[0])),
                         caseName);

// A stop, by SIGTSTP or by the Ctrl-Z key, in a shell with job control.
struct Stop {
  const char* name;
  bool byKey;
  bool atLogo;
};
void PrintTo(const Stop& stop, std::ostream* out) { *out << stop.name; }
class Stopped : public ::testing::TestWithParam<Stop> {};

TEST_P(Stopped, GivesTheTerminalBackAndContinuingShowsTheScreenAgain) {
  const Stop& stop = GetParam();
  Session::Options options = withUserMode(stop.atLogo ? Session::Options{} : menuStart());
  options.jobControl = true;
  Session s(options);
  if (stop.atLogo) {
    ASSERT_TRUE(s.waitForText(6, 35, "Version 4.4")) << s.dump();
  } else {
    ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  }
  s.settle();
  const std::string before = s.dump();

  if (stop.byKey) {
    s.send("\x1a");
  } else {
    ASSERT_EQ(kill(s.programPid(), SIGTSTP), 0);
  }
  ASSERT_TRUE(s.waitUntil([&] { return s.stopped(); })) << "the program stops";
  // Everything it sent before it stopped is there to be read.
  ASSERT_TRUE(s.waitUntil([&] { return !s.modes().alternateScreen; })) << s.dump();
  expectGivenBack(s);

  ASSERT_EQ(kill(s.programPid(), SIGCONT), 0);
  ASSERT_TRUE(s.waitUntil([&] { return s.modes().alternateScreen && s.dump() == before; }))
      << s.dump();
  EXPECT_FALSE(s.modes().cursorVisible);
  if (stop.atLogo) {
    EXPECT_NE(s.modes().mouseReporting, 0) << "a click still ends the logo";
    s.send("\x1b[<0;40;12M\x1b[<0;40;12m");
  } else {
    s.send("w");
  }
  ASSERT_TRUE(s.waitUntil([&] { return s.dump() != before; })) << "the program answers keys";
}

INSTANTIATE_TEST_SUITE_P(InAShell, Stopped,
                         ::testing::Values(Stop{"TstpAtTheMenu", false, false},
                                           Stop{"CtrlZAtTheMenu", true, false},
                                           Stop{"TstpAtTheLogo", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A user's interactive shell, with job control, whose prompt is "$ ".
Session::Options interactiveShell() {
  Session::Options options;
  options.executable = "/bin/bash";
  options.arguments = {"--norc", "--noprofile", "-i"};
  options.environment["PS1"] = "$ ";
  return options;
}

// In a real shell, the habit of ending a stopped program with kill %1, which
// continues it in the background: it ends there, with the terminal left as
// the stop gave it back, instead of stopping again to take the terminal.
TEST(Suspend, KillingTheStoppedJobEndsItWithTheTerminalGivenBack) {
  Session s(interactiveShell());
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, "$ "); })) << s.dump();
  s.send(programPath("trvl").string() + "\r");
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, "Version 4.4"); })) << s.dump();
  s.settle();
  s.send("\x1a");
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, "Stopped"); })) << s.dump();
  s.send("kill %1; while jobs %1 >/dev/null 2>&1; do sleep 0.1; done; echo ended=$((6*7))\r");
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, "ended=42"); })) << s.dump();
  EXPECT_TRUE(anyRowHas(s, "Terminated")) << s.dump();
  EXPECT_FALSE(s.modes().alternateScreen);
  EXPECT_TRUE(s.modes().cursorVisible);
  EXPECT_EQ(s.modes().mouseReporting, 0);
}

// Started in the background by mistake, the program waits to be brought to
// the foreground, and kill %1 ends it there without a fg first.
TEST(Suspend, KillingTheProgramStartedInTheBackgroundEndsIt) {
  Session s(interactiveShell());
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, "$ "); })) << s.dump();
  s.send(programPath("trvl").string() +
         " & until jobs -l %1 | grep -q 'tty output'; do sleep 0.05; done; kill %1; "
         "while jobs %1 >/dev/null 2>&1; do sleep 0.1; done; echo ended=$((6*7))\r");
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, "ended=42"); })) << s.dump();
  EXPECT_TRUE(anyRowHas(s, "Terminated")) << s.dump();
  EXPECT_FALSE(s.modes().alternateScreen);
  EXPECT_TRUE(s.modes().cursorVisible);
}

// Stopped by SIGSTOP, which no program can catch, and continued by the
// shell's fg, which has put the terminal in its own mode meanwhile: the
// program takes the terminal again and answers keys.
TEST(Suspend, ContinuedAfterSigstopItTakesTheTerminalAgain) {
  Session s(interactiveShell());
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, "$ "); })) << s.dump();
  s.send(programPath("trvl").string() + "\r");
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, "Version 4.4"); })) << s.dump();
  s.send(" ");
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  std::ifstream children("/proc/" + std::to_string(s.pid()) + "/task/" + std::to_string(s.pid()) +
                         "/children");
  pid_t program = 0;
  ASSERT_TRUE(children >> program) << "the shell's job";
  ASSERT_EQ(kill(program, SIGSTOP), 0);
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, "Stopped"); })) << s.dump();
  s.send("fg\r");
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  s.send("w");
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, kInformationChoice); })) << s.dump();
}

// Without job control no one could continue a stopped program: Ctrl-Z is a
// key like any other there, which the menu beeps at.
TEST(Suspend, CtrlZWithoutJobControlIsAnOrdinaryKey) {
  Session s(menuStart());
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  s.settle();
  s.send("\x1a");
  ASSERT_TRUE(s.waitUntil([&] { return s.output().ends_with("\a"); })) << "the menu beeps";
  EXPECT_FALSE(s.stopped());
  s.send("w");
  ASSERT_TRUE(s.waitUntil([&] { return anyRowHas(s, kInformationChoice); })) << s.dump();
}

}  // namespace
}  // namespace trv::e2e
