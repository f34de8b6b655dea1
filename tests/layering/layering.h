// The layering rule of the source tree, as README.md's Layout table states
// it: each folder of the table uses only the folders listed above it, and
// folders that share a line use none of each other; a folder's
// CMakeLists.txt changes only the targets it adds itself. The checks read the
// tree as it stands and name each place that breaks the rule.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace trv::layering {

// The folders of the table, by their rank: a lower rank is listed above.
struct Layers {
  std::map<std::string, int> rank;
  // The folders in the order listed.
  std::vector<std::string> folders;
};

// The table of the README's "## Layout" section: the first code block
// after that heading, where each line that starts with folder names (each
// ending in '/') begins a layer. Empty when there is no such table.
Layers readLayers(const std::string& readme);

// A place that breaks the rule: the file (relative to the root), its line
// (0 for the file as a whole) and what is wrong.
struct Violation {
  std::string file;
  int line = 0;
  std::string what;
  bool operator==(const Violation&) const = default;
};

// Every `#include "folder/..."` in the folders of the table that names a
// folder not above its own, and every folder holding sources that the
// table does not list.
std::vector<Violation> checkIncludes(const std::filesystem::path& root, const Layers& layers);

// Every command in the CMakeLists.txt of a folder listed before the last
// product folder (product, the folder name given) that changes a target
// the file does not add.
std::vector<Violation> checkTargets(const std::filesystem::path& root, const Layers& layers,
                                    const std::string& lastProductFolder);

}  // namespace trv::layering
