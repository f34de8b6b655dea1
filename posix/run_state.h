// Values that belong to one run of the system and reach each next program
// of it. The programs of a run follow each other in one process (each one
// replaces the one before), so such a value is kept in the environment,
// marked with the process id: the next program finds it, and a program of
// any other run (or one started with a value set by hand) does not.
#pragma once

#include <optional>
#include <string>

namespace trv {

void setRunValue(const char* name, const std::string& value);
// The value set in this run, or nothing.
std::optional<std::string> runValue(const char* name);
void clearRunValue(const char* name);

}  // namespace trv
