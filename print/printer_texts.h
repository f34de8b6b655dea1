// The texts of the printer device and of the printouts it saves.
#pragma once

namespace trv::texts {

// A job that was not given a title.
inline constexpr const char* kDefaultJobTitle = "TRIVELO";
// A symbolic link in the place of LPT1.JOB or LPT1.PRN that is not
// followed, after "<file>: ".
inline constexpr const char* kLinkOfAnotherUser =
    "is a link that belongs to another user, and is not printed to";
inline constexpr const char* kLinkToNothing =
    "is a link to a file that does not exist, which is not created";
// Standard error at the end of a run that saved printouts, one file a line.
inline constexpr const char* kPrintoutsHeading =
    "Printouts saved as PDF files in this run (there is no print queue):";
inline constexpr const char* kPrintoutIndent = "  ";
// The print side could not be loaded (the file, then the reason).
inline constexpr const char* kNoPrintSide = "printing is not available: ";

}  // namespace trv::texts
