// The token, the Host rule and the rate of requests of trvl serve.
#include "serve/access.h"

#include <gtest/gtest.h>

#include <set>

namespace trv::serve {
namespace {

TEST(ServeAccess, TokensAre128RandomBitsInHex) {
  // A set drops duplicates, so sixteen tokens can only leave sixteen entries when no two were
  // alike.
  std::set<std::string> tokens;
  for (int k = 0; k < 16; ++k) {
    const std::string token = newToken();
    // Four bits to a hex digit: 32 digits hold 128 bits.
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    tokens.insert(token);
  }
  EXPECT_EQ(tokens.size(), 16u);
}

TEST(ServeAccess, TheHostMustNameTheListeningAddress) {
  struct Case {
    std::string host;
    std::string address;
    unsigned short port;
    bool taken;
  };
  for (const Case& c : std::vector<Case>{{"127.0.0.1:8437", "127.0.0.1", 8437, true},
                                         {"localhost:8437", "127.0.0.1", 8437, true},
                                         {"[::1]:8437", "::1", 8437, true},
                                         {"localhost:8437", "::1", 8437, true},
                                         {"192.168.1.2:8437", "192.168.1.2", 8437, true},
                                         {"127.0.0.1:8438", "127.0.0.1", 8437, false},
                                         {"127.0.0.1", "127.0.0.1", 8437, false},
                                         {"evil.example:8437", "127.0.0.1", 8437, false},
                                         {"localhost:8437", "192.168.1.2", 8437, false},
                                         {"", "127.0.0.1", 8437, false},
                                         {"[::2]:8437", "::1", 8437, false}}) {
    EXPECT_EQ(hostNamesServer(c.host, c.address, c.port), c.taken) << c.host << " " << c.address;
  }
  EXPECT_EQ(ownOrigin("127.0.0.1:8437", false), "http://127.0.0.1:8437");
  EXPECT_EQ(ownOrigin("127.0.0.1:8437", true), "https://127.0.0.1:8437");
}

TEST(ServeAccess, EachClientHasItsOwnRequestsInASecond) {
  // Three requests a second for a client. The test hands admit its times, so the second passes
  // without any sleeping.
  RateLimit limit(3);
  const auto start = RateLimit::Clock::now();
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(limit.admit("a", start));
  // Client a has used its three at the start, so a fourth after 500 ms is refused, while b,
  // counted apart, is admitted at that same moment.
  EXPECT_FALSE(limit.admit("a", start + std::chrono::milliseconds(500)));
  EXPECT_TRUE(limit.admit("b", start + std::chrono::milliseconds(500)));
  // Exactly 1000 ms after the first three, a is admitted again: the end of the second belongs to
  // the next one.
  EXPECT_TRUE(limit.admit("a", start + std::chrono::milliseconds(1000)));
}

}  // namespace
}  // namespace trv::serve
