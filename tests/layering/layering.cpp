// The layering checks: the README's table read into ranks, the includes of
// every source file held against them, and the targets each folder's
// CMakeLists.txt touches against those it adds.
#include "tests/layering/layering.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace trv::layering {

namespace fs = std::filesystem;

namespace {

// Read as binary, so line ends arrive unchanged. A file that cannot be opened gives an empty text,
// not an error.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool isSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp" || extension == ".hpp" || extension == ".cc";
}

// Folders that hold what others made (installed packages) or what a build
// made, never sources of the tree.
bool isForeign(const fs::path& folder) {
  const std::string name = folder.filename().string();
  return name == "node_modules" || name.starts_with("build") || name.starts_with(".");
}

// The source files under folder, skipping foreign folders, in a fixed order.
std::vector<fs::path> sourcesUnder(const fs::path& folder) {
  // The error code keeps a folder that cannot be opened from throwing; the walk is then over at
  // once and the list empty. Sorting at the end is needed because directory order is unspecified.
  std::vector<fs::path> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_directory() && isForeign(it->path())) {
      // Stops the walk from going down into this folder, while its neighbours are still visited.
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && isSource(it->path())) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string inTree(const fs::path& path, const fs::path& root) {
  return path.lexically_relative(root).generic_string();
}

// The text with CMake's comments blanked, line ends kept.
std::string withoutComments(const std::string& text) {
  // Comments are overwritten with blanks, not removed, so every offset and line count in the
  // result still fits the file. A # between quotes is kept as text.
  std::string out = text;
  bool quoted = false;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '"') quoted = !quoted;
    if (out[i] == '#' && !quoted) {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    }
  }
  return out;
}

struct Command {
  std::string name;
  std::vector<std::string> arguments;
  int line = 0;
};

// The commands of a CMake file with their arguments split at blanks.
std::vector<Command> commandsOf(const std::string& text) {
  std::vector<Command> commands;
  const std::string code = withoutComments(text);
  // Matches any word before an opening parenthesis, including one nested in arguments, such as NOT
  // in if(NOT (A)). Such entries do no harm, because the callers pick commands by name.
  static const std::regex start(R"(\b([A-Za-z_][A-Za-z0-9_]*)\s*\()");
  for (auto it = std::sregex_iterator(code.begin(), code.end(), start);
       it != std::sregex_iterator(); ++it) {
    const size_t open = static_cast<size_t>(it->position(0) + it->length(0));
    int depth = 1;
    size_t close = open;
    // Leaves close one past the matching parenthesis, hence the - 1 below. For "f(a b)" open is 2
    // and close 6, and the 3 characters from 2 are "a b".
    for (; close < code.size() && depth > 0; ++close) {
      if (code[close] == '(') ++depth;
      if (code[close] == ')') --depth;
    }
    Command command{(*it)[1].str(), {}, 0};
    command.line =
        1 + static_cast<int>(std::count(code.begin(), code.begin() + it->position(0), '\n'));
    std::istringstream words(code.substr(open, close - open - 1));
    for (std::string word; words >> word;) command.arguments.push_back(word);
    commands.push_back(std::move(command));
  }
  return commands;
}

// The targets a command changes.
std::vector<std::string> targetsChanged(const Command& command) {
  // Commands that name their one target first. Names are compared exactly, so only this lower-case
  // spelling is recognised.
  static const std::set<std::string> firstArgument = {
      "target_link_libraries",   "target_include_directories", "target_compile_definitions",
      "target_compile_options",  "target_link_options",        "target_sources",
      "target_compile_features", "add_dependencies",           "trivelo_program",
      "trivelo_warnings"};
  const std::vector<std::string>& args = command.arguments;
  if (args.empty()) return {};
  if (firstArgument.contains(command.name)) return {args.front()};
  if (command.name == "set_target_properties") {
    // Everything before the keyword is a target: "a b PROPERTIES X 1" gives a and b.
    const auto end = std::find(args.begin(), args.end(), "PROPERTIES");
    return {args.begin(), end};
  }
  if (command.name == "set_property" && args.front() == "TARGET") {
    std::vector<std::string> targets;
    // Starts after the word TARGET and ends at the first keyword, so "TARGET a b APPEND PROPERTY
    // X" gives a and b.
    for (size_t i = 1; i < args.size() && args[i] != "PROPERTY" && args[i] != "APPEND" &&
                       args[i] != "APPEND_STRING";
         ++i) {
      targets.push_back(args[i]);
    }
    return targets;
  }
  return {};
}

// trivelo_program is not listed here but among the commands that change a target, so its target
// must be added in the same file by one of these.
bool addsTarget(const std::string& command) {
  return command == "add_library" || command == "add_executable" ||
         command == "add_custom_target" || command == "trivelo_library" ||
         command == "trivelo_module";
}

}  // namespace

// Lower ranks stand higher in the table. If the heading or either fence of the code block is not
// found, the result is empty.
Layers readLayers(const std::string& readme) {
  Layers layers;
  const size_t heading = readme.find("\n## Layout\n");
  if (heading == std::string::npos) return layers;
  const size_t open = readme.find("\n```", heading);
  if (open == std::string::npos) return layers;
  // The end of the opening fence's line, so a language name after the backticks is not read as
  // part of the table.
  const size_t first = readme.find('\n', open + 1);
  const size_t close = readme.find("\n```", first);
  if (first == std::string::npos || close == std::string::npos) return layers;
  std::istringstream lines(readme.substr(first + 1, close - first - 1));
  int rank = 0;
  for (std::string line; std::getline(lines, line);) {
    // Lines that start with a blank continue the description above and name no folder.
    if (line.empty() || line.front() == ' ') continue;
    std::istringstream words(line);
    bool any = false;
    // Takes leading words while they end in a slash: "a/ b/ some words" gives a and b the same
    // rank and stops at "some". The rank rises only after a line that named a folder.
    for (std::string word; words >> word && word.size() > 1 && word.back() == '/';) {
      const std::string folder = word.substr(0, word.size() - 1);
      layers.rank[folder] = rank;
      layers.folders.push_back(folder);
      any = true;
    }
    if (any) ++rank;
  }
  return layers;
}

std::vector<Violation> checkIncludes(const fs::path& root, const Layers& layers) {
  std::vector<Violation> violations;
  std::vector<fs::path> topFolders;
  for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
    if (entry.is_directory() && !isForeign(entry.path())) topFolders.push_back(entry.path());
  }
  std::sort(topFolders.begin(), topFolders.end());
  // Captures the first folder of a quoted path, core for "core/cp437.h". Includes in angle
  // brackets or without a folder do not match and are not checked.
  static const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
  for (const fs::path& folder : topFolders) {
    const std::string name = folder.filename().string();
    const std::vector<fs::path> files = sourcesUnder(folder);
    const auto own = layers.rank.find(name);
    if (own == layers.rank.end()) {
      if (!files.empty()) {
        violations.push_back({name + "/", 0, "holds sources but is not in the layout table"});
      }
      continue;
    }
    for (const fs::path& file : files) {
      std::ifstream in(file);
      int number = 0;
      for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        const std::string target = match[1].str();
        if (target == name) continue;
        const auto used = layers.rank.find(target);
        // Only a strictly lower rank is allowed: from rank 2 a folder may include rank 1, but not
        // another folder of rank 2. A target missing from the table is reported too.
        if (used != layers.rank.end() && used->second < own->second) continue;
        violations.push_back({inTree(file, root), number,
                              "includes " + target + "/, which is not listed above " + name + "/"});
      }
    }
  }
  return violations;
}

std::vector<Violation> checkTargets(const fs::path& root, const Layers& layers,
                                    const std::string& lastProductFolder) {
  std::vector<Violation> violations;
  const auto last = layers.rank.find(lastProductFolder);
  if (last == layers.rank.end()) return violations;
  for (const std::string& folder : layers.folders) {
    // Folders ranked below the last product folder are exempt; those sharing its rank are still
    // checked. If that folder is not in the table, nothing is checked at all.
    if (layers.rank.at(folder) > last->second) continue;
    const fs::path file = root / folder / "CMakeLists.txt";
    if (!fs::is_regular_file(file)) continue;
    const std::vector<Command> commands = commandsOf(readText(file));
    // All added targets are gathered before any change is judged, so the order of commands within
    // the file does not matter. Names are compared as written, with variables unexpanded.
    std::set<std::string> added;
    for (const Command& command : commands) {
      if (addsTarget(command.name) && !command.arguments.empty()) {
        added.insert(command.arguments.front());
      }
    }
    for (const Command& command : commands) {
      for (const std::string& target : targetsChanged(command)) {
        if (added.contains(target)) continue;
        violations.push_back(
            {inTree(file, root), command.line,
             command.name + " changes " + target + ", a target that another folder adds"});
      }
    }
  }
  return violations;
}

}  // namespace trv::layering
