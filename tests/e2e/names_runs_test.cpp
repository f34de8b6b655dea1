// trvl's maintenance screen and trvl names commands changing one NAMES.DAT
// at once, all real runs: a change of the screen never writes over an entry
// that a command changed since the list showed it (the screen says so and
// shows the entry as it is), and of many commands at once every success
// reported is in the file, no entry taken twice.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

constexpr const char* kNotice =
    " Another run has just changed this entry: it is kept as shown.   Press any key. ";

std::string record(const std::string& name, const std::string& birthdate) {
  return namesRecord(name, birthdate);
}

// trvl at its maintenance screen, the list shown.
bool atMaintenance(Session& s) {
  if (!s.waitUntil([&] { return menuComplete(s); })) return false;
  s.send("d");
  return s.waitForText(23, 1, "  (ESC)ape = Main Menu");
}

DetachedRun names(const ScratchDirectory& directory, std::vector<std::string> arguments) {
  Session::Options options;
  options.directory = directory.path();
  arguments.insert(arguments.begin(), "names");
  options.arguments = std::move(arguments);
  return runDetached(options);
}

TEST(NamesRuns, TheScreenKeepsWhatCommandsChangedMeanwhile) {
  struct Case {
    const char* what;
    const char* keys;    // typed on the screen up to its last answer
    const char* prompt;  // row 23 from column 1 while the last answer is asked
    const char* last;
    std::vector<std::vector<std::string>> commands;  // run meanwhile
    std::string expected;                            // NAMES.DAT at the end
    bool notice;
    int row;  // where the list shows the entry at the end, from column 7
    std::string shown;
  };
  const std::string john = record("JOHN SMITH", "06091995");
  const std::string mary = record("MARY JONES", "12251960");
  const std::string blank(128, ' ');
  const Case cases[] = {
      {"an edit of the entry an add takes",
       "e2\rANNE LEE\r",
       " BIRTHDATE? ",
       "03151980\r",
       {{"add", "BOB DAY", "1968-07-04"}},
       john + record("BOB DAY", "07041968") + mary,
       true,
       6,
       "07-04-1968 BOB DAY   "},
      {"a delete of the entry a remove and an add change",
       "d",
       "  Which Entry do you want to Delete?",
       "3\r",
       {{"remove", "3"}, {"add", "BOB DAY", "1968-07-04", "--entry", "3"}},
       john + blank + record("BOB DAY", "07041968"),
       true,
       7,
       "07-04-1968 BOB DAY   "},
      {"an add over the entry a remove empties",
       "a1\rANNE LEE\r",
       " BIRTHDATE? ",
       "03151980\r",
       {{"remove", "1"}},
       blank + blank + mary,
       true,
       5,
       std::string(34, ' ')},
      {"an edit while commands change other entries",
       "e3\rANNE LEE\r",
       " BIRTHDATE? ",
       "03151980\r",
       {{"add", "BOB DAY", "1968-07-04"}, {"remove", "1"}},
       blank + record("BOB DAY", "07041968") + record("ANNE LEE", "03151980"),
       false,
       7,
       "03-15-1980 ANNE LEE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory directory;
    Session::Options options = menuStart();
    options.directory = directory.path();
    options.files["NAMES.DAT"] = john + blank + mary;
    Session s(options);
    ASSERT_TRUE(atMaintenance(s)) << s.dump();
    s.send(c.keys);
    ASSERT_TRUE(s.waitForText(23, 1, c.prompt)) << s.dump();
    for (const std::vector<std::string>& command : c.commands) {
      const DetachedRun run = names(directory, command);
      EXPECT_EQ(run.status, 0) << run.err;
    }
    s.send(c.last);
    if (c.notice) {
      ASSERT_TRUE(s.waitForText(23, 1, kNotice)) << s.dump();
      EXPECT_EQ(s.foreground(23, 2), 14);
      EXPECT_EQ(s.background(23, 2), 1);
      EXPECT_EQ(s.text(c.row, 7, static_cast<int>(c.shown.size())), c.shown) << s.dump();
      s.send(" ");
    }
    ASSERT_TRUE(s.waitForText(23, 1, "  (ESC)ape = Main Menu")) << s.dump();
    EXPECT_EQ(s.text(c.row, 7, static_cast<int>(c.shown.size())), c.shown) << s.dump();
    EXPECT_EQ(s.file("NAMES.DAT"), c.expected);
  }
}

// Twenty commands at once, sixteen adds and four removes, while the screen
// adds an entry of its own.
TEST(NamesRuns, ManyChangesAtOnceLoseNothing) {
  ScratchDirectory directory;
  Session::Options options = menuStart();
  options.directory = directory.path();
  std::string start;
  for (int n = 1; n <= 6; ++n) start += record("KEPT " + std::to_string(n), "01011950");
  options.files["NAMES.DAT"] = start;
  Session s(options);
  ASSERT_TRUE(atMaintenance(s)) << s.dump();
  s.send("a7\rSCREEN PERSON\r");
  ASSERT_TRUE(s.waitForText(23, 1, " BIRTHDATE? ")) << s.dump();

  constexpr int kAdds = 16;
  constexpr int kRemoves = 4;
  std::vector<DetachedRun> adds(kAdds);
  std::vector<DetachedRun> removes(kRemoves);
  std::vector<std::thread> runs;
  for (int k = 0; k < kAdds; ++k) {
    runs.emplace_back([&, k] {
      adds[k] = names(directory, {"add", "ADDED " + std::to_string(k), "1990-01-01"});
    });
  }
  for (int k = 0; k < kRemoves; ++k) {
    runs.emplace_back([&, k] { removes[k] = names(directory, {"remove", std::to_string(k + 1)}); });
  }
  s.send("01011990\r");
  for (std::thread& run : runs) run.join();
  ASSERT_TRUE(s.waitUntil([&] {
    return s.text(23, 1, 22) == "  (ESC)ape = Main Menu" || s.text(23) == kNotice;
  })) << s.dump();
  const bool noticed = s.text(23) == kNotice;
  s.settle();

  const std::string file = s.file("NAMES.DAT");
  auto entry = [&](int n) { return file.substr(static_cast<size_t>(n - 1) * 128, 128); };
  std::map<int, std::string> taken;  // entry: the name an add reported there
  for (int k = 0; k < kAdds; ++k) {
    const std::string name = "ADDED " + std::to_string(k);
    ASSERT_EQ(adds[k].status, 0) << adds[k].err;
    const int n = std::stoi(adds[k].out);
    EXPECT_TRUE(taken.emplace(n, name).second) << "entry " << n << " taken twice";
    EXPECT_EQ(entry(n), record(name, "01011990")) << n;
  }
  for (int k = 0; k < kRemoves; ++k) {
    const int n = k + 1;
    ASSERT_EQ(removes[k].status, 0) << removes[k].err;
    EXPECT_TRUE(entry(n) == std::string(128, ' ') || taken.count(n) == 1) << n;
  }
  if (noticed) {
    EXPECT_EQ(taken.count(7), 1u) << "the screen kept an entry an add took";
  } else {
    EXPECT_EQ(taken.count(7), 0u);
    EXPECT_EQ(entry(7), record("SCREEN PERSON", "01011990"));
  }
  EXPECT_EQ(file.size() % 128, 0u);
}

}  // namespace
}  // namespace trv::e2e
