// The words of trvl serve's pages of forms: titles, labels, buttons and the
// headings of their results.
#pragma once

namespace trv::serve::page_texts {

// Fixed wording that the form pages join into their HTML. Most of it goes in as it stands, so it
// has to be valid HTML already; the choices of the pickers are the exception, being escaped as
// they are written. A title serves both as the page's title and as its main heading.
inline constexpr const char* kChartTitle = "TRIVELO: biorhythm chart";
inline constexpr const char* kForecastTitle = "TRIVELO: daily forecast";
inline constexpr const char* kCompatTitle = "TRIVELO: compatibility";
inline constexpr const char* kNamesTitle = "TRIVELO: names";

inline constexpr const char* kPerson = "Person";
inline constexpr const char* kSecondPerson = "Second person";
inline constexpr const char* kPickLabel = "From NAMES.DAT";
// The label of the picker's empty choice, which sends no entry.
inline constexpr const char* kPickNone = "(typed below)";
inline constexpr const char* kNameLabel = "Name";
inline constexpr const char* kBirthLabel = "Birthdate";
inline constexpr const char* kDateHint = "YYYY-MM-DD, MM-DD-YYYY, MMDDYYYY or today";
inline constexpr const char* kFromLabel = "First day";
inline constexpr const char* kDaysLabel = "Number of days (1 to 32767)";
inline constexpr const char* kSpacingLabel = "Spacing of the printed chart";
// Labels only: the values sent for the spacing are set where the picker is built.
inline constexpr const char* kSingle = "single";
inline constexpr const char* kDouble = "double";
inline constexpr const char* kLines = "double with lines";
inline constexpr const char* kCoverLabel = "Cover sheet on the PDF";
inline constexpr const char* kDateLabel = "Day";
inline constexpr const char* kEntryLabel = "Entry (1 to 34, the first free one when empty)";

inline constexpr const char* kMakeChart = "Make the chart";
inline constexpr const char* kMakeForecast = "Make the forecast";
inline constexpr const char* kCompare = "Compare";
inline constexpr const char* kAdd = "Add the name";
// Also the start of each button's spoken label, followed by the entry, as in "Remove 5".
inline constexpr const char* kRemove = "Remove";

// Also placed in a double-quoted attribute of the SVG, so it may hold no double quote.
inline constexpr const char* kCurves = "The curves";
inline constexpr const char* kDays = "The days";
inline constexpr const char* kDownloads = "The same as";
inline constexpr const char* kForecast = "The forecast";
inline constexpr const char* kComparison = "The comparison";
inline constexpr const char* kEntries = "The entries";
inline constexpr const char* kNewName = "A new name";
inline constexpr const char* kNoNames = "NAMES.DAT holds no names.";
// The refusal follows directly, hence the space at the end.
inline constexpr const char* kError = "Not done: ";
inline constexpr const char* kPcScreen = "PC screen";

}  // namespace trv::serve::page_texts
