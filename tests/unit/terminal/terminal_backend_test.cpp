// The terminal backend on a pseudo-terminal: what it sends when it starts,
// presents and ends (a first start, and a start through the hand-off that
// must send nothing), the keys it reads, and a terminal too small.
#include "terminal/terminal_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "pc/keys.h"

namespace trv {
namespace {

// Runs each test on a pseudo-terminal of 25 rows by 80 columns. The backend gets the slave end as
// its terminal, while the test plays the terminal on the master end: type() writes what a user
// would type, and sent() reads what the backend wrote.
class TerminalBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    // Non-blocking, so that a read on the master can't hang the test; the waiting is left to
    // poll(), which has a time limit.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Taken before a backend can change the mode, so this is what the tests compare with after
    // finish().
    ASSERT_EQ(tcgetattr(slave_, &cooked_), 0);
    profile_ = makeProfile(readTerminfo("xterm-256color", -1), charsetNamed("UTF-8"), {});
  }
  // A test's backend is a local of the test body, so it is gone before its descriptor is closed
  // here.
  void TearDown() override {
    close(master_);
    close(slave_);
  }

  // Everything the backend has sent so far: a mark written after it on the
  // same terminal arrives after it, so nothing is left out however slowly
  // the bytes travel.
  std::string sent() {
    // The mark has no newline, so the terminal's output processing can't alter it. Reading up to
    // it also empties the master, so each call returns only what was sent since the previous one.
    static constexpr std::string_view kMark = "<end of what was sent>";
    EXPECT_EQ(write(slave_, kMark.data(), kMark.size()), static_cast<ssize_t>(kMark.size()));
    std::string out;
    char buffer[8192];
    pollfd in{master_, POLLIN, 0};
    while (!out.ends_with(kMark) && poll(&in, 1, 30000) > 0) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_TRUE(out.ends_with(kMark));
    // If the wait timed out, the output may be shorter than the mark; the minimum keeps the
    // subtraction from wrapping below zero and yields an empty string instead.
    return out.substr(0, out.size() - std::min(out.size(), kMark.size()));
  }
  void type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Waits until what was typed can be read on the terminal.
  void waitForTyped() {
    pollfd in{slave_, POLLIN, 0};
    ASSERT_EQ(poll(&in, 1, 30000), 1);
  }
  // Setting the size from the master doesn't ensure that this process is signalled, so SIGWINCH is
  // raised by hand. raise() returns only after a handler has run, so the next backend call already
  // finds the resize noted.
  void resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
    raise(SIGWINCH);
  }
  tcflag_t localModes() {
    termios mode{};
    tcgetattr(slave_, &mode);
    return mode.c_lflag;
  }

  // Puts the text in row 12 from column 10 on, all in one colour pair, so that it can be searched
  // for in the output as one unbroken string.
  static Screen screenWith(std::string_view text) {
    Screen screen;
    for (size_t i = 0; i < text.size(); ++i) {
      screen.at(12, 10 + static_cast<int>(i)) = cellFor(static_cast<uint8_t>(text[i]), 14, 1);
    }
    return screen;
  }
  // The state a previous program would hand over. Its originalMode is the cooked mode even when
  // the terminal is raw by now, so a backend that restored the mode it found at its own start
  // would fail the check.
  TerminalState inherited(const Screen& screen) {
    TerminalState h;
    h.screen = screen;
    h.cursor = CursorState{7, 1, 14, 1, false};
    h.alternateScreen = true;
    h.imageShown = true;
    h.originalMode = cooked_;
    return h;
  }
  // Puts the terminal in the state a previous program leaves behind at a hand-off: no line
  // editing, echo or signal keys.
  void makeRaw() {
    termios raw = cooked_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    tcsetattr(slave_, TCSANOW, &raw);
  }

  // The fixture owns both descriptors. The slave has to stay open after finish(), because sent()
  // and localModes() still use it.
  int master_ = -1;
  int slave_ = -1;
  termios cooked_{};
  TerminalProfile profile_;
};

TEST_F(TerminalBackendTest, FirstStartSetsUpAndTheEndPutsEverythingBack) {
  TerminalBackend backend(slave_, profile_, std::nullopt);
  backend.start();
  const std::string start = sent();
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(start.rfind(profile_.enterFullScreen + profile_.keypadOn, 0), 0u)
      << "alternate screen and keypad first";
  EXPECT_EQ(localModes() & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(backend.colourCount(), 16);

  const Screen screen = screenWith("MAIN MENU");
  backend.present(screen, CursorState{});
  EXPECT_NE(sent().find("MAIN MENU"), std::string::npos);
  backend.present(screen, CursorState{});
  EXPECT_EQ(sent(), "") << "an unchanged screen sends nothing";

  backend.finish(false);
  const std::string end = sent();
  EXPECT_NE(end.find(profile_.keypadOff), std::string::npos);
  EXPECT_NE(end.find(profile_.cursorShow), std::string::npos);
  EXPECT_TRUE(end.ends_with(profile_.leaveFullScreen));
  EXPECT_EQ(localModes(), cooked_.c_lflag);
}

// In a charset without box characters the boxes come in line drawing; an
// update that a signal cut short could leave it on, so the end turns it off.
TEST_F(TerminalBackendTest, TheEndTurnsLineDrawingOffWhereBoxesUseIt) {
  for (const char* charset : {"UTF-8", "ANSI_X3.4-1968"}) {
    const TerminalProfile profile =
        makeProfile(readTerminfo("xterm-256color", -1), charsetNamed(charset), {});
    // An empty string would be found anywhere, and the search below would then prove nothing about
    // line drawing.
    ASSERT_FALSE(profile.lineDrawingOff.empty());
    TerminalBackend backend(slave_, profile, std::nullopt);
    backend.start();
    // Throws away the start's output, so that the next call holds only what finish() sends.
    sent();
    backend.finish(false);
    const std::string end = sent();
    const bool boxesInLineDrawing = std::string_view(charset) != "UTF-8";
    EXPECT_EQ(end.find(profile.lineDrawingOff + profile.attributesOff) != std::string::npos,
              boxesInLineDrawing)
        << charset;
    EXPECT_TRUE(end.ends_with(profile.leaveFullScreen)) << charset;
  }
}

TEST_F(TerminalBackendTest, StartThroughTheHandOffSendsNothing) {
  makeRaw();
  const Screen screen = screenWith("FORECAST HEADER");
  const TerminalState handOff = inherited(screen);
  TerminalBackend backend(slave_, profile_, handOff);
  backend.start();
  // The same image and cursor as handed over, so there is no difference to send.
  backend.present(handOff.screen, handOff.cursor);
  EXPECT_EQ(sent(), "");

  backend.finish(false);
  const std::string end = sent();
  EXPECT_TRUE(end.ends_with(profile_.leaveFullScreen)) << "the last program leaves the screen";
  EXPECT_EQ(localModes(), cooked_.c_lflag) << "the mode from before the first program";
}

TEST_F(TerminalBackendTest, HandedImageNotOnTheTerminalIsDrawnWhole) {
  makeRaw();
  TerminalState h = inherited(screenWith("X"));
  h.imageShown = false;
  TerminalBackend backend(slave_, profile_, h);
  backend.start();
  EXPECT_EQ(sent(), "");
  backend.present(h.screen, h.cursor);
  // A whole redraw takes at least one byte for each cell, while an update of the single "X" would
  // stay far below that.
  EXPECT_GE(sent().size(), static_cast<size_t>(kRows * kColumns));
  backend.finish(false);
}

TEST_F(TerminalBackendTest, NormalEndLeavesTheLastTextOnTheNormalScreen) {
  TerminalBackend backend(slave_, profile_, std::nullopt);
  backend.start();
  Screen screen;
  const std::string_view text = "Refused";
  for (size_t i = 0; i < text.size(); ++i) {
    screen.at(1, 1 + static_cast<int>(i)) = cellFor(static_cast<uint8_t>(text[i]), 7, 0);
  }
  backend.present(screen, CursorState{});
  sent();
  backend.finish(true);
  const std::string end = sent();
  // Nothing but the text and one line end may follow: the blank cells after "Refused" and the
  // empty rows below it are not copied to the normal screen.
  EXPECT_TRUE(end.ends_with(profile_.leaveFullScreen + "Refused\r\n")) << end;
}

TEST_F(TerminalBackendTest, KeysArriveAsPcKeysAndALoneEscapeAfterItsDelay) {
  TerminalBackend backend(slave_, profile_, std::nullopt);
  backend.start();
  std::deque<InputEvent> events;
  type("b\x1b[A\x1bOP\r");
  while (events.size() < 4) backend.pollInput(events, 100);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].key, Key::character('b'));
  EXPECT_EQ(events[1].key, Key::extended(keys::kScanUp));
  EXPECT_EQ(events[2].key, Key::extended(keys::kScanF1));
  EXPECT_EQ(events[3].key, Key::character(keys::kEnter));

  events.clear();
  type("\x1b");
  // An Escape alone counts as a key only once no more bytes have followed for a while, so several
  // polls may pass without an event. The limit of 300 tries of 100 ms ends the wait after about 30
  // seconds.
  for (int tries = 0; events.empty() && tries < 300; ++tries) backend.pollInput(events, 100);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, Key::character(keys::kEscape));

  events.clear();
  type("zz");
  // Without this wait the discard could run before the bytes have reached the slave, and "zz"
  // would then be read as keys.
  waitForTyped();
  backend.discardPendingInput();
  backend.pollInput(events, 0);
  EXPECT_TRUE(events.empty());
  backend.finish(false);
}

TEST_F(TerminalBackendTest, AWaitWithoutALimitEndsWithTheKeyAndATimedOneAtItsDeadline) {
  TerminalBackend backend(slave_, profile_, std::nullopt);
  backend.start();
  std::deque<InputEvent> events;
  std::thread typist([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    type("k");
  });
  backend.pollInput(events, kUntilInput);
  // Joined before the assertion: a failed ASSERT leaves the function, and destroying a thread that
  // is still joinable ends the whole program.
  typist.join();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, Key::character('k'));

  events.clear();
  const auto start = std::chrono::steady_clock::now();
  backend.pollInput(events, 40);
  EXPECT_TRUE(events.empty());
  // Only the lower bound is checked, so a slow machine can't fail the test.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
  backend.finish(false);
}

TEST_F(TerminalBackendTest, TooSmallShowsTheMessageAndEnlargingRedrawsTheLatestScreen) {
  TerminalBackend backend(slave_, profile_, std::nullopt);
  backend.start();
  backend.present(screenWith("BEFORE"), CursorState{});
  sent();

  // One column short is enough to count as too small. The screen presented now isn't shown, but it
  // has to be kept for the redraw after enlarging.
  resize(25, 79);
  backend.present(screenWith("DURING"), CursorState{});
  const std::string small = sent();
  EXPECT_TRUE(backend.tooSmall());
  EXPECT_NE(small.find("TRIVELO needs a terminal of at least 80 columns and 25 rows"),
            std::string::npos);
  EXPECT_EQ(small.find("DURING"), std::string::npos);

  resize(30, 100);
  std::deque<InputEvent> events;
  // No present() comes between the resize and this call: polling for input has to notice the new
  // size and redraw by itself.
  backend.pollInput(events, 0);
  const std::string large = sent();
  EXPECT_FALSE(backend.tooSmall());
  ASSERT_NE(large.find("DURING"), std::string::npos);
  // If the clearing sequence were missing, find() would return npos, which is larger than any
  // position, so the check would fail then too.
  EXPECT_LT(large.find("\x1b[2J"), large.find("DURING")) << "the message cleared away first";
  EXPECT_GE(large.size(), static_cast<size_t>(kRows * kColumns)) << "drawn whole";

  resize(40, 120);
  backend.pollInput(events, 0);
  EXPECT_GE(sent().size(), static_cast<size_t>(kRows * kColumns)) << "any resize redraws";
  backend.finish(false);
}

TEST_F(TerminalBackendTest, TooSmallMessageBreaksBetweenWordsToFitTheWidth) {
  const std::string message =
      "TRIVELO needs a terminal of at least 80 columns and 25 rows - please enlarge this window";
  TerminalBackend backend(slave_, profile_, std::nullopt);
  backend.start();
  // The message has 88 characters, so it has to break at each of these widths. At 12 even "TRIVELO
  // needs", with 13, doesn't fit on one line.
  for (int width : {70, 40, 12}) {
    SCOPED_TRACE(width);
    resize(25, width);
    backend.present(screenWith("DURING"), CursorState{});
    const std::string small = sent();
    const size_t start = small.find("TRIVELO");
    ASSERT_NE(start, std::string::npos);
    std::string words;
    size_t at = start;
    // Takes the output apart at each line end and joins the pieces with single spaces. The last
    // piece runs to the end of the output, so the message must be the last thing sent; a split
    // word or a lost space would make the result differ.
    for (;;) {
      const size_t end = std::min(small.find("\r\n", at), small.size());
      const std::string line = small.substr(at, end - at);
      EXPECT_LE(line.size(), static_cast<size_t>(width)) << line;
      words += (words.empty() ? "" : " ") + line;
      if (end == small.size()) break;
      at = end + 2;
    }
    EXPECT_EQ(words, message);
  }
  backend.finish(false);
}

TEST_F(TerminalBackendTest, OnALargerTerminalClicksAreMappedBackToTheScreen) {
  TerminalBackend backend(slave_, profile_, std::nullopt);
  backend.start();
  backend.present(screenWith("MENU"), CursorState{});
  sent();
  resize(30, 100);  // the screen at rows 3-27, columns 11-90
  std::deque<InputEvent> events;
  backend.pollInput(events, 0);
  sent();
  // Reports give column, then row. Column 20, row 14 less the margins of 10 columns and 2 rows is
  // row 12, column 10 of the screen; column 5 lies in the left margin. Each click is a press and a
  // release, four events in all.
  type("\x1b[<0;20;14M\x1b[<0;20;14m\x1b[<0;5;14M\x1b[<0;5;14m");
  while (events.size() < 4) backend.pollInput(events, 100);
  EXPECT_EQ(events[0], InputEvent::press(1, 12, 10));
  EXPECT_EQ(events[2], InputEvent::press(1)) << "in the margin: no cell of the screen";
  backend.finish(false);
}

TEST_F(TerminalBackendTest, TooSmallAClickOnTheMessageIsNoClick) {
  TerminalBackend backend(slave_, profile_, std::nullopt);
  backend.start();
  backend.present(screenWith("MENU"), CursorState{});
  resize(20, 70);
  std::deque<InputEvent> events;
  backend.pollInput(events, 0);
  // The "w" typed after the click serves as an end mark: once it arrives, the reports before it
  // have been decoded, so a missing press was really dropped and isn't just late.
  type("\x1b[<0;20;12M\x1b[<0;20;12mw");
  while (events.empty() || events.back() != InputEvent::character('w')) {
    backend.pollInput(events, 100);
  }
  EXPECT_EQ(
      std::count_if(events.begin(), events.end(),
                    [](const InputEvent& e) { return e.type == InputEvent::Type::MousePress; }),
      0)
      << "the screen it would be on is hidden";
  backend.finish(false);
}

}  // namespace
}  // namespace trv
