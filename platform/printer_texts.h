// The texts of the printer device and of the printouts it saves.
#pragma once

namespace trv::texts {

// A job that was not given a title.
inline constexpr const char* kDefaultJobTitle = "TRIVELO";
// Standard error at the end of a run that saved printouts, one file a line.
inline constexpr const char* kPrintoutsHeading =
    "Printouts saved as PDF files in this run (there is no print queue):";
inline constexpr const char* kPrintoutIndent = "  ";
// The print side could not be loaded (the file, then the reason).
inline constexpr const char* kNoPrintSide = "printing is not available: ";

}  // namespace trv::texts
