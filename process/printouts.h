// The PDF files that print jobs were saved in during this run, because no
// print queue took them: the menu tells the user of each new one, and the
// run ends by listing them all.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "print/print_side.h"

namespace trv {

void notePrintoutSaved(const std::string& file);
// The newest file not told yet, or empty; afterwards every file counts as
// told.
std::string takeNewPrintout();
std::vector<std::string> printoutsOfThisRun();
// Lists the files of this run on out, if there are any.
void listPrintouts(std::FILE* out);

// The printouts of this run as the system printer notes them.
class RunPrintouts : public SavedPrintouts {
 public:
  void note(const std::string& file) override { notePrintoutSaved(file); }
  std::string takeNew() override { return takeNewPrintout(); }
};

}  // namespace trv
