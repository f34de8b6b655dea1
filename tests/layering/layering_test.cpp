// The layering rule held against small trees made for each case, then
// against the source tree itself: an include that points up or to a peer,
// a folder the table does not list, and a CMakeLists.txt that changes
// another folder's target are each named by file and line.
#include "tests/layering/layering.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace trv::layering {
namespace {

namespace fs = std::filesystem;

// The second line's indented "line/" ends in a slash but does not start its line, so it must not
// become a folder. left and right share a line, which makes them peers.
constexpr const char* kReadme =
    "# A tree\n\n## Layout\n\nText before the table.\n\n```\n"
    "low/        the bottom layer\n"
    "            described on a second line/ that ends in a slash\n"
    "mid/        above low/\n"
    "left/ right/\n"
    "            two peers\n"
    "top/        above all\n"
    "tests/      the tests\n"
    "```\n";

// A fresh tree with the README above and the files given.
class Tree {
 public:
  explicit Tree(const std::vector<std::pair<std::string, std::string>>& files) {
    // A random name keeps runs that overlap, or leave a tree behind, from mixing their files.
    std::random_device random;
    root_ = fs::temp_directory_path() / ("trivelo-layering-" + std::to_string(random()));
    // The README goes first, so a case that lists its own README.md would replace it.
    write("README.md", kReadme);
    for (const auto& [path, text] : files) write(path, text);
  }
  ~Tree() {
    // With an error_code, remove_all reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& root() const { return root_; }

 private:
  void write(const std::string& path, const std::string& text) {
    // An ofstream does not create folders. For README.md the parent is root_ itself, so the first
    // write also creates the tree.
    fs::create_directories((root_ / path).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // check reads it.
    std::ofstream(root_ / path) << text;
  }
  fs::path root_;
};

std::string readme(const fs::path& root) {
  // A README.md that cannot be opened gives an empty string, not an exception.
  std::ifstream in(root / "README.md");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Layering, TheTableGivesEachLineItsRankAndPeersShareOne) {
  const Layers layers = readLayers(kReadme);
  EXPECT_EQ(layers.folders,
            (std::vector<std::string>{"low", "mid", "left", "right", "top", "tests"}));
  EXPECT_EQ(layers.rank.at("low"), 0);
  // Equal ranks are what forbid left and right to include one another: neither is above the other.
  EXPECT_EQ(layers.rank.at("left"), layers.rank.at("right"));
  EXPECT_LT(layers.rank.at("right"), layers.rank.at("top"));
  EXPECT_TRUE(readLayers("# No layout here\n").folders.empty());
}

TEST(Layering, EachIncludeThatDoesNotPointDownIsNamed) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<Violation> expected;
  };
  const Case cases[] = {
      {"downward and own includes",
       {{"low/a.h", "#include <vector>\n"},
        {"mid/b.cpp", "#include \"mid/b.h\"\n#include \"low/a.h\"\n"},
        {"top/c.cpp", "  #  include \"left/x.h\"\n#include \"right/y.h\"\n"},
        {"tests/t.cpp", "#include \"top/c.h\"\n#include \"tests/support.h\"\n"}},
       {}},
      {"an include that points up",
       {{"mid/b.cpp", "// mid\n#include \"low/a.h\"\n#include \"top/c.h\"\n"}},
       {{"mid/b.cpp", 3, "includes top/, which is not listed above mid/"}}},
      {"a peer's include",
       {{"left/x.cpp", "#include \"right/y.h\"\n"}},
       {{"left/x.cpp", 1, "includes right/, which is not listed above left/"}}},
      {"an include of a folder the table lacks, deep in a folder",
       {{"low/sub/a.cpp", "\n\n#include \"extra/z.h\"\n"}},
       {{"low/sub/a.cpp", 3, "includes extra/, which is not listed above low/"}}},
      {"a folder of sources the table lacks",
       {{"extra/z.h", "#pragma once\n"}, {"docs/picture.png", ""}},
       {{"extra/", 0, "holds sources but is not in the layout table"}}},
      {"what others made is not read",
       {{"top/node_modules/pkg/index.h", "#include \"tests/t.h\"\n"},
        {"build/gen/x.cpp", "#include \"tests/t.h\"\n"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Tree tree(c.files);
    // Whole vectors are compared, so an extra violation or another order fails as well.
    EXPECT_EQ(checkIncludes(tree.root(), readLayers(readme(tree.root()))), c.expected);
  }
}

TEST(Layering, AFolderChangesOnlyTheTargetsItAdds) {
  struct Case {
    const char* what;
    std::string cmake;  // mid/CMakeLists.txt
    std::vector<Violation> expected;
  };
  // trivelo_library counts as adding a target, as add_executable does, and text after # is not
  // read. In set_target_properties the targets end at PROPERTIES, so low is named but X and Y are
  // not.
  const Case cases[] = {
      {"its own targets",
       "trivelo_library(mid b.cpp)\ntarget_link_libraries(mid PUBLIC low)\n"
       "add_executable(tool t.cpp)  # add_dependencies(low tool) in a comment\n"
       "set_target_properties(mid tool PROPERTIES POSITION_INDEPENDENT_CODE ON)\n",
       {}},
      {"another folder's target",
       "trivelo_library(mid b.cpp)\n\nadd_dependencies(top mid)\n"
       "set_target_properties(mid low PROPERTIES X Y)\n",
       {{"mid/CMakeLists.txt", 3,
         "add_dependencies changes top, a target that another folder adds"},
        {"mid/CMakeLists.txt", 4,
         "set_target_properties changes low, a target that another folder adds"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // tests/ changes mid here, yet no case expects a violation for it: tests comes after top, the
    // last product folder passed below.
    const Tree tree({{"mid/CMakeLists.txt", c.cmake},
                     {"tests/CMakeLists.txt", "target_link_libraries(mid PRIVATE x)\n"}});
    EXPECT_EQ(checkTargets(tree.root(), readLayers(readme(tree.root())), "top"), c.expected);
  }
}

// The source tree keeps the rule of its own README.
TEST(Layering, TheSourceTreeKeepsItsLayoutTable) {
  const fs::path root = TRIVELO_SOURCE_DIR;
  const Layers layers = readLayers(readme(root));
  // A fatal check, so that the tree is not held against a table that was not read.
  ASSERT_TRUE(layers.rank.contains("core")) << "README.md has its Layout table";
  ASSERT_TRUE(layers.rank.contains("programs"));
  std::vector<Violation> violations = checkIncludes(root, layers);
  const std::vector<Violation> targets = checkTargets(root, layers, "programs");
  violations.insert(violations.end(), targets.begin(), targets.end());
  // ADD_FAILURE does not end the test, so one run lists all the violations found.
  for (const Violation& v : violations) ADD_FAILURE() << v.file << ":" << v.line << ": " << v.what;
}

}  // namespace
}  // namespace trv::layering
