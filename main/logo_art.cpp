// The logo art: '#' is a full block (219), '^' an upper half block (223),
// '_' a lower half block (220).
#include "main/logo_art.h"

namespace trv {

namespace {

constexpr const char* kArt[11] = {
    "                ################ #############_   ##########",
    "                ^^^^^######^^^^^ ######    ^#####    ####   ",
    "                     ######      #############^      ####   ",
    "                     ######      ######  ^####_      ####   ",
    "                     ######      ######     ##### ########## ___",
    "",
    "             #####   ##### ############ #####        _############_",
    "             #####   ##### #####        #####        #####    #####",
    "              #####_#####  #########    #####        #####    #####",
    "               ^#######^   #####        #####        #####    #####",
    "                 ^###^     ############ ############ ^############^",
};

}  // namespace

// The line must be 1 to 11; it is not checked before it becomes the index 0 to 10.
std::string logoLine(int line) {
  std::string text = kArt[line - 1];
  for (char& ch : text) {
    // No replacement is itself one of the three marks, so a character changes at most once.
    if (ch == '#') ch = '\xDB';
    if (ch == '^') ch = '\xDF';
    if (ch == '_') ch = '\xDC';
  }
  return text;
}

}  // namespace trv
