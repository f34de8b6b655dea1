// The screen hand-off record and the inherited memory file: what one
// program leaves comes back whole in the next, and anything else that the
// variable or the descriptor might hold is refused without harm.
#include "process/handoff.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace trv {
namespace {

// Fills a hand-off record with distinctive values, encodes it and checks that decoding gives the
// same values back, while damaged bytes and cursor values out of range give no record. The later
// tests put such bytes behind a descriptor, name its number in the environment variable and call
// the taking function, which reads the variable and removes it. A descriptor is closed once it has
// passed as a sealed memory file of the right size, even if the record inside is then refused;
// otherwise it stays open. The variable belongs to the whole process, so the fixture clears it
// after each test.
HandOff sample() {
  HandOff h;
  for (size_t i = 0; i < h.terminal.screen.cells.size(); ++i) {
    // The casts wrap modulo 256, so cell 37 gets 259 - 256 = 3 and 481 - 256 = 225. Neighbouring
    // cells differ, which makes a shifted or swapped cell show up.
    h.terminal.screen.cells[i] = Cell{static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13),
                                      static_cast<uint8_t>(i % 3 == 0)};
  }
  // Row 25 and column 80 are the last ones accepted; 26 and 81 are refused further down.
  h.terminal.cursor = CursorState{25, 80, 30, 12, true};
  h.terminal.alternateScreen = true;
  h.terminal.imageShown = false;
  termios mode;
  // expectSame compares this structure with memcmp, so every byte, padding included, needs a known
  // value.
  std::memset(&mode, 0, sizeof mode);
  mode.c_lflag = ICANON | ECHO;
  mode.c_cc[VINTR] = 3;
  h.terminal.originalMode = mode;
  h.typeAhead = {Key::character('\r'), Key::extended(68), Key::character(255)};
  return h;
}

void expectSame(const HandOff& a, const HandOff& b) {
  EXPECT_EQ(a.terminal.screen, b.terminal.screen);
  EXPECT_EQ(a.terminal.cursor, b.terminal.cursor);
  EXPECT_EQ(a.terminal.alternateScreen, b.terminal.alternateScreen);
  EXPECT_EQ(a.terminal.imageShown, b.terminal.imageShown);
  // Both sides must agree here before either is dereferenced. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  ASSERT_EQ(a.terminal.originalMode.has_value(), b.terminal.originalMode.has_value());
  if (a.terminal.originalMode) {
    EXPECT_EQ(0,
              std::memcmp(&*a.terminal.originalMode, &*b.terminal.originalMode, sizeof(termios)));
  }
  ASSERT_EQ(a.typeAhead.size(), b.typeAhead.size());
  for (size_t i = 0; i < a.typeAhead.size(); ++i) {
    EXPECT_EQ(a.typeAhead[i], b.typeAhead[i]) << i;
  }
}

TEST(HandOffRecord, ComesBackWhole) {
  const HandOff h = sample();
  const auto back = decodeHandOff(encodeHandOff(h));
  ASSERT_TRUE(back);
  expectSame(h, *back);

  HandOff plain;
  const auto plainBack = decodeHandOff(encodeHandOff(plain));
  ASSERT_TRUE(plainBack);
  expectSame(plain, *plainBack);
}

TEST(HandOffRecord, KeepsTheFirstFifteenKeysTypedAhead) {
  HandOff h;
  // Twenty keys, 'a' to 't', go in; the fifteenth is 'o', and 'p' to 't' are dropped.
  for (char c = 'a'; c <= 't'; ++c) h.typeAhead.push_back(Key::character(static_cast<uint8_t>(c)));
  const auto back = decodeHandOff(encodeHandOff(h));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->typeAhead.size(), 15u);
  EXPECT_EQ(back->typeAhead.front(), Key::character('a'));
  EXPECT_EQ(back->typeAhead.back(), Key::character('o'));
}

TEST(HandOffRecord, RefusesDamagedOrOddRecords) {
  const std::string good = encodeHandOff(sample());
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"empty", ""},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"one byte long", good + '\0'},
      {"other magic", "X" + good.substr(1)},
  };
  // Flipping one bit keeps the length, so these records must be refused for their content,
  // wherever the change lies.
  for (size_t at : {size_t{9}, good.size() / 2, good.size() - 1}) {
    std::string flipped = good;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
    cases.push_back({"a byte changed", flipped});
  }
  // The bad cursor is set before encoding, so the record is otherwise intact and only a check of
  // the cursor's range can refuse it.
  auto withCursor = [](CursorState cursor) {
    HandOff h = sample();
    h.terminal.cursor = cursor;
    return encodeHandOff(h);
  };
  cases.push_back({"row 0", withCursor({0, 1, 7, 0, false})});
  cases.push_back({"row 26", withCursor({26, 1, 7, 0, false})});
  cases.push_back({"column 81", withCursor({1, 81, 7, 0, false})});
  cases.push_back({"foreground 32", withCursor({1, 1, 32, 0, false})});
  cases.push_back({"background 16", withCursor({1, 1, 7, 16, false})});

  for (const Case& c : cases) EXPECT_FALSE(decodeHandOff(c.bytes)) << c.what;
}

class InheritedHandOff : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv(kHandOffVariable); }
  static bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }
  // An open regular file holding bytes, already unlinked.
  static int fileWith(std::string_view bytes) {
    std::string name = (std::filesystem::temp_directory_path() / "trivelo-handoff-XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0) return -1;
    // The open descriptor keeps the data alive, and nothing is left in the directory to clean up.
    unlink(name.c_str());
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return -1;
    return fd;
  }
  // A memory file holding bytes, with the seals given.
  static int memoryFileWith(std::string_view bytes, int seals) {
    // Without this flag a memory file starts with F_SEAL_SEAL set, and adding seals below would
    // fail.
    const int fd = memfd_create("test-handoff", MFD_ALLOW_SEALING);
    if (fd < 0) return -1;
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return -1;
    // Sealing has to follow the write, since F_SEAL_WRITE blocks further writing.
    if (seals != 0 && fcntl(fd, F_ADD_SEALS, seals) != 0) return -1;
    return fd;
  }
  static constexpr int kAllSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;
};

TEST_F(InheritedHandOff, IsTakenOnceAndTheFileClosed) {
  const HandOff h = sample();
  std::string error;
  const int fd = createHandOffFile(h, error);
  ASSERT_GE(fd, 0) << error;
  EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "the file must survive exec";
  setenv(kHandOffVariable, std::to_string(fd).c_str(), 1);

  const auto taken = takeInheritedHandOff();
  ASSERT_TRUE(taken);
  expectSame(h, *taken);
  EXPECT_EQ(std::getenv(kHandOffVariable), nullptr);
  EXPECT_FALSE(isOpen(fd));
  // The first call removed the variable, so a second finds nothing to take.
  EXPECT_FALSE(takeInheritedHandOff());
}

TEST_F(InheritedHandOff, OddVariablesAreIgnoredAndRemoved) {
  // A lenient parser such as atoi would read "3x", " 3" and "+3" as 3, and "" and "x" as 0, which
  // is standard input.
  for (const char* value : {"", "x", "3x", "-1", " 3", "+3", "1234567890", "99999"}) {
    setenv(kHandOffVariable, value, 1);
    EXPECT_FALSE(takeInheritedHandOff()) << '"' << value << '"';
    EXPECT_EQ(std::getenv(kHandOffVariable), nullptr) << '"' << value << '"';
  }
}

// A hand-off record in anything but a memory file sealed against every
// change could be forged or changed while it is read, and is not taken.
TEST_F(InheritedHandOff, DescriptorsThatAreNotASealedHandOffAreLeftAlone) {
  const std::string valid = encodeHandOff(sample());
  // The write end stays open until the end of the test, so reading the empty pipe would block; it
  // has to be refused without a read.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Several cases hold a valid record and miss a single condition: the kind of file, the write
  // seal, or the exact size, which one extra byte breaks.
  const struct {
    const char* what;
    int fd;
  } cases[] = {
      {"a pipe", ends[0]},
      {"a regular file", fileWith("not a hand-off")},
      {"a regular file holding a valid record", fileWith(valid)},
      {"an unsealed memory file", memoryFileWith(valid, 0)},
      {"a memory file that can still be written",
       memoryFileWith(valid, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL)},
      {"a sealed memory file of another size", memoryFileWith(valid + "x", kAllSeals)},
  };
  for (const auto& c : cases) {
    ASSERT_GE(c.fd, 0) << c.what;
    setenv(kHandOffVariable, std::to_string(c.fd).c_str(), 1);
    EXPECT_FALSE(takeInheritedHandOff()) << c.what;
    EXPECT_TRUE(isOpen(c.fd)) << c.what;
    close(c.fd);
  }
  close(ends[1]);
}

TEST_F(InheritedHandOff, DamagedRecordInASealedFileIsRefused) {
  std::string bytes = encodeHandOff(sample());
  // The size and seals stay right, so the file gets as far as decoding and is refused there.
  bytes[100] = static_cast<char>(bytes[100] ^ 1);
  const int file = memoryFileWith(bytes, kAllSeals);
  ASSERT_GE(file, 0);
  setenv(kHandOffVariable, std::to_string(file).c_str(), 1);
  EXPECT_FALSE(takeInheritedHandOff());
  EXPECT_FALSE(isOpen(file)) << "a sealed file of the hand-off's size is read and closed";
}

}  // namespace
}  // namespace trv
