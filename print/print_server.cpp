// Whether the system could have a print queue, without libcups: the queue
// named in the user's settings, and a connection to the print server tried
// where libcups would try it.
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "posix/fd.h"
#include "print/print_queue.h"
#include "print/whole_file.h"

namespace trv {

namespace {

constexpr const char* kDefaultServerRoot = "/etc/cups";
// The local server's socket where libcups looks for it, and its port.
constexpr const char* kLocalSockets[] = {"/run/cups/cups.sock", "/var/run/cups/cups.sock"};
constexpr const char* kIppPort = "631";

constexpr size_t kMostConfiguration = 1 << 20;

// A CUPS configuration file's lines, each as its first two words; none
// when it cannot be read.
std::vector<std::pair<std::string, std::string>> firstWords(const std::string& file) {
  std::vector<std::pair<std::string, std::string>> lines;
  const std::optional<std::string> text = readWholeFile(file, kMostConfiguration);
  if (!text) return lines;
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  for (size_t at = 0; at < text->size();) {
    const size_t end = std::min(text->find('\n', at), text->size());
    std::string words[2];
    size_t k = at;
    for (std::string& word : words) {
      while (k < end && space((*text)[k])) ++k;
      const size_t first = k;
      while (k < end && !space((*text)[k])) ++k;
      word.assign(*text, first, k - first);
    }
    lines.emplace_back(std::move(words[0]), std::move(words[1]));
    at = end + 1;
  }
  return lines;
}

// The value of the keyword's last line in a CUPS configuration file.
std::string configValue(const std::string& file, const char* keyword) {
  std::string value;
  for (const auto& [key, word] : firstWords(file)) {
    if (strcasecmp(key.c_str(), keyword) == 0 && !word.empty()) value = word;
  }
  return value;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The server as libcups takes it: CUPS_SERVER, the user's client.conf,
// the system's; empty for the local server.
std::string namedServer() {
  if (std::string server = environment("CUPS_SERVER"); !server.empty()) return server;
  if (std::string home = environment("HOME"); !home.empty()) {
    if (std::string server = configValue(home + "/.cups/client.conf", "ServerName");
        !server.empty())
      return server;
  }
  std::string root = environment("CUPS_SERVERROOT");
  if (root.empty()) root = kDefaultServerRoot;
  return configValue(root + "/client.conf", "ServerName");
}

// Connecting to the socket or address succeeds within the time.
bool answers(int domain, const sockaddr* address, socklen_t length, int timeoutMs) {
  const UniqueFd fd(::socket(domain, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) return true;  // cannot tell: libcups may do better
  if (::connect(fd.get(), address, length) == 0) return true;
  if (errno != EINPROGRESS) return false;
  pollfd waiting{fd.get(), POLLOUT, 0};
  if (::poll(&waiting, 1, timeoutMs) <= 0) return false;
  int error = 0;
  socklen_t size = sizeof error;
  return ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool socketAnswers(const std::string& path, int timeoutMs) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return true;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return answers(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address, timeoutMs);
}

// A host, or host:port, of a server other than the local one is left to
// libcups; the local one is tried.
bool hostAnswers(std::string host, int timeoutMs) {
  std::string port = environment("IPP_PORT");
  if (port.empty()) port = kIppPort;
  if (const size_t colon = host.rfind(':');
      colon != std::string::npos && host.find(']', colon) == std::string::npos &&
      colon + 1 < host.size() && std::isdigit(static_cast<unsigned char>(host[colon + 1]))) {
    port = host.substr(colon + 1);
    host.erase(colon);
  }
  if (strcasecmp(host.c_str(), "localhost") != 0 && host != "127.0.0.1" && host != "[::1]")
    return true;
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host == "[::1]" ? "::1" : host.c_str(), port.c_str(), &hints, &found) != 0)
    return true;
  bool answered = false;
  for (const addrinfo* at = found; at && !answered; at = at->ai_next)
    answered = answers(at->ai_family, at->ai_addr, at->ai_addrlen, timeoutMs);
  ::freeaddrinfo(found);
  return answered;
}

}  // namespace

std::string configuredQueue() {
  if (std::string queue = environment("LPDEST"); !queue.empty()) return queue;
  if (std::string queue = environment("PRINTER"); !queue.empty() && queue != "lp") return queue;
  std::vector<std::string> files;
  if (std::string home = environment("HOME"); !home.empty())
    files.push_back(home + "/.cups/lpoptions");
  std::string root = environment("CUPS_SERVERROOT");
  files.push_back((root.empty() ? std::string(kDefaultServerRoot) : root) + "/lpoptions");
  for (const std::string& file : files) {
    for (const auto& [keyword, destination] : firstWords(file)) {
      if (strcasecmp(keyword.c_str(), "Default") == 0 && !destination.empty())
        return destination.substr(0, destination.find('/'));
    }
  }
  return {};
}

bool printServerMayAnswer(int connectTimeoutMs) {
  std::string server = namedServer();
  if (server.empty()) {
    for (const char* local : kLocalSockets) {
      struct stat info {};
      if (::stat(local, &info) == 0 && (info.st_mode & S_IRWXO) == S_IRWXO)
        return socketAnswers(local, connectTimeoutMs);
    }
    return hostAnswers("localhost", connectTimeoutMs);
  }
  if (server.front() == '/') return socketAnswers(server, connectTimeoutMs);
  // "host/version=1.1" names the protocol's version too.
  server.erase(std::min(server.size(), server.rfind('/')));
  return hostAnswers(server, connectTimeoutMs);
}

std::unique_ptr<PrintQueue> findPrintQueue(int connectTimeoutMs, const QueueFinder& withCups) {
  if (configuredQueue().empty() && !printServerMayAnswer(connectTimeoutMs)) return nullptr;
  return withCups(connectTimeoutMs);
}

}  // namespace trv
