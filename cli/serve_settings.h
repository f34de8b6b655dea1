// What `trvl serve` is asked to do, as the command line reads it: where it
// listens, how many terminal sessions it allows, and the certificate and key
// of HTTPS. The server itself (serve/) takes them from here.
#pragma once

#include <string>

namespace trv {

inline constexpr const char* kServeDefaultAddress = "127.0.0.1";
inline constexpr int kServeDefaultPort = 8437;
inline constexpr int kServeDefaultSessions = 8;
inline constexpr int kServeMostSessions = 256;

struct ServeSettings {
  std::string address = kServeDefaultAddress;  // an IPv4 or IPv6 address
  int port = kServeDefaultPort;                // 0: any free port
  bool listenGiven = false;                    // --listen was given
  int sessions = kServeDefaultSessions;
  std::string certFile;  // both or neither
  std::string keyFile;
};

}  // namespace trv
