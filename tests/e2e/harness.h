// The end-to-end harness: a real program of the system started in a
// pseudo-terminal (80x25, TERM=xterm-256color, a UTF-8 locale, unless a test
// asks for another terminal) in a fresh temporary directory, its output read
// by libvterm, so that a test can type keys and look at the screen a real
// terminal would show, at the bytes the program sent, at its exit status and
// at the files it left. Timeouts only guard against a program that hangs;
// nothing here measures time.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace trv::e2e {

// How long a wait may take before it counts as a hang: generous, so that a
// slow or busy machine is never mistaken for a fault.
inline constexpr std::chrono::milliseconds kPatience{30000};

// The built program of that name.
std::filesystem::path programPath(const std::string& name);

class Session {
 public:
  struct Options {
    std::string program = "trvl";
    // The program's file when it is not the built one (an installed copy).
    std::filesystem::path executable;
    // Files written into the directory before the start, by name.
    std::map<std::string, std::string> files;
    int rows = 25;
    int columns = 80;
    // The terminal's mode before the program starts (the pseudo-terminal's
    // own when not given).
    std::optional<termios> mode;
    // Started as a job of a shell with job control: in a process group of
    // its own, the terminal's foreground group, with a parent process (the
    // shell) that waits for it, so that a stop really stops it.
    bool jobControl = false;
    // Runs in this directory, which the session then leaves in place (for
    // two programs in one directory); a fresh one when empty.
    std::filesystem::path directory;
    // Arguments after the program's name.
    std::vector<std::string> arguments;
    // Environment variables set for the program (TERM, LANG, NO_COLOR...),
    // over the harness's own.
    std::map<std::string, std::string> environment;
    // The terminal reads UTF-8; false: one byte a character, ISO 8859-1.
    bool utf8 = true;
    // Runs as this user (with the group of the same number), for a test run
    // by root; the directory and the files written into it are given to it.
    std::optional<uid_t> user;
  };

  explicit Session(Options options);
  explicit Session(const std::string& program = "trvl") : Session(optionsFor(program)) {}
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void send(std::string_view bytes);
  // Reads what the program writes for up to timeout (returns earlier once
  // something came).
  void pump(std::chrono::milliseconds timeout);
  // Pumps until condition holds; false when timeout passes first.
  bool waitUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = kPatience);
  // Pumps until text stands at row, column (1-based, code page 437 bytes).
  bool waitForText(int row, int column, std::string_view text,
                   std::chrono::milliseconds timeout = kPatience);
  // Pumps until the program has been quiet for quiet and is asleep, not
  // running or waiting for a processor (at most timeout).
  void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(150),
              std::chrono::milliseconds timeout = kPatience);

  // The screen's characters from row, column on, count of them, as code
  // page 437 bytes (a character outside it reads as '?').
  std::string text(int row, int column = 1, int count = 80) const;
  // The whole screen, rows of UTF-8, for failure messages.
  std::string dump() const;
  // PC colour numbers 0-15 of a cell, whether the terminal shows them as
  // ANSI colours, as the 256-colour palette's nearest entries or as their
  // RGB values (-1 for any other colour); the terminal's default colours
  // read as 7 on 0.
  int foreground(int row, int column) const;
  int background(int row, int column) const;
  // The colour of a cell as RGB "r,g,b" when the terminal was given it so,
  // else "".
  std::string foregroundRgb(int row, int column) const;
  std::string backgroundRgb(int row, int column) const;
  // The cell has the terminal's own colours, none that the program set.
  bool defaultColours(int row, int column) const;
  bool blinking(int row, int column) const;
  bool bold(int row, int column) const;
  bool reverse(int row, int column) const;

  // Pumps until the program ends: its exit status, or 128 + the signal that
  // ended it; nothing when timeout passes first.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = kPatience);
  bool running();
  pid_t pid() const { return pid_; }
  // Every byte the program sent to the terminal.
  const std::string& output() const { return output_; }
  // The terminal's line discipline flags (c_lflag) as the program left them.
  unsigned localModes() const;
  // Resizes the terminal (the program gets SIGWINCH).
  void resize(int rows, int columns);
  // The terminal's whole mode as the program left it.
  termios terminalMode() const;
  // The terminal's modes as libvterm followed them.
  struct Modes {
    bool alternateScreen = false;
    bool cursorVisible = true;
    int mouseReporting = 0;  // 0: none
  };
  const Modes& modes() const { return modes_; }
  // The program's own process: pid() but under jobControl, where pid() is
  // the shell that waits for it.
  pid_t programPid() const { return programPid_; }
  // The program is stopped (by SIGTSTP, SIGSTOP, ...).
  bool stopped() const;

  const std::filesystem::path& directory() const { return directory_; }
  // A file of the directory ("" when missing).
  std::string file(const std::string& name) const;

 private:
  static Options optionsFor(const std::string& program) {
    Options options;
    options.program = program;
    return options;
  }
  void feed(const char* bytes, size_t length);
  void reap(bool wait);
  // After the program's end: reads what it wrote up to the hang-up of the
  // pseudo-terminal, so that its last bytes are never missed.
  void drain();
  // The program sleeps (waits for input or time) rather than runs.
  bool asleep() const;

  std::filesystem::path directory_;
  bool ownsDirectory_ = true;
  pid_t programPid_ = -1;
  Modes modes_;
  bool utf8_ = true;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string output_;
};

// A fresh temporary directory, removed with all it holds when it goes, for
// the runs that share it.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A program run without any terminal: no controlling tty, standard input
// from /dev/null, standard output and error caught.
struct DetachedRun {
  std::optional<int> status;  // as Session::waitForExit; nothing on timeout
  std::string out;
  std::string err;
};
DetachedRun runDetached(const std::string& program, std::chrono::milliseconds timeout = kPatience);
// The same for the program, arguments, environment and files of the
// options, in their directory (which is then left in place) or a fresh one.
DetachedRun runDetached(const Session::Options& options,
                        std::chrono::milliseconds timeout = kPatience);

// The terminfo string capability name of the harness's terminal
// (xterm-256color), as the programs send it.
std::string terminfoString(const char* name);

// A NAMES.DAT record: the name in 23 characters, the birthdate, blanks to 128.
std::string namesRecord(const std::string& name, const std::string& birthdate);

// The directory, for LOCPATH, of a locale en_US.ISO-8859-1 made once for
// the tests with localedef (so that the machine needs none installed) and
// removed at their end; nothing when localedef cannot make it.
const std::optional<std::filesystem::path>& latin1LocaleDirectory();
inline constexpr const char* kLatin1Locale = "en_US.ISO-8859-1";

// Some row of the 80x25 screen holds the text.
bool anyRowHas(const Session& session, std::string_view text);

inline constexpr const char* kMenuTitle = "* * * M A I N  M E N U * * *";
// trvl with FORECAST.DAT's return flag "S": it comes up at its main menu
// without the logo.
Session::Options menuStart();
// The whole main menu stands: its title, its last item and that item's key
// letter.
bool menuComplete(Session& session);
// From the complete menu through the forecast request for Jane Smith, born 4
// July 1776, for the date typed as MMDDYYYY (9 June 1995 gives the code
// LLH), up to the output question.
bool requestForecast(Session& session, std::string_view date = "06091995");

}  // namespace trv::e2e
