// Who may use trvl serve: the access token drawn from the system's random
// source, the names a request's Host header may give (against DNS
// rebinding), the origin a WebSocket must come from, and the requests each
// client address may make in a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace trv::serve {

// 128 random bits from getrandom(2), as 32 hexadecimal digits. Throws
// std::system_error when the system gives none.
std::string newToken();

// 127.0.0.0/8 or ::1.
bool isLoopback(std::string_view address);

// The addresses a Host header may give for a server at address:port: the
// address itself (an IPv6 one in brackets), and localhost for loopback.
// A wildcard address (0.0.0.0, ::) takes the address the client reached,
// which the server passes as the address.
bool hostNamesServer(std::string_view host, std::string_view address, unsigned short port);

// The origin of the server's own pages, as a browser sends it.
std::string ownOrigin(std::string_view host, bool tls);

// Requests per client address and second, counted in a window of a second.
// Each call is one request; false: over the limit.
class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RateLimit(int perSecond) : perSecond_(perSecond) {}
  bool admit(const std::string& client, Clock::time_point now);

 private:
  struct Window {
    Clock::time_point start;
    int count = 0;
  };
  int perSecond_;
  std::unordered_map<std::string, Window> windows_;
};

}  // namespace trv::serve
