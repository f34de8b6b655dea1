// The refusal of a program that was not started by trvl.
#include "widgets/refusal.h"

namespace trv {

namespace {
constexpr const char* kRefusal[] = {"This is not the main program file!",
                                    "Type TR or TRVL to run Trivelo..."};
}

void showRefusal(Console& console) {
  console.setColour(7, 0);
  console.clearScreen();
  for (const char* line : kRefusal) console.printLine(line);
}

}  // namespace trv
