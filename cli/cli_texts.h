// The texts of the command line: the names of its commands, the help of
// trvl and of each command, the version line, and the words of its
// messages. A message is one line on standard error: "trvl: ", the value
// that is wrong (what it is and its text), and why.
#pragma once

#include <string>
#include <string_view>

namespace trv::cli_texts {

// trvl --help, and COMMAND --help for each command, by the command's path
// ("trvl", "trvl chart", "trvl names add").
std::string helpText(std::string_view command);
// Whether the command (by its path) has a help of its own.
bool hasHelp(std::string_view command);
// trvl --version: the program's name and version.
std::string versionText();

inline constexpr const char* kProgram = "trvl";
inline constexpr const char* kMessageStart = "trvl: ";
// The program of `trvl serve`, started in trvl's place.
inline constexpr const char* kServerProgram = "trvlserve";
inline constexpr const char* kCannotStartServer = "cannot start the server trvlserve: ";
inline constexpr const char* kServerStartedByHand =
    "trvlserve: the server of trvl serve; start it as trvl serve\n";

// The commands.
inline constexpr const char* kChart = "chart";
inline constexpr const char* kForecast = "forecast";
inline constexpr const char* kCompat = "compat";
inline constexpr const char* kCompatDays = "compat --days";
inline constexpr const char* kNext = "next";
inline constexpr const char* kNames = "names";
inline constexpr const char* kHelp = "help";
inline constexpr const char* kAdd = "add";
inline constexpr const char* kRemove = "remove";
inline constexpr const char* kNamesAdd = "names add";
inline constexpr const char* kNamesRemove = "names remove";
inline constexpr const char* kServe = "serve";

// What a message names.
inline constexpr const char* kCommand = "command";
inline constexpr const char* kOption = "option";
inline constexpr const char* kArgument = "argument";
inline constexpr const char* kName = "name";
inline constexpr const char* kBirthdate = "birthdate";
inline constexpr const char* kEntry = "entry";
inline constexpr const char* kFromOption = "--from";
inline constexpr const char* kDateOption = "--date";
inline constexpr const char* kDaysOption = "--days";
inline constexpr const char* kToOption = "--to";
inline constexpr const char* kCountOption = "--count";
inline constexpr const char* kWithinOption = "--within";
inline constexpr const char* kQuestion = "question";
inline constexpr const char* kSpacingOption = "--spacing";
inline constexpr const char* kFormatOption = "-f";
inline constexpr const char* kEntryOption = "--entry";
inline constexpr const char* kOutputOption = "-o";
inline constexpr const char* kMonoOption = "--mono";
inline constexpr const char* kCyclesOption = "--cycles";
inline constexpr const char* kSizeOption = "--size";
inline constexpr const char* kPrinterOption = "--printer";
inline constexpr const char* kListenOption = "--listen";
inline constexpr const char* kSessionsOption = "--sessions";
inline constexpr const char* kCertOption = "--cert";
inline constexpr const char* kKeyOption = "--key";
inline constexpr const char* kFile = "file";
inline constexpr const char* kStandardOutput = "standard output";

// Usage errors.
// "option "--bogus": not an option of trvl chart (see trvl chart --help)"
inline constexpr const char* kNoSuchOption = ": not an option of ";
inline constexpr const char* kNoSuchCommand = ": not a command of ";
inline constexpr const char* kSeeHelp = " (see ";
inline constexpr const char* kHelpOption = " --help)";
inline constexpr const char* kFileMissing = ": give the name of a file";
inline constexpr const char* kPrintsOneDay =
    ": prints the report of one day; give no --days or --to with it";
// "-f "csv": compat writes csv, svg and png over a span; give --days N or
// --to DATE"
inline constexpr const char* kOverASpan =
    ": compat writes csv, svg and png over a span; give --days N or --to DATE";
inline constexpr const char* kNoFileWithPrint =
    ": nothing is written with --print, which sends the job to the print queue";
inline constexpr const char* kPrinterWithoutPrint = ": names the queue of --print; give --print";
inline constexpr const char* kQueueMissing = ": give the name of a print queue";
inline constexpr const char* kValueMissing = ": give its value after it";
inline constexpr const char* kGivenTwice = ": given more than once";
// "option "--cover": does nothing for -f csv (it is for text or pdf)"
inline constexpr const char* kDoesNothingFor = ": does nothing for -f ";
inline constexpr const char* kItIsFor = " (it is for ";
inline constexpr const char* kMonoTakesNoCommand =
    ": starts the interactive program, which takes no command";
inline constexpr const char* kTooManyArguments = ": one argument too many";
inline constexpr const char* kPersonMissing = ": give a person as NAME BIRTHDATE, @N or @NAME";
inline constexpr const char* kPersonsMissing =
    ": give two persons, each as NAME BIRTHDATE, @N or @NAME";
inline constexpr const char* kBirthdateMissing = ": give the birthdate after the name";
inline constexpr const char* kNoName = ": give a name or an entry number after the @";
inline constexpr const char* kNameAndBirthdate = ": give a NAME and a BIRTHDATE";
inline constexpr const char* kEntryNumberMissing = ": give the number of the entry";
inline constexpr const char* kNotADate =
    ": not a date (write YYYY-MM-DD, MM-DD-YYYY, MMDDYYYY, today, tomorrow, yesterday, +N "
    "or -N)";
// ": an 8-digit date is MMDDYYYY (month, day, year); write 01011970 or
// 1970-01-01"
inline constexpr const char* kEightDigitsForm = ": an 8-digit date is MMDDYYYY (month, day, year)";
inline constexpr const char* kWriteItAs = "; write ";
inline constexpr const char* kOutsideTheCalendar = ": falls outside the years 1701 to 4000";
inline constexpr const char* kMonthRange = ": the month must be 1 to 12";
inline constexpr const char* kDayRange = ": the day must be 1 to 31";
inline constexpr const char* kYearRange = ": the year must be 1701 to 4000";
// ": FEBRUARY 1900 has only 28 days"
inline constexpr const char* kMonthHasOnly = " has only ";
inline constexpr const char* kDaysWord = " days";
inline constexpr const char* kDaysRange = ": the number of days must be 1 to 32767";
inline constexpr const char* kDaysOrTo = ": give --days or --to, not both";
inline constexpr const char* kWithinRange = ": the span must be 1 to 32767 days";
inline constexpr const char* kCountRange = ": the number of days must be 1 to 32767";
inline constexpr const char* kQuestions = ": ask for critical, high, low, best or worst";
// ": before the first day, 1995-06-09"
inline constexpr const char* kBeforeFirstDay = ": before the first day, ";
inline constexpr const char* kSpanTooLong = ": more than 32767 days from the first day, ";
inline constexpr const char* kEntryRange = ": entries are numbered 1 to 34";
inline constexpr const char* kSpacings = ": the spacing is single, double or lines";
// ": forecast writes text, json or pdf"
inline constexpr const char* kWrites = " writes ";
inline constexpr const char* kOr = " or ";
inline constexpr const char* kNotUtf8 = ": not UTF-8 text";
// ": not text of the charset ISO-8859-7"
inline constexpr const char* kNotOfTheCharset = ": not text of the charset ";
inline constexpr const char* kControlCharacter = ": holds a control character";
// ": the printer's character set has no "Ł""
inline constexpr const char* kNoSuchCharacter = ": the printer's character set has no ";
// ": longer than 23 characters"
inline constexpr const char* kTooLong = ": longer than ";
inline constexpr const char* kCharactersWord = " characters";
// --cycles: a cycle by its letter or name, joined by commas, or all of them.
inline constexpr const char* kCyclesAll = "all";
inline constexpr const char* kCycleList =
    ": the cycles are P, E, I, intuitive, aesthetic and spiritual, joined by commas, or all";
// --size WIDTHxHEIGHT.
inline constexpr char kSizeBetween = 'x';
inline constexpr const char* kSizeRange =
    ": the size is WIDTHxHEIGHT, 320 to 4000 pixels wide and 240 to 4000 high";
// A chart of several persons.
inline constexpr const char* kSeveralPersons =
    ": several persons are put side by side in csv, json, ics, svg and png, not in ";
inline constexpr size_t kMostChartPersons = 8;
inline constexpr const char* kListenForm =
    ": give ADDRESS:PORT, such as 127.0.0.1:8437 or [::1]:8437";
inline constexpr const char* kPortRange = ": the port must be 0 to 65535";
inline constexpr const char* kSessionsRange = ": the number of sessions must be 1 to 256";
inline constexpr const char* kCertAndKey = ": give both --cert FILE and --key FILE";
inline constexpr const char* kServeTakesNone = ": trvl serve takes no arguments, only options";
inline constexpr const char* kBinaryOnTerminal =
    ": not for a terminal; use -o FILE to write it to a file";

// Told on standard error beside what a command writes.
inline constexpr const char* kNoNames =
    "NAMES.DAT holds no names; add one with trvl names add NAME BIRTHDATE";

// Other failures.
inline constexpr const char* kEmptyEntry = ": empty in NAMES.DAT";
inline constexpr const char* kNoEntryNamed = ": no entry of NAMES.DAT has this name";
// ": several entries of NAMES.DAT have this name: @2 @5"
inline constexpr const char* kSeveralEntriesNamed =
    ": several entries of NAMES.DAT have this name:";
inline constexpr const char* kNamesFull =
    ": all 34 entries of NAMES.DAT are taken; remove one, or give --entry N";
// A note of names add on another person of the name: "name "Ann Lee":
// NAMES.DAT also has this name at @1 @5"
inline constexpr const char* kNamesakes = ": NAMES.DAT also has this name at";
// "the printer is not responding (print queue office is stopped)"
inline constexpr const char* kPrinterNotResponding = "the printer is not responding (";
// "chart.pdf: cannot write: Permission denied"
inline constexpr const char* kCannotWrite = ": cannot write: ";

}  // namespace trv::cli_texts
