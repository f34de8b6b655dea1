// The block letters of the logo: 11 lines, the first half of the name on
// lines 1-5, the second on lines 7-11.
#pragma once

#include <string>

namespace trv {

// Line 1-11 as code page 437 text.
std::string logoLine(int line);

}  // namespace trv
