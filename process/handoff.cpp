// The hand-off record and its memory file. The record is fixed in size:
// magic, the 2000 cells (character, attribute, bright background), the
// cursor and colour, the terminal flags, the original terminal mode, the
// keys typed ahead (a count and room for kTypeAheadKeys keys, character and
// scan code), and a checksum over everything before it.
#include "process/handoff.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "posix/fd.h"
#include "process/process_texts.h"

namespace trv {

namespace {

// Packs the terminal state and the typed-ahead keys into one fixed-size record, unpacks it again,
// and carries it across exec in a sealed memory file. On the way out createHandOffFile encodes,
// writes and seals; on the way in takeInheritedHandOff checks seals and size before reading, and
// decodeHandOff then checks magic, checksum and ranges. Both directions use the offsets below,
// each built on the one before, so resizing a field moves everything after it for writer and
// reader alike.
constexpr std::string_view kMagic{"TRVLHND\x02", 8};
constexpr size_t kCellsAt = kMagic.size();
// Three bytes a cell make 6000 for the 2000 cells, so the cursor starts at 8 + 6000 = 6008, the
// flags at 6013 and the terminal mode at 6014.
constexpr size_t kCursorAt = kCellsAt + 3 * kRows * kColumns;
constexpr size_t kFlagsAt = kCursorAt + 5;
constexpr size_t kModeAt = kFlagsAt + 1;
// The mode is kept as the raw bytes of termios, so both programs must agree on that struct's
// layout and size.
constexpr size_t kTypeAheadAt = kModeAt + sizeof(termios);
// As many keys as the PC's keyboard buffer holds; later ones are dropped.
constexpr size_t kTypeAheadKeys = 15;
constexpr size_t kChecksumAt = kTypeAheadAt + 1 + 2 * kTypeAheadKeys;
constexpr size_t kRecordSize = kChecksumAt + 4;

// The seals that make the memory file's content final: only a file that
// carries all of them is taken as a hand-off.
constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;

// One bit each; a new flag must also join the mask in decodeHandOff, or its records are refused.
constexpr uint8_t kFlagAlternateScreen = 1;
constexpr uint8_t kFlagImageShown = 2;
constexpr uint8_t kFlagOriginalMode = 4;

// Plain char may be signed: without the cast 0xC4 could widen to -60 instead of 196.
uint8_t byteAt(std::string_view bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

}  // namespace

uint32_t handOffChecksum(std::string_view bytes) {
  uint32_t hash = 2166136261u;
  for (char c : bytes) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

// The record starts as zeros, so unused key slots and an absent terminal mode have fixed contents
// under the checksum. Ranges are not checked here; decodeHandOff refuses a cursor outside them.
std::string encodeHandOff(const HandOff& h) {
  std::string out(kRecordSize, '\0');
  out.replace(0, kMagic.size(), kMagic);
  size_t at = kCellsAt;
  for (const Cell& cell : h.terminal.screen.cells) {
    out[at++] = static_cast<char>(cell.ch);
    out[at++] = static_cast<char>(cell.attr);
    out[at++] = static_cast<char>(cell.brightBackground ? 1 : 0);
  }
  const CursorState& cursor = h.terminal.cursor;
  out[kCursorAt] = static_cast<char>(cursor.row);
  out[kCursorAt + 1] = static_cast<char>(cursor.column);
  out[kCursorAt + 2] = static_cast<char>(cursor.foreground);
  out[kCursorAt + 3] = static_cast<char>(cursor.background);
  out[kCursorAt + 4] = static_cast<char>(cursor.visible ? 1 : 0);
  uint8_t flags = 0;
  if (h.terminal.alternateScreen) flags |= kFlagAlternateScreen;
  if (h.terminal.imageShown) flags |= kFlagImageShown;
  if (h.terminal.originalMode) {
    flags |= kFlagOriginalMode;
    std::memcpy(out.data() + kModeAt, &*h.terminal.originalMode, sizeof(termios));
  }
  out[kFlagsAt] = static_cast<char>(flags);
  const size_t keys = std::min(h.typeAhead.size(), kTypeAheadKeys);
  out[kTypeAheadAt] = static_cast<char>(keys);
  for (size_t i = 0; i < keys; ++i) {
    const Key& key = h.typeAhead[i];
    // A character key with code 65 is stored as 65, 0 and an extended key with code 59 as 0, 59;
    // the reader tells them apart by whether the first byte is zero.
    out[kTypeAheadAt + 1 + 2 * i] = static_cast<char>(key.isCharacter() ? key.code : 0);
    out[kTypeAheadAt + 2 + 2 * i] = static_cast<char>(key.isExtended() ? key.code : 0);
  }
  // Summed last, once every field is in place.
  const uint32_t sum = handOffChecksum(std::string_view(out).substr(0, kChecksumAt));
  for (int i = 0; i < 4; ++i) out[kChecksumAt + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
  return out;
}

std::optional<HandOff> decodeHandOff(std::string_view bytes) {
  // The exact size comes first, because every later read uses a fixed offset without a bounds
  // check of its own.
  if (bytes.size() != kRecordSize || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  uint32_t stored = 0;
  for (int i = 0; i < 4; ++i)
    stored |= static_cast<uint32_t>(byteAt(bytes, kChecksumAt + i)) << (8 * i);
  if (stored != handOffChecksum(bytes.substr(0, kChecksumAt))) return std::nullopt;

  HandOff h;
  size_t at = kCellsAt;
  for (Cell& cell : h.terminal.screen.cells) {
    cell.ch = byteAt(bytes, at);
    cell.attr = byteAt(bytes, at + 1);
    const uint8_t bright = byteAt(bytes, at + 2);
    if (bright > 1) return std::nullopt;
    cell.brightBackground = bright;
    at += 3;
  }
  CursorState& cursor = h.terminal.cursor;
  cursor.row = byteAt(bytes, kCursorAt);
  cursor.column = byteAt(bytes, kCursorAt + 1);
  cursor.foreground = byteAt(bytes, kCursorAt + 2);
  cursor.background = byteAt(bytes, kCursorAt + 3);
  const uint8_t visible = byteAt(bytes, kCursorAt + 4);
  // Rows and columns count from 1, so a zero is refused too.
  if (cursor.row < 1 || cursor.row > kRows || cursor.column < 1 || cursor.column > kColumns ||
      cursor.foreground > 31 || cursor.background > 15 || visible > 1) {
    return std::nullopt;
  }
  cursor.visible = visible == 1;
  const uint8_t flags = byteAt(bytes, kFlagsAt);
  if (flags & ~(kFlagAlternateScreen | kFlagImageShown | kFlagOriginalMode)) return std::nullopt;
  h.terminal.alternateScreen = flags & kFlagAlternateScreen;
  h.terminal.imageShown = flags & kFlagImageShown;
  if (flags & kFlagOriginalMode) {
    termios mode;
    // Copied rather than cast, since offset 6014 need not be aligned for a termios.
    std::memcpy(&mode, bytes.data() + kModeAt, sizeof(termios));
    h.terminal.originalMode = mode;
  }
  const size_t keys = byteAt(bytes, kTypeAheadAt);
  // Checked before the loop, so that no count can lead it past the 15 key slots into the checksum.
  if (keys > kTypeAheadKeys) return std::nullopt;
  for (size_t i = 0; i < keys; ++i) {
    const uint8_t ch = byteAt(bytes, kTypeAheadAt + 1 + 2 * i);
    const uint8_t scan = byteAt(bytes, kTypeAheadAt + 2 + 2 * i);
    h.typeAhead.push_back(ch != 0 ? Key::character(ch) : Key::extended(scan));
  }
  return h;
}

int createHandOffFile(const HandOff& handOff, std::string& error) {
  // Without MFD_CLOEXEC the descriptor stays open across exec, and without MFD_ALLOW_SEALING the
  // seals could not be added.
  UniqueFd fd(memfd_create("trivelo-handoff", MFD_ALLOW_SEALING));
  if (!fd) {
    error = std::string(texts::kCannotCreateHandOff) + std::strerror(errno);
    return -1;
  }
  // The seals come after the writing, which F_SEAL_WRITE forbids from then on.
  if (!writeAll(fd.get(), encodeHandOff(handOff)) || fcntl(fd.get(), F_ADD_SEALS, kSeals) != 0) {
    error = std::string(texts::kCannotWriteHandOff) + std::strerror(errno);
    return -1;
  }
  return fd.release();
}

std::optional<HandOff> takeInheritedHandOff() {
  const std::optional<int> fd = takeDescriptorVariable(kHandOffVariable);
  if (!fd) return std::nullopt;
  // Only a sealed memory file is a hand-off: an ordinary file could be
  // changed by anyone who can write to it.
  const int seals = fcntl(*fd, F_GET_SEALS);
  struct stat info;
  // Tested before UniqueFd takes the descriptor, so that a foreign one stays open.
  if (seals < 0 || (seals & kSeals) != kSeals || fstat(*fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size != static_cast<off_t>(kRecordSize)) {
    return std::nullopt;
  }
  const UniqueFd file(*fd);
  std::string bytes(kRecordSize, '\0');
  if (readAll(file.get(), bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(kRecordSize)) {
    return std::nullopt;
  }
  return decodeHandOff(bytes);
}

}  // namespace trv
