// The private CUPS server of the tests.
#include "tests/cups_server.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace trv::test {

namespace fs = std::filesystem;

namespace {

// How long the server may take to start or to pass a job on before the
// test gives up: generous, for a slow or busy machine.
constexpr std::chrono::seconds kPatience{30};

// The cupsFilter2 line declares that the printer takes PDF as it is: PDF in, PDF out, at cost 0,
// with "-" in place of a filter program.
constexpr const char* kPdfPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PDFKEEP.PPD"
*Manufacturer: "Test"
*Product: "(PDF Keeper)"
*ModelName: "PDF Keeper"
*ShortNickName: "PDF Keeper"
*NickName: "PDF Keeper"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
)ppd";

// A file that cannot be opened reads as an empty string, so start() can join both logs even when
// cupsd ended before it made one of them.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A command's standard output.
std::string runCommand(const std::string& command) {
  std::string out;
  // The command goes through the shell, so callers may use redirections. Its exit status is
  // dropped: callers judge by the text alone, and a pipe that cannot be opened looks like a
  // command that printed nothing.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

}  // namespace

// The extension is compared with its dot, as in ".pdf". A name such as ".job-7" counts as having
// no extension. The sort is needed because a directory is read in no fixed order; it goes by
// character, so "job-10" comes before "job-2".
std::vector<fs::path> filesIn(const fs::path& dir, std::string_view extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (extension.empty() || entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string CupsServer::start() {
  const char* daemon = "/usr/sbin/cupsd";
  if (access(daemon, X_OK) != 0) return "cupsd is not installed";
  for (const char* sub : {"conf", "spool", "cache", "state", "log", "tmp", "bin/backend"})
    fs::create_directories(root_ / sub);
  fs::create_directories(received());
  // When the test runs as root, the server's jobs run as lp, and the backend must still be able to
  // write here.
  fs::permissions(received(), fs::perms::all);
  // Jobs start through the server's own helper (daemon/cups-exec).
  for (const char* sub : {"daemon", "filter"})
    fs::create_directory_symlink(fs::path("/usr/lib/cups") / sub, root_ / "bin" / sub);
  writeConfiguration();
  // The directories, links and configuration must be in place before this, since the child goes
  // straight on to cupsd.
  pid_ = fork();
  if (pid_ == 0) {
    const std::string log = (root_ / "log/cupsd.out").string();
    // Opening stdout with "w" empties the log, then stderr is appended to the same file. start()
    // quotes it if the server ends early.
    if (freopen(log.c_str(), "w", stdout) == nullptr ||
        freopen(log.c_str(), "a", stderr) == nullptr)
      _exit(126);
    const std::string conf = (root_ / "conf/cupsd.conf").string();
    const std::string files = (root_ / "conf/cups-files.conf").string();
    // With -f cupsd stays in the foreground, so pid_ is the server itself and not a parent that
    // has already left. waitpid and kill depend on that.
    execl(daemon, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
    // Reached only when execl fails. _exit leaves out the exit handlers and the buffered output
    // that the child copied from the test program.
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    // A server that is down is reported as "is not running", which does not contain "is running",
    // so the search cannot mistake one for the other.
    if (runCommand("lpstat -r 2>/dev/null").find("is running") != std::string::npos) return {};
    int status;
    // WNOHANG gives 0 while the child lives and its pid once it has ended. The child is then
    // reaped, and pid_ goes back to -1 so that stop() does not signal a process number that may by
    // now belong to another.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return "cupsd ended at once: " + readFile(root_ / "log/cupsd.out") +
             readFile(root_ / "log/error_log");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // pid_ stays set here, so stop() or the destructor still ends the server that did not answer.
  return "cupsd does not answer on its socket";
}

// May be called again, as the destructor does after an explicit stop: without a child it returns
// at once. Otherwise it waits, with no time limit, until cupsd has ended.
void CupsServer::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

bool CupsServer::run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool CupsServer::addQueues() {
  // The temporary stream is closed at the end of this statement, so the PPD is complete on disk
  // before lpadmin reads it.
  std::ofstream(root_ / "keeper.ppd") << kPdfPpd;
  // After -p, the option -E enables the queue and lets it accept jobs. The scheme of keep:/
  // selects the backend program named keep, which writeConfiguration() puts into the server's
  // bin/backend. If pdfq fails, rawq is not tried.
  return run("lpadmin -p pdfq -E -v keep:/ -P '" + (root_ / "keeper.ppd").string() + "'") &&
         run("lpadmin -p rawq -E -v keep:/ -m raw");
}

// Looks every 100 ms and returns the first job by name. The file stays, so a second call gives the
// same job until clearReceived() removes it.
std::string CupsServer::waitForJob(std::string* title) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    for (const fs::path& file : filesIn(received())) {
      const std::string name = file.filename().string();
      // Passes over the title files and the ".job-" files still being written. For "job-7",
      // substr(4) below is "7", which leads to "title-7".
      if (name.rfind("job-", 0) != 0) continue;
      if (title) *title = readFile(file.parent_path() / ("title-" + name.substr(4)));
      return readFile(file);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

void CupsServer::clearReceived() {
  for (const fs::path& file : filesIn(received())) fs::remove(file);
}

bool CupsServer::nothingReceived() {
  // Error output is captured too, so a server that does not answer makes the text non-empty and
  // the result false, instead of passing for one without jobs.
  return runCommand("lpstat -W all -o 2>&1").empty() && filesIn(received()).empty();
}

void CupsServer::writeConfiguration() {
  const bool root = geteuid() == 0;
  const passwd* me = getpwuid(geteuid());
  const group* myGroup = getgrgid(getegid());
  const std::string user = me ? me->pw_name : "lp";
  const std::string group = myGroup ? myGroup->gr_name : "lp";
  const fs::path r = root_;
  std::ofstream(r / "conf/cupsd.conf") << "Listen " << socket().string() << "\n"
                                       << "LogLevel warn\n"
                                          "Browsing Off\n"
                                          "DefaultAuthType None\n"
                                          "WebInterface No\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n"
                                          "</Location>\n"
                                          "<Policy default>\n  <Limit All>\n"
                                          "    Order deny,allow\n  </Limit>\n</Policy>\n";
  // A root cupsd runs its jobs as another user, here lp. Without root it cannot change user, so
  // the test's own user and group are named.
  std::ofstream(r / "conf/cups-files.conf")
      << "ServerRoot " << (r / "conf").string() << "\nRequestRoot " << (r / "spool").string()
      << "\nCacheDir " << (r / "cache").string() << "\nStateDir " << (r / "state").string()
      << "\nTempDir " << (r / "tmp").string() << "\nServerBin " << (r / "bin").string()
      << "\nDataDir /usr/share/cups\nAccessLog " << (r / "log/access_log").string() << "\nErrorLog "
      << (r / "log/error_log").string() << "\nPageLog " << (r / "log/page_log").string() << "\n"
      << (root ? "User lp\nGroup lp\nSystemGroup root\n"
               : "User " + user + "\nGroup " + group + "\nSystemGroup " + group + "\n");
  // The backend keeps each job whole under its job number; mode 0700
  // makes it run as the server's own user.
  const fs::path backend = r / "bin/backend/keep";
  // Called without arguments, the backend lists its device; otherwise $1 is the job number, $3 the
  // title and $6 the file, with standard input used when $6 is missing. For job 7 it writes
  // .job-7, then title-7, and only then renames to job-7, so waitForJob() finds the data and the
  // title complete.
  std::ofstream(backend) << "#!/bin/sh\n"
                            "[ $# -eq 0 ] && { echo 'direct keep \"Unknown\" \"Keep\"'; exit 0; }\n"
                            "out='"
                         << received().string()
                         << "'\n"
                            "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$out/.job-$1\"\n"
                            "printf '%s' \"$3\" > \"$out/title-$1\"\n"
                            "mv \"$out/.job-$1\" \"$out/job-$1\"\n";
  fs::permissions(backend, fs::perms::owner_all);
}

}  // namespace trv::test
