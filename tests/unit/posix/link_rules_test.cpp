// The link rules on chains of links: the user's own (and root's) links are
// followed to an ordinary file that exists, and nothing else is opened,
// created or written: another user's link at any step, a chain that ends
// nowhere, at a pipe or at a directory, and a circle of links.
#include "posix/link_rules.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/unit/test_support.h"

namespace trv {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// A user that is neither this one nor root.
constexpr uid_t kOtherUser = 65534;

struct Link {
  const char* name;
  const char* target;
  bool ofOtherUser = false;
};

struct Chain {
  const char* what;
  const char* path;  // opened with O_RDWR | O_CREAT
  std::vector<Link> links;
  // Reached when opened: "" when the open is refused.
  const char* reaches;
  LinkRefusal refusal = LinkRefusal::None;
  int error = 0;  // errno of a refusal without a LinkRefusal
};

const Chain kChains[] = {
    {"own link", "FILE", {{"FILE", "real"}}, "real"},
    {"own, own, file", "FILE", {{"FILE", "hop"}, {"hop", "sub/real"}}, "sub/real"},
    {"own link to a link in a linked directory",
     "FILE",
     {{"FILE", "dir/hop"}, {"dir", "sub"}, {"sub/hop", "../real"}},
     "real"},
    {"own link, absolute", "FILE", {{"FILE", "@/real"}}, "real"},
    {"a file in an own linked directory", "dir/real", {{"dir", "."}}, "real"},
    {"a new file in an own linked directory", "dir/new", {{"dir", "sub"}}, "sub/new"},
    {"another user's link", "FILE", {{"FILE", "real", true}}, "", LinkRefusal::OfAnotherUser},
    {"own, then another user's",
     "FILE",
     {{"FILE", "hop"}, {"hop", "real", true}},
     "",
     LinkRefusal::ThroughLinkOfAnotherUser},
    {"another user's linked directory",
     "dir/real",
     {{"dir", ".", true}},
     "",
     LinkRefusal::ThroughLinkOfAnotherUser},
    {"dangling at the end",
     "FILE",
     {{"FILE", "hop"}, {"hop", "missing"}},
     "",
     LinkRefusal::ToNothing},
    {"into a missing directory", "FILE", {{"FILE", "nowhere/x"}}, "", LinkRefusal::ToNothing},
    {"to a pipe", "FILE", {{"FILE", "pipe"}}, "", LinkRefusal::ToNoOrdinaryFile},
    {"to a directory", "FILE", {{"FILE", "sub"}}, "", LinkRefusal::ToNoOrdinaryFile},
    {"a loop", "FILE", {{"FILE", "hop"}, {"hop", "FILE"}}, "", LinkRefusal::None, ELOOP},
};

bool needsOtherUser(const Chain& chain) {
  for (const Link& link : chain.links) {
    if (link.ofOtherUser) return true;
  }
  return false;
}

// The directory holds "real" and "sub/real" (holding "a" and "b"), a pipe
// "pipe", and the chain's links.
void makeChain(const Chain& chain) {
  fs::create_directory("sub");
  writeFile("real", "a");
  writeFile("sub/real", "b");
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  for (const Link& link : chain.links) {
    std::string target = link.target;
    if (target.front() == '@') target = (fs::current_path() / target.substr(2)).string();
    fs::create_symlink(target, link.name);
    if (link.ofOtherUser) {
      ASSERT_EQ(::lchown(link.name, kOtherUser, kOtherUser), 0);
    }
  }
}

size_t fileCount() {
  size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(".")) count += !entry.is_symlink();
  return count;
}

TEST(LinkRules, AChainIsFollowedOnlyThroughTrustedLinksToAnOrdinaryFile) {
  for (const Chain& chain : kChains) {
    SCOPED_TRACE(chain.what);
    if (needsOtherUser(chain) && ::geteuid() != 0) continue;  // only root can make them
    TempDir dir;
    makeChain(chain);
    const size_t files = fileCount();
    GuardedOpen opened = openUnderLinkRules(chain.path, O_RDWR | O_CREAT | O_CLOEXEC);
    const int error = errno;
    EXPECT_EQ(opened.refusal, chain.refusal);
    if (*chain.reaches == '\0') {
      EXPECT_FALSE(opened.fd);
      if (chain.error != 0) {
        EXPECT_EQ(error, chain.error);
      }
      EXPECT_EQ(fileCount(), files) << "nothing is created";
      EXPECT_EQ(readFile("real"), "a");
      EXPECT_EQ(readFile("sub/real"), "b");
      continue;
    }
    ASSERT_TRUE(opened.fd) << std::strerror(error);
    ASSERT_TRUE(writeAll(opened.fd.get(), "written", 0));
    EXPECT_EQ(readFile(chain.reaches), "written");
    for (const Link& link : chain.links) EXPECT_TRUE(fs::is_symlink(link.name)) << link.name;
  }
}

// The place of a file, for a writer that renames a new file into it.
TEST(LinkRules, ThePlaceOfAFileIsTheEndOfItsChain) {
  TempDir dir;
  makeChain({"", "", {{"FILE", "hop"}, {"hop", "sub/real"}, {"NEW", "missing"}}, ""});
  LinkedPlace place = placeUnderLinkRules("FILE");
  ASSERT_TRUE(place.directory);
  EXPECT_EQ(place.name, "real");
  EXPECT_TRUE(place.exists);
  EXPECT_TRUE(place.throughLink);
  struct stat in {};
  struct stat sub {};
  ASSERT_EQ(::fstatat(place.directory.get(), "", &in, AT_EMPTY_PATH), 0);
  ASSERT_EQ(::stat("sub", &sub), 0);
  EXPECT_EQ(in.st_ino, sub.st_ino);

  place = placeUnderLinkRules("sub/other");
  ASSERT_TRUE(place.directory);
  EXPECT_EQ(place.name, "other");
  EXPECT_FALSE(place.exists);
  EXPECT_EQ(placeUnderLinkRules("NEW").refusal, LinkRefusal::ToNothing);
  EXPECT_FALSE(placeUnderLinkRules("NEW").directory);
  errno = 0;
  EXPECT_FALSE(placeUnderLinkRules("missing/other").directory);
  EXPECT_EQ(errno, ENOENT);
}

// A descriptor's link under /proc names a pipe by a text that is no path
// (as /dev/stdout does when the output goes to a pipe): told as a link to
// something that is not an ordinary file, not as one to a missing file.
TEST(LinkRules, ALinkToAnUnnamedPipeIsToNoOrdinaryFile) {
  TempDir dir;
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string descriptor = "/proc/self/fd/" + std::to_string(ends[1]);
  fs::create_symlink(descriptor, "OUT");
  EXPECT_EQ(placeUnderLinkRules(descriptor).refusal, LinkRefusal::ToNoOrdinaryFile);
  EXPECT_EQ(placeUnderLinkRules("OUT").refusal, LinkRefusal::ToNoOrdinaryFile);
  ::close(ends[0]);
  ::close(ends[1]);
}

// A pipe or a device named without a link is opened as it is, for the
// readers and writers that decide what to do with it.
TEST(LinkRules, APipeNamedDirectlyIsOpened) {
  TempDir dir;
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  const GuardedOpen opened = openUnderLinkRules("pipe", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  EXPECT_TRUE(opened.fd);
  EXPECT_EQ(opened.refusal, LinkRefusal::None);
}

}  // namespace
}  // namespace trv
