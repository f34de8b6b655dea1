// Whether a print server could answer, known without libcups: from
// CUPS_SERVER or the ServerName of the client.conf files, where libcups
// would look, a connection tried to the local server's socket or port; and
// libcups asked only then, or when the user's settings name a queue.
#include "print/print_queue.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "pc/printer.h"
#include "posix/fd.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

namespace fs = std::filesystem;

// Runs two tables of cases in an environment that the fixture empties and points at a temporary
// directory. The first table writes both client.conf files, sets the row's variables and compares
// printServerMayAnswer with the row's verdict, with real listening sockets to connect to. The
// second gives findPrintQueue a callback in place of libcups and records whether it was called.
// Rows share the process environment and the directory, so each rewrites its files and unsets its
// variables before the next begins.
constexpr int kTimeoutMs = 1500;
constexpr const char* kVariables[] = {"CUPS_SERVER", "HOME",   "CUPS_SERVERROOT",
                                      "IPP_PORT",    "LPDEST", "PRINTER"};

// The variables of the print settings, each test's own, and the test's
// directory for HOME and CUPS_SERVERROOT.
class PrintServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      // A variable that was not set gets no entry in saved_, so TearDown leaves it unset instead
      // of bringing it back as an empty string.
      if (const char* value = std::getenv(name)) saved_[name] = value;
      unsetenv(name);
    }
    // Separate directories let a row give the user's and the system's client.conf different
    // servers.
    setenv("HOME", (dir.path() / "home").c_str(), 1);
    setenv("CUPS_SERVERROOT", (dir.path() / "etc").c_str(), 1);
    fs::create_directories(dir.path() / "home/.cups");
    fs::create_directories(dir.path() / "etc");
  }
  void TearDown() override {
    for (const char* name : kVariables) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }

  test::TempDir dir;

 private:
  std::map<std::string, std::string> saved_;
};

// A socket that listens (and never accepts): something that answers.
struct Listening {
  // The socket listens only as long as this object lives; a test that expects an answer has to
  // hold on to it.
  UniqueFd fd;
  std::string unixPath;
  int port = 0;
};

Listening listenOnUnixSocket(const fs::path& path) {
  Listening l;
  l.fd.reset(::socket(AF_UNIX, SOCK_STREAM, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zeroed address and the one byte held back keep sun_path terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(::bind(l.fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Listening is enough for a client's connect to succeed: the kernel queues the connection in the
  // backlog without an accept.
  EXPECT_EQ(::listen(l.fd.get(), 1), 0);
  l.unixPath = path;
  return l;
}

Listening listenOnLocalPort() {
  Listening l;
  l.fd.reset(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::bind(l.fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(::listen(l.fd.get(), 1), 0);
  // sin_port was 0 at the bind, so the kernel chose a free port; getsockname fills in which one,
  // in network byte order.
  socklen_t length = sizeof address;
  ::getsockname(l.fd.get(), reinterpret_cast<sockaddr*>(&address), &length);
  l.port = ntohs(address.sin_port);
  return l;
}

// A local port that nothing listens on (one that did a moment ago).
int closedLocalPort() { return listenOnLocalPort().port; }

TEST_F(PrintServerTest, AServerThatCannotAnswerIsKnownWithoutLibcups) {
  const Listening socket = listenOnUnixSocket(dir.path() / "cups.sock");
  const Listening port = listenOnLocalPort();
  const std::string open = std::to_string(port.port);
  // The listener is gone when closedLocalPort returns, so a connection to this number is refused.
  // The other port is still held at that moment, so the two numbers differ.
  const std::string closed = std::to_string(closedLocalPort());
  struct Case {
    const char* name;
    std::map<std::string, std::string> variables;
    std::string userServer;    // ServerName of ~/.cups/client.conf
    std::string systemServer;  // and of CUPS_SERVERROOT/client.conf
    // Means "may answer": the row for printers.example:631 expects true although the test starts
    // nothing there.
    bool answers;
  };
  // The rows on precedence give their sources opposite outcomes. In the last one both files name
  // the listening socket and CUPS_SERVER a missing one, so false shows that the variable won.
  const Case cases[] = {
      {"CUPS_SERVER: a socket that is not there",
       {{"CUPS_SERVER", "/nowhere/cups.sock"}},
       "",
       "",
       false},
      {"CUPS_SERVER: a socket that listens", {{"CUPS_SERVER", socket.unixPath}}, "", "", true},
      {"CUPS_SERVER: the local port, listening",
       {{"CUPS_SERVER", "localhost:" + open}},
       "",
       "",
       true},
      {"CUPS_SERVER: the local port, closed",
       {{"CUPS_SERVER", "localhost:" + closed}},
       "",
       "",
       false},
      {"CUPS_SERVER: the local address with a version",
       {{"CUPS_SERVER", "127.0.0.1:" + closed + "/version=1.1"}},
       "",
       "",
       false},
      {"CUPS_SERVER: another host, left to libcups",
       {{"CUPS_SERVER", "printers.example:631"}},
       "",
       "",
       true},
      {"IPP_PORT for the local server named",
       {{"CUPS_SERVER", "localhost"}, {"IPP_PORT", closed}},
       "",
       "",
       false},
      {"the system's client.conf", {}, "", "/nowhere/cups.sock", false},
      {"the user's client.conf before the system's",
       {},
       socket.unixPath,
       "/nowhere/cups.sock",
       true},
      {"CUPS_SERVER before the client.conf files",
       {{"CUPS_SERVER", "/nowhere/cups.sock"}},
       socket.unixPath,
       socket.unixPath,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, value] : c.variables) setenv(name.c_str(), value.c_str(), 1);
    // Written for each row, empty if it names no server, or the ServerName of the row before would
    // decide this one.
    test::writeFile(dir.path() / "home/.cups/client.conf",
                    c.userServer.empty() ? "" : "ServerName " + c.userServer + "\n");
    // The comment line before ServerName and the Encryption line after it check that the name is
    // found among other lines.
    test::writeFile(dir.path() / "etc/client.conf",
                    c.systemServer.empty() ? ""
                                           : "# the print server\nServerName " + c.systemServer +
                                                 "\nEncryption Never\n");
    EXPECT_EQ(printServerMayAnswer(kTimeoutMs), c.answers);
    // A CUPS_SERVER left set would outrank the client.conf files of the rows that follow.
    for (const auto& [name, value] : c.variables) unsetenv(name.c_str());
  }
}

// A queue stands behind nothing that was asked: a stand-in for libcups
// that says whether it was asked.
TEST_F(PrintServerTest, LibcupsIsAskedOnlyWhereAQueueCouldBe) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> variables;
    std::string lpoptions;  // of the user
    bool asked;
  };
  // PRINTER=lp counts as no choice, so libcups is not asked, while PRINTER=epson is a choice and
  // it is.
  const Case cases[] = {
      {"nothing named, no server", {}, "", false},
      {"LPDEST names a queue", {{"LPDEST", "epson"}}, "", true},
      {"PRINTER names a queue", {{"PRINTER", "epson"}}, "", true},
      {"PRINTER is lp, the default", {{"PRINTER", "lp"}}, "", false},
      {"the user's lpoptions name one", {}, "Default epson/draft cpi=10\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No socket is made at this path, so a call of the callback can come only from a queue named
    // in the settings.
    setenv("CUPS_SERVER", (dir.path() / "no-server.sock").c_str(), 1);
    for (const auto& [name, value] : c.variables) setenv(name.c_str(), value.c_str(), 1);
    test::writeFile(dir.path() / "home/.cups/lpoptions", c.lpoptions);
    bool asked = false;
    // The callback finds no queue, so the result is null whether it was asked or not; the flag
    // alone tells the two apart.
    const std::unique_ptr<PrintQueue> queue = findPrintQueue(kTimeoutMs, [&](int timeoutMs) {
      asked = true;
      EXPECT_EQ(timeoutMs, kTimeoutMs);
      return std::unique_ptr<PrintQueue>();
    });
    EXPECT_EQ(queue, nullptr);
    EXPECT_EQ(asked, c.asked);
    for (const auto& [name, value] : c.variables) unsetenv(name.c_str());
  }
}

}  // namespace
}  // namespace trv
