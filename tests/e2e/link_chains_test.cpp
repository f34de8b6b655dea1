// Chains of symbolic links in the place of every file the programs write
// (the data files, LPT1.PRN and the file of -o), each run by a user who is
// not root: a chain is followed only through that user's own links and
// root's to an ordinary file that exists. Through another user's link, to a
// file that does not exist or round a circle nothing is written or made,
// and the program says so. Run by root, the programs run as another user
// and the other user's links are made; run by a plain user, the cases that
// need them are left out. And -o keeps the mode of a file it replaces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

namespace fs = std::filesystem;

// As root: the user the programs run as, and another one; neither is root.
constexpr uid_t kRunner = 65534;
constexpr uid_t kOtherUser = 65533;

enum class Owner { Runner, Other, Root };

struct Link {
  const char* name;  // "FILE" stands for the file's own name
  const char* target;
  Owner owner;
};

struct Chain {
  const char* what;
  std::vector<Link> links;
  bool followed;
};

// The target is elsewhere/TARGET, which the runner may write.
const Chain kChains[] = {
    {"own, then another user's",
     {{"FILE", "hop", Owner::Runner}, {"hop", "elsewhere/TARGET", Owner::Other}},
     false},
    {"own, own, file",
     {{"FILE", "hop", Owner::Runner}, {"hop", "elsewhere/TARGET", Owner::Runner}},
     true},
    {"own, root's, file",
     {{"FILE", "hop", Owner::Runner}, {"hop", "elsewhere/TARGET", Owner::Root}},
     true},
    {"dangling at the end",
     {{"FILE", "hop", Owner::Runner}, {"hop", "elsewhere/MISSING", Owner::Runner}},
     false},
    {"a loop", {{"FILE", "hop", Owner::Runner}, {"hop", "FILE", Owner::Runner}}, false},
};

bool asRoot() { return ::geteuid() == 0; }

bool possible(const Chain& chain) {
  for (const Link& link : chain.links) {
    if (link.owner != Owner::Runner && !asRoot()) return false;
  }
  return true;
}

// What a run did: whether it reports its work done, and what it said.
struct Outcome {
  bool done = false;
  std::string said;
};

// The run's directory with the chain in the place of the file, the target
// holding `before`; everything but root's link belongs to the runner.
struct ChainedDirectory {
  ScratchDirectory scratch;
  std::optional<uid_t> runner = asRoot() ? std::optional<uid_t>(kRunner) : std::nullopt;

  ChainedDirectory(const Chain& chain, const std::string& file, const std::string& before) {
    const fs::path& dir = scratch.path();
    fs::create_directory(dir / "elsewhere");
    {
      std::ofstream out(dir / "elsewhere" / "TARGET", std::ios::binary);
      out << before;
    }
    for (const Link& link : chain.links) {
      const std::string name = std::string(link.name) == "FILE" ? file : link.name;
      const std::string target = std::string(link.target) == "FILE" ? file : link.target;
      fs::create_symlink(target, dir / name);
      if (!asRoot()) continue;
      const uid_t owner = link.owner == Owner::Other    ? kOtherUser
                          : link.owner == Owner::Runner ? kRunner
                                                        : 0;
      EXPECT_EQ(::lchown((dir / name).c_str(), owner, owner), 0);
    }
    if (!asRoot()) return;
    for (const fs::path& given : {dir, dir / "elsewhere", dir / "elsewhere" / "TARGET"}) {
      EXPECT_EQ(::lchown(given.c_str(), kRunner, kRunner), 0);
    }
  }

  Session::Options options() const {
    Session::Options options;
    options.directory = scratch.path();
    options.user = runner;
    return options;
  }
  std::string target() const {
    std::ifstream in(scratch.path() / "elsewhere" / "TARGET", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::set<std::string> elsewhere() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch.path() / "elsewhere")) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
};

// Runs the action for every chain in the place of the file: a chain that is
// followed reaches the target, any other leaves it and its directory as
// they were, keeps the links, and the run says `refusal`.
void checkChains(const std::string& file, const std::string& before,
                 const std::function<Outcome(Session::Options)>& run, const std::string& refusal) {
  for (const Chain& chain : kChains) {
    if (!possible(chain)) continue;
    SCOPED_TRACE(file + ": " + chain.what);
    const ChainedDirectory dir(chain, file, before);
    const Outcome outcome = run(dir.options());
    EXPECT_EQ(outcome.done, chain.followed) << outcome.said;
    if (chain.followed) {
      EXPECT_NE(dir.target(), before);
      continue;
    }
    EXPECT_EQ(dir.target(), before);
    EXPECT_EQ(dir.elsewhere(), std::set<std::string>{"TARGET"});
    EXPECT_NE(outcome.said.find(refusal), std::string::npos) << outcome.said;
    for (const Link& link : chain.links) {
      const std::string name = std::string(link.name) == "FILE" ? file : link.name;
      EXPECT_TRUE(fs::is_symlink(dir.scratch.path() / name)) << name;
    }
  }
}

Outcome command(Session::Options options, std::vector<std::string> arguments) {
  options.arguments = std::move(arguments);
  const DetachedRun run = runDetached(options);
  return {run.status == 0, run.err};
}

// trvl at its main menu; FORECAST.DAT is made only when it is not the file
// of the test.
std::unique_ptr<Session> atMenu(Session::Options options) {
  if (!fs::exists(fs::symlink_status(options.directory / "FORECAST.DAT"))) {
    options.files = menuStart().files;
  }
  auto s = std::make_unique<Session>(options);
  const auto logo = [&] { return s->text(6, 35, 11) == "Version 4.4"; };
  if (!s->waitUntil([&] { return menuComplete(*s) || logo(); })) {
    ADD_FAILURE() << s->dump();
    return nullptr;
  }
  if (logo()) {
    s->send("q");
    if (!s->waitUntil([&] { return menuComplete(*s); })) {
      ADD_FAILURE() << s->dump();
      return nullptr;
    }
  }
  return s;
}

TEST(LinkChains, NamesDat) {
  checkChains(
      "NAMES.DAT", "",
      [](Session::Options options) {
        return command(options, {"names", "add", "ANN LEE", "1970-01-01"});
      },
      "trvl: NAMES.DAT: ");
}

TEST(LinkChains, TheFileOfDashO) {
  checkChains(
      "chart.txt", "old",
      [](Session::Options options) {
        return command(options,
                       {"chart", "ANN LEE", "1970-01-01", "--days", "2", "-o", "chart.txt"});
      },
      "trvl: file \"chart.txt\": ");
}

// A choice in the printer setup menu, stored at once.
void checkSetting(const char* file, const char* key) {
  checkChains(
      file, "",
      [&](Session::Options options) {
        Outcome outcome;
        std::unique_ptr<Session> s = atMenu(options);
        if (!s) return outcome;
        s->send("p");
        if (!s->waitForText(8, 26, " *** PRINTER SETUP MENU *** ")) return outcome;
        s->send(key);
        s->waitUntil([&] {
          return s->text(20, 15, 48) != std::string(48, ' ') ||
                 fs::file_size(options.directory / "elsewhere" / "TARGET") > 0;
        });
        s->settle();
        outcome.said = s->text(20, 15, 48);
        outcome.done = outcome.said == std::string(48, ' ');
        return outcome;
      },
      std::string(" Not saved: ") + file);
}

TEST(LinkChains, PrntportDat) { checkSetting("PRNTPORT.DAT", "3"); }
TEST(LinkChains, TypestylDat) { checkSetting("TYPESTYL.DAT", "7"); }

// The start of trvl blanks the return flag, and a forecast is handed to
// trvlmod2 in it.
TEST(LinkChains, ForecastDat) {
  checkChains(
      "FORECAST.DAT", "S" + std::string(127, ' '),
      [](Session::Options options) {
        Outcome outcome;
        std::unique_ptr<Session> s = atMenu(options);
        if (!s || !requestForecast(*s)) return outcome;
        s->send("s");
        s->waitUntil(
            [&] { return anyRowHas(*s, "FORECAST.DAT") || anyRowHas(*s, "MENTAL POWERS"); });
        outcome.done = anyRowHas(*s, "MENTAL POWERS");
        for (int row = 1; row <= 25; ++row) outcome.said += s->text(row) + "\n";
        return outcome;
      },
      "FORECAST.DAT: ");
}

// The start token of the comparison, which trvlmod3 takes.
TEST(LinkChains, CompatDat) {
  checkChains(
      "COMPAT.DAT", "x",
      [](Session::Options options) {
        Outcome outcome;
        std::unique_ptr<Session> s = atMenu(options);
        if (!s) return outcome;
        s->send("c");
        s->waitUntil([&] {
          return anyRowHas(*s, "C O M P A R I S O N") || anyRowHas(*s, "for the main menu");
        });
        outcome.done = anyRowHas(*s, "C O M P A R I S O N");
        for (int row = 1; row <= 25; ++row) outcome.said += s->text(row) + "\n";
        return outcome;
      },
      "COMPAT.DAT: ");
}

// The bytes of a finished job, without a print queue.
TEST(LinkChains, Lpt1Prn) {
  checkChains(
      "LPT1.PRN", "old",
      [](Session::Options options) {
        Outcome outcome;
        std::unique_ptr<Session> s = atMenu(options);
        if (!s) return outcome;
        s->send("w");
        if (!s->waitForText(14, 24, "Display to (S)creen or (P)rinter?")) return outcome;
        s->send("p");
        if (!s->waitForText(18, 20, " Press ANY KEY to Print or <ESC> to abort ")) return outcome;
        s->send(" ");
        s->waitUntil([&] { return menuComplete(*s) || anyRowHas(*s, "NOT RESPONDING"); });
        outcome.done = menuComplete(*s);
        outcome.said = s->text(20);
        return outcome;
      },
      "PRINTER IS NOT RESPONDING");
}

// -o keeps what the shell's ">" keeps of a file it replaces: its mode.
TEST(DashO, AFileReplacedKeepsItsMode) {
  ScratchDirectory scratch;
  const fs::path file = scratch.path() / "private.txt";
  {
    std::ofstream out(file);
    out << "old";
  }
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  Session::Options options;
  options.directory = scratch.path();
  if (asRoot()) {
    options.user = kRunner;
    ASSERT_EQ(::lchown(scratch.path().c_str(), kRunner, kRunner), 0);
    ASSERT_EQ(::lchown(file.c_str(), kRunner, kRunner), 0);
  }
  const Outcome outcome =
      command(options, {"chart", "ANN LEE", "1970-01-01", "--days", "2", "-o", "private.txt"});
  EXPECT_TRUE(outcome.done) << outcome.said;
  EXPECT_GT(fs::file_size(file), 3u);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace trv::e2e
