// The token, the Host and Origin rules and the rate of requests.
#include "serve/access.h"

#include <arpa/inet.h>
#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace trv::serve {

namespace {

// The count of windows kept before those of a second ago are dropped.
constexpr size_t kWindowsKept = 4096;

}  // namespace

bool isLoopback(std::string_view address) {
  in_addr v4{};
  in6_addr v6{};
  const std::string text(address);
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  return inet_pton(AF_INET6, text.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::string newToken() {
  unsigned char bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may give fewer bytes than asked for or be interrupted by a signal, so the loop
    // goes on from where the last call stopped.
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    got += static_cast<size_t>(n);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (unsigned char byte : bytes) {
    // High half first: the byte 0x3f becomes "3f".
    token += kDigits[byte >> 4];
    token += kDigits[byte & 15];
  }
  return token;
}

bool hostNamesServer(std::string_view host, std::string_view address, unsigned short port) {
  const std::string suffix = ":" + std::to_string(port);
  // The port is required, and something must stand before it: ":8080" alone is refused.
  if (host.size() <= suffix.size() || host.substr(host.size() - suffix.size()) != suffix) {
    return false;
  }
  std::string_view name = host.substr(0, host.size() - suffix.size());
  if (name == "localhost") return isLoopback(address);
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
    // Compared as parsed addresses, so that "[0:0:0:0:0:0:0:1]" matches "::1".
    name = name.substr(1, name.size() - 2);
    in6_addr a{}, b{};
    return inet_pton(AF_INET6, std::string(name).c_str(), &a) == 1 &&
           inet_pton(AF_INET6, std::string(address).c_str(), &b) == 1 && IN6_ARE_ADDR_EQUAL(&a, &b);
  }
  return name == address;
}

std::string ownOrigin(std::string_view host, bool tls) {
  return std::string(tls ? "https://" : "http://") + std::string(host);
}

bool RateLimit::admit(const std::string& client, Clock::time_point now) {
  if (windows_.size() > kWindowsKept) {
    // A window a second old would start afresh at its next request, so dropping it loses no count.
    std::erase_if(windows_, [&](const auto& entry) {
      return now - entry.second.start >= std::chrono::seconds(1);
    });
  }
  Window& window = windows_[client];
  if (window.count == 0 || now - window.start >= std::chrono::seconds(1)) {
    window.start = now;
    window.count = 0;
  }
  // Refused requests count too, but do not lengthen the window.
  return ++window.count <= perSecond_;
}

}  // namespace trv::serve
