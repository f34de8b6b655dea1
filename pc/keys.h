// Key codes as the PC keyboard gives them: a character code, or character 0
// followed by the scan code for keys without a character.
#pragma once

#include <cstdint>
#include <string>

namespace trv::keys {

inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;
inline constexpr char kBackspace = 8;

inline constexpr uint8_t kScanF1 = 59;
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPgUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPgDn = 81;
inline constexpr uint8_t kScanIns = 82;
inline constexpr uint8_t kScanDel = 83;

// The two-character text of an extended key.
inline std::string extended(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }
inline bool isExtended(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }
inline bool isChar(const std::string& key, char c) { return key.size() == 1 && key[0] == c; }
// The key's character in upper case, or 0 for an extended or no key.
inline char upper(const std::string& key) {
  if (key.size() != 1) return 0;
  char c = key[0];
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace trv::keys
