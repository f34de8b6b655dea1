// The texts of the printer device, of the printouts it saves and of their
// PDF documents.
#pragma once

namespace trv::texts {

// A job that was not given a title.
inline constexpr const char* kDefaultJobTitle = "TRIVELO";
// After "LPT1.PRN: ": another run kept it locked longer than a job waits.
inline constexpr const char* kPrnInUse =
    "another run is still appending its printout; print again in a moment";
// Standard error at the end of a run that saved printouts, one file a line.
inline constexpr const char* kPrintoutsHeading =
    "Printouts saved as PDF files in this run (there is no print queue):";
inline constexpr const char* kPrintoutIndent = "  ";
// The print side could not be loaded (the file, then the reason).
inline constexpr const char* kNoPrintSide = "printing is not available: ";
// After the module's file: it is of another version than the program.
inline constexpr const char* kOtherPrintModule = ": a print module of another version";
// Failures that say nothing of their own.
inline constexpr const char* kOutOfMemory = "out of memory";
inline constexpr const char* kUnknownFailure = "the printer failed";

// The document information of every PDF printout.
inline constexpr const char* kPdfCreator = "TRIVELO";
inline constexpr const char* kPdfTitle = "LPT1";
// The PDF writer's failures.
inline constexpr const char* kPdfCannotDeflate = "PDF: a page cannot be compressed";
inline constexpr const char* kFontNotEmbeddable = "not a TrueType font that can be embedded";
// The PostScript name of a fallback font whose file names none.
inline constexpr const char* kFallbackFontName = "FallbackMono";

}  // namespace trv::texts
