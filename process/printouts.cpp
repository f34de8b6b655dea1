// The printouts of a run, kept as a run value: the number told so far, then
// the file names, one a line.
#include "process/printouts.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "posix/run_state.h"
#include "print/printer_texts.h"

namespace trv {

namespace {

constexpr const char* kPrintouts = "TRIVELO_PRINTOUTS";

struct Printouts {
  size_t told = 0;
  std::vector<std::string> files;
};

Printouts load() {
  Printouts p;
  const std::optional<std::string> value = runValue(kPrintouts);
  if (!value) return p;
  // Line by line; an end of line at the end starts no line of its own.
  std::string_view rest = *value;
  for (bool first = true; !rest.empty(); first = false) {
    const size_t end = rest.find('\n');
    const std::string line(rest.substr(0, end));
    if (first) {
      p.told = std::strtoul(line.c_str(), nullptr, 10);
    } else {
      p.files.push_back(line);
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  p.told = std::min(p.told, p.files.size());
  return p;
}

void store(const Printouts& p) {
  std::string value = std::to_string(p.told);
  for (const std::string& file : p.files) value += "\n" + file;
  setRunValue(kPrintouts, value);
}

}  // namespace

void notePrintoutSaved(const std::string& file) {
  Printouts p = load();
  p.files.push_back(file);
  store(p);
}

std::string takeNewPrintout() {
  Printouts p = load();
  if (p.told == p.files.size()) return {};
  p.told = p.files.size();
  store(p);
  return p.files.back();
}

std::vector<std::string> printoutsOfThisRun() { return load().files; }

void listPrintouts(std::FILE* out) {
  const std::vector<std::string> files = printoutsOfThisRun();
  if (files.empty()) return;
  std::fprintf(out, "%s\n", texts::kPrintoutsHeading);
  for (const std::string& file : files)
    std::fprintf(out, "%s%s\n", texts::kPrintoutIndent, file.c_str());
}

}  // namespace trv
