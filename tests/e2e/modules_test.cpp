// The modules beside the programs export their entries and nothing else:
// none of the C++ inside them, nor of the libraries linked into them, can
// stand in for a symbol of the program that loads them.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

// The names of the symbols the shared object defines for others.
std::set<std::string> exportedSymbols(const std::string& file) {
  std::string listing;
  if (FILE* nm = popen(("nm -D --defined-only '" + file + "' 2>&1").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, nm)) > 0) listing.append(buffer, n);
    pclose(nm);
  }
  std::set<std::string> names;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) names.insert(line.substr(line.rfind(' ') + 1));
  return names;
}

TEST(Modules, EachExportsOnlyItsEntries) {
  const std::pair<const char*, std::set<std::string>> modules[] = {
      {"trivelo-print.so", {"trvlPrintModule"}},
      {"trivelo-queue.so", {"trvlQueueModule"}},
      {"trivelo-pictures.so", {"trvlDrawPng"}},
  };
  for (const auto& [module, entries] : modules) {
    SCOPED_TRACE(module);
    EXPECT_EQ(exportedSymbols(programPath(module).string()), entries);
  }
}

}  // namespace
}  // namespace trv::e2e
