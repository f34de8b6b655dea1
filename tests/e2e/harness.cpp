// The end-to-end harness: forkpty, libvterm, and the temporary directory.
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "core/cp437.h"
#include "terminal/terminal_colours.h"

// Runs a program as a process of its own, either on a pseudo-terminal whose output feeds a
// libvterm screen (Session) or on pipes with no terminal (runDetached). Both fill a directory and
// build a Launch before they fork. No thread reads in the background: a Session takes in output
// only in pump and drain, reached through calls such as waitUntil, settle, send and waitForExit,
// so the screen stands still between them. The exit status is collected once, by reap, and kept in
// status_. Session's rows and columns are 1-based, libvterm's 0-based.
extern char** environ;

namespace trv::e2e {

std::filesystem::path programPath(const std::string& name) {
  return std::filesystem::path(TRIVELO_BIN_DIR) / name;
}

namespace {

using Clock = std::chrono::steady_clock;

// ANSI colour index 0-7 to the PC colour number.
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::filesystem::path makeDirectory() {
  std::random_device random;
  for (;;) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("trivelo-e2e-" + std::to_string(random()) + std::to_string(random()));
    // The result is false when the directory already exists, and then two new numbers are drawn;
    // other failures throw, so the loop cannot spin on them.
    if (std::filesystem::create_directory(path)) return path;
  }
}

// The length comes from the view, so zero bytes in the contents are written too.
void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The directory and the files of the options written into it, given to the
// user the program runs as.
void prepareDirectory(const std::filesystem::path& directory, const Session::Options& options) {
  for (const auto& [name, bytes] : options.files) writeFile(directory / name, bytes);
  if (!options.user) return;
  const uid_t user = *options.user;
  // The user's number serves as the group's too, as in Launch::exec. After the first failure no
  // further lchown is called, so errno still tells of that failure when the message is made.
  bool given = lchown(directory.c_str(), user, user) == 0;
  for (const auto& [name, bytes] : options.files) {
    given = given && lchown((directory / name).c_str(), user, user) == 0;
  }
  if (!given) throw std::runtime_error(std::string("chown: ") + std::strerror(errno));
}

// How a program is started: its path, argv and environment, made before
// the fork so that the child only calls exec. The environment is this
// one's, with the terminal named xterm-256color, a UTF-8 charset and
// nothing that would change what the program does: no colour choice, and
// no print queue reachable or named (the print server is a socket in the
// test's own directory that nothing serves, and HOME and the CUPS settings
// directory are that directory), so every job goes to LPT1.PRN and a PDF
// file. The test's own variables come last and win.
struct Launch {
  std::string path;
  std::vector<std::string> args;
  // Points into the strings of args, as envp does into env. Neither vector of strings may grow
  // after its pointers are taken, and a Launch is used where it was made, not copied.
  std::vector<char*> argv;
  std::vector<std::string> env;
  std::vector<char*> envp;

  // Empty keeps the user who runs the tests.
  std::optional<uid_t> user;

  Launch(const std::filesystem::path& executable, const std::filesystem::path& directory,
         const std::vector<std::string>& arguments = {},
         const std::map<std::string, std::string>& environment = {},
         std::optional<uid_t> asUser = std::nullopt)
      : path(executable.string()), user(asUser) {
    args.push_back(executable.filename().string());
    args.insert(args.end(), arguments.begin(), arguments.end());
    // Pointers are taken only when all arguments are in, since a growing vector moves its strings.
    // The null at the end is what execve stops at.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    // A map holds one value for a name, so a later setting replaces the inherited one instead of
    // standing beside it.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view text(*entry);
      const size_t equals = text.find('=');
      if (equals == std::string_view::npos) continue;
      variables[std::string(text.substr(0, equals))] = text.substr(equals + 1);
    }
    // LC_ALL would override the LC_CTYPE set below, and LINES and COLUMNS could override the size
    // of the pseudo-terminal. The removal comes before the test's own variables are added, so a
    // test can still set one of these, LOCPATH for example.
    for (const char* variable : {"LINES", "COLUMNS", "TRIVELO_HANDOFF_FD", "LPDEST", "PRINTER",
                                 "NO_COLOR", "COLORTERM", "LC_ALL", "LOCPATH"}) {
      variables.erase(variable);
    }
    variables["TERM"] = "xterm-256color";
    variables["LC_CTYPE"] = "C.UTF-8";
    variables["CUPS_SERVER"] = (directory / "no-print-server").string();
    variables["HOME"] = directory.string();
    variables["CUPS_SERVERROOT"] = directory.string();
    for (const auto& [variable, value] : environment) variables[variable] = value;
    for (const auto& [variable, value] : variables) env.push_back(variable + "=" + value);
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
  }

  // Called in the child only. The status tells what failed before the program ran: 125 for the
  // change of user, 127 for execve, which returns only on failure.
  [[noreturn]] void exec() {
    // Leaves the program descriptors 0 to 2 only, whatever the test process had open.
    close_range(3, ~0U, 0);
    // The order matters: once the user is given up, the process may no longer change its groups.
    if (user && (setgroups(0, nullptr) != 0 || setgid(*user) != 0 || setuid(*user) != 0)) {
      _exit(125);
    }
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }

  // As a shell with job control starts a job: the program in a process
  // group of its own that it makes the terminal's foreground group, while
  // this process writes the program's pid to report and waits for its end,
  // which becomes its own.
  [[noreturn]] void execAsJob(int report) {
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      // A process in a background group that calls tcsetpgrp is sent SIGTTOU, which would stop it
      // here. The default is restored before exec because an ignored signal stays ignored in the
      // new program.
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(0, getpid());
      signal(SIGTTOU, SIG_DFL);
      exec();
    }
    if (job < 0 || write(report, &job, sizeof job) != static_cast<ssize_t>(sizeof job)) _exit(126);
    close(report);
    int raw = 0;
    // A signal can interrupt the wait without the program having ended, so EINTR tries again.
    while (waitpid(job, &raw, 0) < 0) {
      if (errno != EINTR) _exit(126);
    }
    // Encodes a death by signal as statusOf does, so a Session reads the same status with or
    // without job control: SIGKILL, number 9, gives 137.
    _exit(WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw));
  }
};

// libvterm calls this when a terminal property changes, with the Session's modes_ as user. The
// tests' mode checks read what is stored here; 1 tells libvterm that the property was accepted.
int noteTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto& modes = *static_cast<Session::Modes*>(user);
  if (prop == VTERM_PROP_ALTSCREEN) modes.alternateScreen = value->boolean;
  if (prop == VTERM_PROP_CURSORVISIBLE) modes.cursorVisible = value->boolean;
  if (prop == VTERM_PROP_MOUSE) modes.mouseReporting = value->number;
  return 1;
}

// libvterm keeps the pointer to this table rather than a copy, so it must outlive every screen.
// Callbacks left null are not called.
const VTermScreenCallbacks kScreenCallbacks = [] {
  VTermScreenCallbacks callbacks{};
  callbacks.settermprop = noteTermProp;
  return callbacks;
}();

// The process's state letter from /proc ('S' asleep, 'T' stopped, ...).
char processState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The program's name stands in parentheses and may contain some itself, so the last one is
  // looked for. In "12 (a) b) S 1" the letter two places after it is S. A process that is gone has
  // no file and gives '?'.
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

// Turns waitpid's raw value into the number a shell would show: an exit code as it is, a signal as
// 128 plus its number, so 139 for signal 11.
int statusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// The code page 437 byte of a Unicode character, '?' when there is none.
char cp437Of(uint32_t codepoint) {
  static const std::unordered_map<uint32_t, char> table = [] {
    std::unordered_map<uint32_t, char> map;
    // emplace keeps the first byte entered for a character. The first pass enters only the
    // printable ASCII bytes, 32 to 126, so that a character found at two places of the code page
    // reads back as its ASCII byte.
    for (int pass = 0; pass < 2; ++pass) {
      for (int ch = 0; ch < 256; ++ch) {
        if ((pass == 0) != (ch >= 32 && ch < 127)) continue;
        map.emplace(cp437ToUnicode(static_cast<uint8_t>(ch)), static_cast<char>(ch));
      }
    }
    return map;
  }();
  // A cell that nothing was written to holds 0 and reads as a blank.
  if (codepoint == 0) return ' ';
  const auto found = table.find(codepoint);
  return found == table.end() ? '?' : found->second;
}

std::string utf8Of(uint32_t cp) {
  std::string out;
  if (cp == 0) cp = ' ';
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // For example é, U+00E9: the upper bits give C3 and the lower six give A9.
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return out;
}

int pcColour(const VTermColor& colour, bool foreground) {
  // The default is tested first because such a colour also carries an ordinary value that could
  // match below. It counts as light grey (7) for text and black (0) behind it.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return foreground ? 7 : 0;
  }
  for (int pc = 0; pc < 16; ++pc) {
    // The sixteen PC colours are looked for in both forms a cell can hold, the exact RGB value and
    // the palette index.
    if (VTERM_COLOR_IS_RGB(&colour) &&
        kPcRgb[pc] == Rgb{colour.rgb.red, colour.rgb.green, colour.rgb.blue}) {
      return pc;
    }
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx == paletteIndexOf(pc)) return pc;
  }
  // What remains can only be a plain ANSI index. Index 9, bright red, is entry 1 of the table, 4,
  // plus 8: PC colour 12. Anything else has no PC number and gives -1.
  if (!VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx > 15) return -1;
  const int index = colour.indexed.idx;
  return kAnsiToPc[index & 7] + (index >= 8 ? 8 : 0);
}

// The cell at row, column (1-based) of the screen.
VTermScreenCell cellAt(VTermScreen* screen, int row, int column) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

std::string rgbText(const VTermColor& colour) {
  // A colour held as a palette index gives empty text, which sets it apart from a colour sent as
  // RGB.
  if (!VTERM_COLOR_IS_RGB(&colour)) return "";
  return std::to_string(colour.rgb.red) + "," + std::to_string(colour.rgb.green) + "," +
         std::to_string(colour.rgb.blue);
}

void forwardReply(const char* bytes, size_t length, void* user) {
  // libvterm's answers to the program's queries are written as if typed. The descriptor is read
  // through the pointer at each call, so the -1 that the destructor stores ends the writing.
  const int master = *static_cast<int*>(user);
  if (master >= 0 && write(master, bytes, length) < 0) {
    // A program that is gone takes no replies.
  }
}

}  // namespace

// Starts the program first and builds the screen after. Nothing is lost in between, because early
// output waits in the pseudo-terminal until the first pump. A directory named in the options is
// used and kept; one made here is removed by the destructor.
Session::Session(Options options)
    : directory_(options.directory.empty() ? makeDirectory() : options.directory),
      ownsDirectory_(options.directory.empty()),
      utf8_(options.utf8) {
  prepareDirectory(directory_, options);
  Launch launch(options.executable.empty() ? programPath(options.program) : options.executable,
                directory_, options.arguments, options.environment, options.user);
  // With job control forkpty returns the pid of the waiting parent, so the program's own pid comes
  // back through this pipe.
  int report[2] = {-1, -1};
  if (options.jobControl && pipe2(report, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }

  // The size is passed to forkpty so that the program finds it right from its first query.
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  pid_ = forkpty(&master_, nullptr, options.mode ? &*options.mode : nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    if (chdir(directory_.c_str()) != 0) _exit(126);
    if (options.jobControl) launch.execAsJob(report[1]);
    launch.exec();
  }
  programPid_ = pid_;
  if (options.jobControl) {
    // With this copy closed, a child that dies before it reports ends the read at once instead of
    // using up the wait. programPid_ then stays equal to pid_.
    close(report[1]);
    pollfd in{report[0], POLLIN, 0};
    pid_t job = -1;
    if (poll(&in, 1, static_cast<int>(kPatience.count())) == 1 &&
        read(report[0], &job, sizeof job) == static_cast<ssize_t>(sizeof job)) {
      programPid_ = job;
    }
    close(report[0]);
  }
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // pump reads until nothing is left, and send relies on EAGAIN for a full queue; with a blocking
  // descriptor both could hang.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

  vterm_ = vterm_new(options.rows, options.columns);
  // The screen is fed UTF-8 even for an ISO 8859-1 session, since feed converts the bytes first.
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, forwardReply, &master_);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, &modes_);
  // Gives libvterm a second buffer, so that a switch to the alternate screen and back restores
  // what the first one showed.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

Session::~Session() {
  if (pid_ > 0 && !status_) {
    // Under job control the program is a separate process, which would live on if only its waiting
    // parent were killed.
    if (programPid_ != pid_) kill(programPid_, SIGKILL);
    kill(pid_, SIGKILL);
    // Waits for the end, so that no zombie stays and the directory is not removed before the
    // process is gone.
    reap(true);
  }
  if (master_ >= 0) close(master_);
  master_ = -1;
  if (vterm_ != nullptr) vterm_free(vterm_);
  // Errors go into a variable because a destructor must not throw.
  std::error_code ignored;
  if (ownsDirectory_) std::filesystem::remove_all(directory_, ignored);
}

// An ISO 8859-1 terminal is libvterm reading each byte as the character of
// that number.
void Session::feed(const char* bytes, size_t length) {
  // Keeps the bytes as they came, before any conversion, so tests can search for escape sequences
  // that leave no trace on the screen.
  output_.append(bytes, length);
  if (utf8_) {
    vterm_input_write(vterm_, bytes, length);
    return;
  }
  std::string text;
  for (size_t i = 0; i < length; ++i) text += utf8Of(static_cast<uint8_t>(bytes[i]));
  vterm_input_write(vterm_, text.data(), text.size());
}

// Writes in as many parts as the pseudo-terminal takes. When its queue is full, pump reads the
// program's output in the meantime, since a program blocked on writing would never come to read
// its keys. Any other error ends the call with the rest unsent.
void Session::send(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pump(std::chrono::milliseconds(5));
    } else {
      return;
    }
  }
}

// Waits at most the timeout for the first bytes, then takes all that is there without waiting
// again. End of file and errors end the loop just as an empty queue does; running and drain tell
// whether the program has ended.
void Session::pump(std::chrono::milliseconds timeout) {
  pollfd in{master_, POLLIN, 0};
  if (poll(&in, 1, static_cast<int>(timeout.count())) <= 0) return;
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    feed(buffer, static_cast<size_t>(n));
  }
}

// The pseudo-terminal hangs up (read fails with EIO) once the program has
// closed its side and everything it wrote has been read.
void Session::drain() {
  // The limit is needed because another process that still holds the terminal open would keep the
  // hang-up from coming.
  const Clock::time_point deadline = Clock::now() + kPatience;
  char buffer[8192];
  while (Clock::now() < deadline) {
    pollfd in{master_, POLLIN, 0};
    if (poll(&in, 1, 20) <= 0) continue;
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      feed(buffer, static_cast<size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      return;
    }
  }
}

bool Session::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    // Tested before the clock, so a condition that already holds needs no wait and even a zero
    // timeout gets one test.
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    pump(std::chrono::milliseconds(20));
    if (!running()) {
      // The last output may still be unread when the program ends, so it is taken in before one
      // final test.
      drain();
      return condition();
    }
  }
}

bool Session::waitForText(int row, int column, std::string_view text,
                          std::chrono::milliseconds timeout) {
  // The comparison is exact, cell by cell in code page 437: blanks count, and UTF-8 text beyond
  // ASCII would not match. Text running past the right edge comes back shorter and so never
  // equals.
  return waitUntil([&] { return this->text(row, column, static_cast<int>(text.size())) == text; },
                   timeout);
}

void Session::settle(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  size_t seen = output_.size();
  Clock::time_point lastChange = Clock::now();
  // Silence alone could be a program busy computing, so the process must also be asleep, as when
  // it waits for a key. The timeout ends the wait too, without telling the caller.
  while (Clock::now() < deadline && (Clock::now() - lastChange < quiet || !asleep())) {
    pump(std::chrono::milliseconds(10));
    if (output_.size() != seen) {
      seen = output_.size();
      lastChange = Clock::now();
    }
    if (!running()) return;
  }
}

// Looks at the program itself, not at the parent that waits for it under job control. A stopped
// program is in state T, so it never counts as asleep.
bool Session::asleep() const { return processState(programPid_) == 'S'; }

bool Session::stopped() const { return processState(programPid_) == 'T'; }

// Gives one byte for each cell, so positions in the result match columns. It stops at the edge of
// the screen, which makes the result shorter than count.
std::string Session::text(int row, int column, int count) const {
  std::string out;
  for (int c = column; c < column + count; ++c) {
    VTermScreenCell cell{};
    if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, c - 1}, &cell)) break;
    out.push_back(cp437Of(cell.chars[0]));
  }
  return out;
}

// UTF-8 for the failure messages, unlike text, so a character outside code page 437 can still be
// read.
std::string Session::dump() const {
  int rows = 0;
  int columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::string out;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
      out += utf8Of(cell.chars[0]);
    }
    out += '\n';
  }
  return out;
}

int Session::foreground(int row, int column) const {
  const VTermScreenCell cell = cellAt(screen_, row, column);
  // Reverse video shows the text in the cell's background colour. The flag follows the field that
  // is read, not the method: a default background must give 0 here, not 7.
  return cell.attrs.reverse ? pcColour(cell.bg, false) : pcColour(cell.fg, true);
}

int Session::background(int row, int column) const {
  const VTermScreenCell cell = cellAt(screen_, row, column);
  return cell.attrs.reverse ? pcColour(cell.fg, true) : pcColour(cell.bg, false);
}

std::string Session::foregroundRgb(int row, int column) const {
  const VTermScreenCell cell = cellAt(screen_, row, column);
  return rgbText(cell.attrs.reverse ? cell.bg : cell.fg);
}

std::string Session::backgroundRgb(int row, int column) const {
  const VTermScreenCell cell = cellAt(screen_, row, column);
  return rgbText(cell.attrs.reverse ? cell.fg : cell.bg);
}

bool Session::defaultColours(int row, int column) const {
  const VTermScreenCell cell = cellAt(screen_, row, column);
  // Looks at the stored colours only; reverse video makes no difference here.
  return VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
}

bool Session::blinking(int row, int column) const {
  return cellAt(screen_, row, column).attrs.blink;
}

bool Session::bold(int row, int column) const { return cellAt(screen_, row, column).attrs.bold; }

bool Session::reverse(int row, int column) const {
  return cellAt(screen_, row, column).attrs.reverse;
}

void Session::reap(bool wait) {
  // A process can be waited for only once, so a status already held ends the call.
  if (status_ || pid_ <= 0) return;
  int raw = 0;
  // Without wait, waitpid returns 0 while the process runs and status_ stays empty.
  const pid_t done = waitpid(pid_, &raw, wait ? 0 : WNOHANG);
  if (done == pid_) status_ = statusOf(raw);
}

bool Session::running() {
  // Asks the system each time, so this call may be the one that stores the exit status.
  reap(false);
  return !status_;
}

std::optional<int> Session::waitForExit(std::chrono::milliseconds timeout) {
  // The wait is spent in pump, which also lets a program that is blocked on a full terminal write
  // on and finish.
  const Clock::time_point deadline = Clock::now() + timeout;
  while (running() && Clock::now() < deadline) pump(std::chrono::milliseconds(20));
  // After an exit the rest of the output is read, so a test sees it whole. On a timeout the result
  // is empty and the program still runs.
  if (status_) drain();
  return status_;
}

unsigned Session::localModes() const {
  termios mode{};
  // On Linux the master side reports the settings the program made on its own side.
  tcgetattr(master_, &mode);
  return mode.c_lflag;
}

termios Session::terminalMode() const {
  termios mode{};
  tcgetattr(master_, &mode);
  return mode;
}

void Session::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // A changed size makes the kernel send SIGWINCH to the foreground group. libvterm follows before
  // the next pump, so the redrawn output meets a screen of the new size.
  ioctl(master_, TIOCSWINSZ, &size);
  vterm_set_size(vterm_, rows, columns);
}

std::string Session::file(const std::string& name) const {
  std::ifstream in(directory_ / name, std::ios::binary);
  // A missing file and an empty one both give "", so this cannot show that a file is absent.
  if (!in) return {};
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

DetachedRun runDetached(const std::string& program, std::chrono::milliseconds timeout) {
  Session::Options options;
  options.program = program;
  return runDetached(options, timeout);
}

// Reads both pipes until they end, then waits for the process, all under one deadline. A program
// that overruns it is killed and leaves status empty, which no expected number equals.
DetachedRun runDetached(const Session::Options& options, std::chrono::milliseconds timeout) {
  const std::filesystem::path directory =
      options.directory.empty() ? makeDirectory() : options.directory;
  prepareDirectory(directory, options);
  Launch launch(options.executable.empty() ? programPath(options.program) : options.executable,
                directory, options.arguments, options.environment, options.user);
  int outPipe[2];
  int errPipe[2];
  // The originals close at exec, while the copies dup2 makes on 1 and 2 do not inherit the flag
  // and stay open.
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    // A new session has no controlling terminal, so the program cannot reach the tester's through
    // /dev/tty.
    setsid();
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    if (chdir(directory.c_str()) != 0) _exit(126);
    launch.exec();
  }
  // While this process held the write ends, the reads below would never see the end of the output.
  close(outPipe[1]);
  close(errPipe[1]);

  DetachedRun run;
  const Clock::time_point deadline = Clock::now() + timeout;
  // Both are polled together: if one were read to its end first, a program filling the other pipe
  // would block for ever.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0 && Clock::now() < deadline) {
    if (poll(fds, 2, 50) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        // poll passes over a negative descriptor, so the finished pipe no longer wakes the loop.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int raw = 0;
  // Closed pipes do not prove that the process has ended, so its status is asked for separately.
  while (Clock::now() < deadline) {
    if (waitpid(pid, &raw, WNOHANG) == pid) {
      run.status = statusOf(raw);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!run.status) {
    kill(pid, SIGKILL);
    waitpid(pid, &raw, 0);
  }
  // Only a run cut off by the deadline still has pipes open here.
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  std::error_code ignored;
  // A directory given by the caller stays, so several runs can work on the same files.
  if (options.directory.empty()) std::filesystem::remove_all(directory, ignored);
  return run;
}

ScratchDirectory::ScratchDirectory() : path_(makeDirectory()) {}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string namesRecord(const std::string& name, const std::string& birthdate) {
  std::string record = name;
  // The name fills 23 bytes and the birthdate follows. ANN LEE gets 16 blanks; with an 8-digit
  // date that makes 31 bytes, and 97 more blanks complete the 128. A longer name is cut, since
  // resize also shortens.
  record.resize(23, ' ');
  record += birthdate;
  record.resize(128, ' ');
  return record;
}

namespace {

// The locale's directory, removed when the tests end.
class MadeLocale {
 public:
  MadeLocale() {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("trivelo-locale-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    const std::string command = "localedef -i en_US -f ISO-8859-1 '" +
                                (directory / kLatin1Locale).string() + "' >/dev/null 2>&1";
    // directory_ is set only when localedef succeeds. Empty means there is no such locale, and a
    // test can skip itself.
    if (std::system(command.c_str()) == 0) {
      directory_ = directory;
    } else {
      std::error_code ignored;
      std::filesystem::remove_all(directory, ignored);
    }
  }
  ~MadeLocale() {
    std::error_code ignored;
    if (directory_) std::filesystem::remove_all(*directory_, ignored);
  }
  // A copy would remove the directory while the other object still names it.
  MadeLocale(const MadeLocale&) = delete;
  MadeLocale& operator=(const MadeLocale&) = delete;
  const std::optional<std::filesystem::path>& directory() const { return directory_; }

 private:
  std::optional<std::filesystem::path> directory_;
};

}  // namespace

const std::optional<std::filesystem::path>& latin1LocaleDirectory() {
  // Made at the first call and kept until the process exits, so localedef runs at most once, even
  // if it failed.
  static const MadeLocale locale;
  return locale.directory();
}

bool anyRowHas(const Session& s, std::string_view text) {
  // Each row is searched by itself, so text that wraps onto the next row is not found.
  for (int row = 1; row <= 25; ++row) {
    if (s.text(row).find(text) != std::string::npos) return true;
  }
  return false;
}

Session::Options menuStart() {
  Session::Options options;
  // One full 128-byte record with the return flag set, which takes trvl to its menu without the
  // logo.
  options.files["FORECAST.DAT"] = "S" + std::string(127, ' ');
  return options;
}

bool menuComplete(Session& s) {
  // The title can stand while the items are still being drawn, so the Exit line is checked too,
  // and then the bright white (15) of its E in column 31.
  return s.text(8, 26, 28) == kMenuTitle && s.text(19, 30, 22) == "(E)xit - Return To DOS" &&
         s.foreground(19, 31) == 15;
}

bool requestForecast(Session& s, std::string_view date) {
  // Each answer waits for its own prompt, and the first one missing returns false with the screen
  // left for dump to show. The dates are sent without Enter, while the name needs it.
  if (!s.waitUntil([&] { return menuComplete(s); })) return false;
  s.send("f");
  if (!s.waitForText(12, 21, "      What is the date to be         ")) return false;
  s.send(date);
  if (!s.waitForText(12, 21, "      Who is this forecast for?       ")) return false;
  s.send("Jane Smith\r");
  if (!s.waitForText(12, 21, "        What is the birthdate         ")) return false;
  s.send("07041776");
  return s.waitForText(13, 32, "Print Forecast to") &&
         s.waitForText(15, 30, "(S)creen or (P)rinter?");
}

}  // namespace trv::e2e
