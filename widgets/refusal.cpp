// The refusal of a program that was not started by trvl.
#include "widgets/refusal.h"

#include "widgets/palette.h"

namespace trv {

namespace {
constexpr const char* kRefusal[] = {"This is not the main program file!",
                                    "Type TR or TRVL to run Trivelo..."};
}

void showRefusal(Console& console) {
  console.use(palette::kPlain);
  console.clearScreen();
  for (const char* line : kRefusal) console.printLine(line);
}

}  // namespace trv
