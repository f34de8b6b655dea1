// Where the files of the system stand: the other programs and the modules
// are found beside the running executable, or in their installed places
// relative to it (never through PATH), so that the build tree and an
// installed tree under any prefix both work.
#pragma once

#include <string>

namespace trv {

// The directory of the running executable, with a trailing slash; empty
// when it cannot be read.
std::string executableDirectory();

// The first file of that name in the places of the system that allows the
// access(2) mode; empty with errno set when there is none (the reason of a
// file that is there but cannot be used wins over a missing one).
std::string findSystemFile(const std::string& name, int mode);

}  // namespace trv
