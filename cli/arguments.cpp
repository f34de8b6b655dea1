// Reading the command line: the commands and options as the argument reader
// knows them, then each value checked and turned into the command's own.
#include "cli/arguments.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>

#include "cli/argument_reader.h"
#include "cli/cli_texts.h"
#include "cli/dates.h"
#include "cli/encoding.h"
#include "cli/errors.h"
#include "formats/curves.h"
#include "records/names_file.h"

namespace trv {

namespace {

namespace texts = cli_texts;

struct FormatName {
  Format format;
  const char* name;
};
// Each Format needs a row here, its name in lower case because sameLetters lowers only the typed
// side. A format without a row would have the name "" from formatName, and an empty --format would
// then match it. The order of the rows is the order in which refuseUnfitOptions lists formats.
constexpr FormatName kFormatNames[] = {
    {Format::Text, "text"}, {Format::Pdf, "pdf"}, {Format::Csv, "csv"}, {Format::Json, "json"},
    {Format::Ics, "ics"},   {Format::Svg, "svg"}, {Format::Png, "png"}};

// An option's value as it was typed, and whether it was given at all
// (given without a value, it is empty and refused as a bad value).
struct TypedValue {
  std::string text;
  // The options belong to the command tree. Several commands can share one value ("--days" of
  // chart and of compat), so given() asks whether it was given in any of them.
  std::vector<const ArgumentOption*> options;  // one for each command that has it
  bool given() const {
    return std::any_of(options.begin(), options.end(),
                       [](const ArgumentOption* option) { return option->count() > 0; });
  }
};

// The values as they were typed; each command reads those it has.
struct Typed {
  // The positional words of whichever command was read: each command's list is bound to this one
  // vector.
  std::vector<std::string> arguments;
  TypedValue from;
  TypedValue date;
  TypedValue days;
  TypedValue to;
  TypedValue spacing;
  TypedValue format;
  TypedValue file;
  TypedValue entry;
  TypedValue cycles;
  TypedValue size;
  TypedValue count;
  TypedValue within;
  TypedValue listen;
  TypedValue sessions;
  TypedValue cert;
  TypedValue key;
  bool cover = false;
  bool print = false;
  TypedValue printer;
};

// "text, pdf or json".
template <typename Formats>
std::string formatList(const Formats& formats) {
  std::string list;
  size_t k = 0;
  for (Format format : formats) {
    // With three formats, k = 1 puts ", " before the second and k = 2 puts kOr before the last; a
    // single format gets neither.
    if (k > 0) list += k + 1 == formats.size() ? texts::kOr : ", ";
    list += formatName(format);
    ++k;
  }
  return list;
}

// The same text but for the case of its ASCII letters.
bool sameLetters(std::string_view typed, std::string_view name) {
  // The sizes are compared first because std::equal is given no end for name and would read past
  // it. Only typed is lowered, so name has to be in lower case already: "PDF" matches "pdf", but
  // nothing matches a name "PDF". The cast is needed since tolower is undefined for a negative
  // char.
  return typed.size() == name.size() &&
         std::equal(typed.begin(), typed.end(), name.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// The first of the formats when none is given.
Format formatOf(std::string_view command, const TypedValue& typed,
                std::initializer_list<Format> formats) {
  // Only an option that was not given takes the default. One given with an empty value matches no
  // name below and is refused.
  if (!typed.given()) return *formats.begin();
  for (Format format : formats) {
    if (sameLetters(typed.text, formatName(format))) return format;
  }
  throw UsageError(named(texts::kFormatOption, typed.text) + ": " + std::string(command) +
                   texts::kWrites + formatList(formats));
}

// A set of formats as one bit each, at the format's enum value, so that "is this format in the
// set" is a single &. It is constexpr for the tables below.
constexpr unsigned formatBits(std::initializer_list<Format> formats) {
  unsigned bits = 0;
  for (Format format : formats) bits |= 1u << static_cast<unsigned>(format);
  return bits;
}

// A whole number of digits alone, or nothing.
std::optional<int> wholeNumber(const std::string& text) {
  // Nine digits at most keep the sum within an int: 999999999 fits, while ten digits might not.
  // Length is counted with leading zeros, so "007" is 7 but "0000000007" is refused.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // "405" goes 4, 40, 405. A sign or a space has already ended the reading with nothing.
    n = n * 10 + (c - '0');
  }
  return n;
}

// The formats an option does something for, where it does not for every
// format of its command; given with any other, it is refused.
struct OptionFit {
  std::string_view command;  // the command's path: "trvl chart"
  std::string_view option;   // its long name
  unsigned formats;          // formatBits
};
// refuseUnfitOptions looks rows up by the command's path and the option's long name. A row that
// matches neither is passed over in silence, so renaming a command or an option means changing its
// rows too. An option without a row fits every format its command writes.
constexpr OptionFit kOptionFits[] = {
    {"trvl chart", "--spacing", formatBits({Format::Text, Format::Pdf})},
    {"trvl chart", "--cover", formatBits({Format::Text, Format::Pdf})},
    {"trvl chart", "--cycles", formatBits({Format::Csv, Format::Json, Format::Svg, Format::Png})},
    {"trvl chart", "--size", formatBits({Format::Svg, Format::Png})},
    // The printed job, as text and pdf give it.
    {"trvl chart", "--print", formatBits({Format::Text, Format::Pdf})},
    {"trvl forecast", "--print", formatBits({Format::Text, Format::Pdf})},
    {"trvl compat", "--print", formatBits({Format::Text, Format::Pdf})},
    {"trvl compat", "--size", formatBits({Format::Svg, Format::Png})},
};

// The formats of the chart that put several persons side by side.
constexpr unsigned kSideBySide =
    formatBits({Format::Csv, Format::Json, Format::Ics, Format::Svg, Format::Png});

// A cycle by its letter or name, in any case.
std::optional<TrendCycle> cycleNamed(std::string_view text) {
  for (size_t c = 0; c < kTrendCycles.size(); ++c) {
    const std::string_view name = kTrendCycles[c].name;
    // Only the first kCycles.size() entries have a letter, and the index is tested before kCycles
    // is read. Both tables and the TrendCycle enum must keep the same order, since one index
    // serves all three. The typed letter is raised, so "p" finds a cycle whose letter is 'P'.
    const bool letter = c < kCycles.size() && text.size() == 1 &&
                        std::toupper(static_cast<unsigned char>(text[0])) == kCycles[c].letter;
    if (letter || sameLetters(text, name)) return static_cast<TrendCycle>(c);
  }
  return std::nullopt;
}

// "P,E,intuitive": the cycles in the order given, each once; "all": the six.
std::vector<TrendCycle> cyclesOf(const TypedValue& typed, std::vector<TrendCycle> cycles) {
  if (!typed.given()) return cycles;
  // Until here cycles holds the caller's default; a given list replaces it and does not add to it.
  cycles.clear();
  if (sameLetters(typed.text, texts::kCyclesAll)) {
    for (size_t c = 0; c < kTrendCycles.size(); ++c) cycles.push_back(static_cast<TrendCycle>(c));
    return cycles;
  }
  std::string_view rest = typed.text;
  // For "P,E,P" the pieces are "P", "E" and "P"; the second "P" is already in the list and is
  // skipped. On the last piece comma is npos, so substr takes all that is left and the loop ends.
  // "P," leaves an empty last piece, which names no cycle and is refused.
  for (;;) {
    const size_t comma = rest.find(',');
    const std::optional<TrendCycle> cycle = cycleNamed(rest.substr(0, comma));
    if (!cycle) throw UsageError(named(texts::kCyclesOption, typed.text) + texts::kCycleList);
    if (std::find(cycles.begin(), cycles.end(), *cycle) == cycles.end()) cycles.push_back(*cycle);
    if (comma == std::string_view::npos) return cycles;
    rest.remove_prefix(comma + 1);
  }
}

// "800x400".
CurveSize sizeOf(const TypedValue& typed) {
  // Not given, the size keeps the defaults of CurveSize.
  if (!typed.given()) return {};
  // For "800x400" between is 3, giving "800" and "400". Without a separator the whole text is read
  // as the width, and the missing height refuses it. Only the first separator splits, so
  // "800x400x2" fails on the height "400x2".
  const size_t between = typed.text.find(texts::kSizeBetween);
  const std::optional<int> width = wholeNumber(typed.text.substr(0, between));
  const std::optional<int> height =
      between == std::string::npos ? std::nullopt : wholeNumber(typed.text.substr(between + 1));
  // The tests for a missing number come first, as the comparisons after them read the values.
  // Width and height have their own least but share one most.
  if (!width || !height || *width < kLeastCurvesWidth || *width > kMostCurvesSide ||
      *height < kLeastCurvesHeight || *height > kMostCurvesSide) {
    throw UsageError(named(texts::kSizeOption, typed.text) + texts::kSizeRange);
  }
  return {*width, *height};
}

// Both ends are allowed. The range text is only what the refusal says, so a caller that changes
// least or most must change its text as well.
int numberIn(std::string_view what, const std::string& text, int least, int most,
             const char* range) {
  const std::optional<int> n = wholeNumber(text);
  if (!n || *n < least || *n > most) throw UsageError(named(what, text) + range);
  return *n;
}

// Unlike the formats and cycles, these words must be typed in lower case: "Double" is refused.
Spacing spacingOf(const TypedValue& typed) {
  if (!typed.given() || typed.text == "single") return Spacing::Single;
  if (typed.text == "double") return Spacing::Double;
  if (typed.text == "lines") return Spacing::DoubleWithLines;
  throw UsageError(named(texts::kSpacingOption, typed.text) + texts::kSpacings);
}

// Today when no date is given.
Date dateOf(std::string_view what, const TypedValue& typed, const Date& today) {
  return typed.given() ? parseDateArgument(what, typed.text, today) : today;
}

Output outputOf(std::string_view command, const Typed& typed,
                std::initializer_list<Format> formats) {
  // The Output gets only the text of the file, where an empty one looks the same as no --output at
  // all. So an empty value has to be refused here, while given() can still tell the two apart.
  if (typed.file.given() && typed.file.text.empty()) {
    throw UsageError(named(texts::kOutputOption, "") + texts::kFileMissing);
  }
  if (typed.print && typed.file.given()) {
    throw UsageError(named(texts::kOutputOption, typed.file.text) + texts::kNoFileWithPrint);
  }
  // --printer only chooses where a printed job goes, so without --print it is refused and not
  // ignored. Commands that have neither option pass these checks, as nothing was given.
  if (typed.printer.given() && !typed.print) {
    throw UsageError(named(texts::kOption, texts::kPrinterOption) + texts::kPrinterWithoutPrint);
  }
  if (typed.printer.given() && typed.printer.text.empty()) {
    throw UsageError(named(texts::kPrinterOption, "") + texts::kQueueMissing);
  }
  return {formatOf(command, typed.format, formats), typed.file.text, typed.print,
          typed.printer.text};
}

// The number of days of a span from its first day: --days, or --to its
// last day; the default when neither is given.
int spanDays(const Typed& typed, const Date& first, const Date& today, int byDefault) {
  if (typed.to.given()) {
    // Each of the two fixes the length by itself, and together they could disagree.
    if (typed.days.given())
      throw UsageError(named(texts::kToOption, typed.to.text) + texts::kDaysOrTo);
    const Date last = parseDateArgument(texts::kToOption, typed.to.text, today);
    // Both ends count: from the 1st to the 10th of a month is 9 + 1 = 10 days. The first day
    // itself gives 1 and the day before it 0, so anything under 1 is a last day before the first.
    const int32_t days = dayNumber(last) - dayNumber(first) + 1;
    if (days < 1) {
      throw UsageError(named(texts::kToOption, typed.to.text) + texts::kBeforeFirstDay +
                       isoDate(first));
    }
    // The same limit that --days has below, so a span is no longer for being given by its last
    // day.
    if (days > kMostChartDays) {
      throw UsageError(named(texts::kToOption, typed.to.text) + texts::kSpanTooLong +
                       isoDate(first));
    }
    return days;
  }
  if (!typed.days.given()) return byDefault;
  return numberIn(texts::kDaysOption, typed.days.text, 1, kMostChartDays, texts::kDaysRange);
}

ChartCommand chartCommand(const Typed& typed, const Date& today) {
  ChartCommand chart;
  chart.persons =
      somePersonArguments(texts::kChart, typed.arguments, texts::kMostChartPersons, today);
  // The first day is read before the span, because --to is counted from it.
  chart.from = dateOf(texts::kFromOption, typed.from, today);
  // The default length is the one ChartCommand starts with, passed in and handed back when neither
  // --days nor --to is given.
  chart.days = spanDays(typed, chart.from, today, chart.days);
  chart.spacing = spacingOf(typed.spacing);
  chart.cover = typed.cover;
  chart.output = outputOf(texts::kChart, typed,
                          {Format::Text, Format::Pdf, Format::Csv, Format::Json, Format::Ics,
                           Format::Svg, Format::Png});
  // This has to follow outputOf, which settles the format, the default included: several persons
  // without --format means text, which is not in kSideBySide. Persons are counted, not words,
  // since one person can take two words; the refusal quotes the last word typed.
  if (chart.persons.size() > 1 && (kSideBySide & formatBits({chart.output.format})) == 0) {
    throw UsageError(named(texts::kArgument, typed.arguments.back()) + texts::kSeveralPersons +
                     formatName(chart.output.format));
  }
  chart.cycles = cyclesOf(typed.cycles, chart.cycles);
  chart.size = sizeOf(typed.size);
  return chart;
}

ForecastCommand forecastCommand(const Typed& typed, const Date& today) {
  ForecastCommand forecast;
  // The index relies on personArguments giving back the one person asked for.
  forecast.person = personArguments(texts::kForecast, typed.arguments, 1, today)[0];
  forecast.date = dateOf(texts::kDateOption, typed.date, today);
  forecast.output = outputOf(texts::kForecast, typed, {Format::Text, Format::Json, Format::Pdf});
  return forecast;
}

CompatCommand compatCommand(const Typed& typed, const Date& today) {
  CompatCommand compat;
  const std::vector<PersonArgument> persons =
      personArguments(texts::kCompat, typed.arguments, 2, today);
  compat.first = persons[0];
  compat.second = persons[1];
  compat.date = dateOf(texts::kDateOption, typed.date, today);
  // Either option turns the comparison of one day into one over a span, which writes other formats
  // and is not printed. Without them compat.days keeps its own default.
  if (typed.days.given() || typed.to.given()) {
    // The default of 0 is never used, as one of the two options is given here.
    compat.days = spanDays(typed, compat.date, today, 0);
    if (typed.print) {
      throw UsageError(named(texts::kOption, "--print") + texts::kPrintsOneDay);
    }
    compat.output = outputOf(texts::kCompatDays, typed,
                             {Format::Text, Format::Csv, Format::Json, Format::Svg, Format::Png});
  } else {
    // formatOf would refuse these three as well, but only with the list of formats for one day.
    // Catching them first lets the refusal speak of the span they need.
    for (Format spanOnly : {Format::Csv, Format::Svg, Format::Png}) {
      if (typed.format.given() && sameLetters(typed.format.text, formatName(spanOnly))) {
        throw UsageError(named(texts::kFormatOption, typed.format.text) + texts::kOverASpan);
      }
    }
    compat.output = outputOf(texts::kCompat, typed, {Format::Text, Format::Json, Format::Pdf});
  }
  // Read for every format, so a malformed size is refused even with text; a well-formed one is
  // left to refuseUnfitOptions.
  compat.size = sizeOf(typed.size);
  return compat;
}

// The question of trvl next, when the last argument is one: after @N or
// @NAME, or after NAME BIRTHDATE.
std::optional<NextQuestion> questionOf(std::vector<std::string>& arguments) {
  // Three words are NAME BIRTHDATE QUESTION. Two words hold a question only if the first starts
  // with '@'; otherwise they are a name and its birthdate, and nothing is removed.
  const bool afterPerson =
      arguments.size() == 3 ||
      (arguments.size() == 2 && !arguments[0].empty() && arguments[0][0] == '@');
  if (!afterPerson) return std::nullopt;
  // A copy, because the word is still needed for the lookup and the refusal after pop_back
  // destroys the original.
  const std::string word = arguments.back();
  arguments.pop_back();
  for (size_t q = 0; q < kNextQuestions.size(); ++q) {
    // The place in kNextQuestions becomes the enum's value, so the two must keep the same order.
    if (sameLetters(word, kNextQuestions[q])) return static_cast<NextQuestion>(q);
  }
  throw UsageError(named(texts::kQuestion, word) + texts::kQuestions);
}

NextCommand nextCommand(const Typed& typed, const Date& today) {
  NextCommand next;
  // A copy to work on: questionOf takes the question off the end, and only then do the words left
  // describe the person alone.
  std::vector<std::string> arguments = typed.arguments;
  if (const std::optional<NextQuestion> question = questionOf(arguments)) next.question = *question;
  next.person = personArguments(texts::kNext, arguments, 1, today)[0];
  next.from = dateOf(texts::kFromOption, typed.from, today);
  if (typed.within.given()) {
    next.within =
        numberIn(texts::kWithinOption, typed.within.text, 1, kMostChartDays, texts::kWithinRange);
  }
  if (typed.count.given()) {
    next.count =
        numberIn(texts::kCountOption, typed.count.text, 1, kMostChartDays, texts::kCountRange);
  }
  next.output = outputOf(texts::kNext, typed, {Format::Text, Format::Json});
  return next;
}

NamesAddCommand namesAddCommand(const Typed& typed, const Date& today) {
  if (typed.arguments.size() != 2) {
    throw UsageError(std::string(texts::kNamesAdd) + texts::kNameAndBirthdate);
  }
  NamesAddCommand add;
  add.name = nameFromArgument(texts::kName, typed.arguments[0]);
  // The length is that of the name as nameFromArgument gives it back, which is what will be kept,
  // while the refusal quotes the word as it was typed.
  if (add.name.size() > kNameWidth) {
    throw UsageError(named(texts::kName, typed.arguments[0]) + texts::kTooLong +
                     std::to_string(kNameWidth) + texts::kCharactersWord);
  }
  add.birthdate = parseDateArgument(texts::kBirthdate, typed.arguments[1], today);
  // Without --entry the command keeps its own starting value for the entry.
  if (typed.entry.given()) {
    add.entry =
        numberIn(texts::kEntryOption, typed.entry.text, 1, kNameEntries, texts::kEntryRange);
  }
  return add;
}

NamesRemoveCommand namesRemoveCommand(const Typed& typed) {
  if (typed.arguments.size() != 1)
    throw UsageError(std::string(texts::kNamesRemove) + texts::kEntryNumberMissing);
  return {numberIn(texts::kEntry, typed.arguments[0], 1, kNameEntries, texts::kEntryRange)};
}

// --listen ADDRESS:PORT, the address an IPv4 or IPv6 one ([::1]:8437).
void readListen(const TypedValue& typed, ServeSettings& settings) {
  const std::string& text = typed.text;
  // The last colon is the one before the port, as an IPv6 address has colons of its own.
  // "[::1]:8437" splits into "[::1]", which becomes "::1" below, and "8437". With no colon the
  // address stays empty and is refused before colon + 1 is used.
  const size_t colon = text.rfind(':');
  std::string address = colon == std::string::npos ? "" : text.substr(0, colon);
  if (address.size() >= 2 && address.front() == '[' && address.back() == ']') {
    address = address.substr(1, address.size() - 2);
  }
  // Sixteen bytes hold an IPv6 address, the longer of the two kinds. The bytes themselves are not
  // used: inet_pton is called only to check the form, so a host name such as "localhost" is
  // refused.
  unsigned char bytes[16];
  const bool v4 = address.find(':') == std::string::npos;
  // An IPv6 address must have its brackets: in "::1:8437" nothing tells the port from a last group
  // of the address. text.front() is reached only when the address has a colon, so the text is not
  // empty there.
  if (address.empty() || inet_pton(v4 ? AF_INET : AF_INET6, address.c_str(), bytes) != 1 ||
      (!v4 && text.front() != '[')) {
    throw UsageError(named(texts::kListenOption, text) + texts::kListenForm);
  }
  settings.address = address;
  settings.port =
      numberIn(texts::kListenOption, text.substr(colon + 1), 0, 65535, texts::kPortRange);
  settings.listenGiven = true;
}

ServeCommand serveCommand(const Typed& typed) {
  if (!typed.arguments.empty()) {
    throw UsageError(named(texts::kArgument, typed.arguments[0]) + texts::kServeTakesNone);
  }
  ServeCommand serve;
  if (typed.listen.given()) readListen(typed.listen, serve.settings);
  if (typed.sessions.given()) {
    serve.settings.sessions = numberIn(texts::kSessionsOption, typed.sessions.text, 1,
                                       kServeMostSessions, texts::kSessionsRange);
  }
  // The refusal names the one that was given. After this check either both are given or neither
  // is.
  if (typed.cert.given() != typed.key.given()) {
    throw UsageError(std::string(typed.cert.given() ? texts::kCertOption : texts::kKeyOption) +
                     texts::kCertAndKey);
  }
  // Pointers and not copies, so that comparing addresses tells which option to name.
  for (const TypedValue* file : {&typed.cert, &typed.key}) {
    if (file->given() && file->text.empty()) {
      throw UsageError(named(file == &typed.cert ? texts::kCertOption : texts::kKeyOption, "") +
                       texts::kFileMissing);
    }
  }
  serve.settings.certFile = typed.cert.text;
  serve.settings.keyFile = typed.key.text;
  return serve;
}

// An option of one value. The reader keeps each value given (refuseRepeated
// refuses a second one).
void addValue(ArgumentCommand& command, std::string_view names, TypedValue& value) {
  // The reader writes the value into value.text during read(), and the option kept here tells
  // afterwards whether it was given. The value must therefore stay in place as long as the tree is
  // read.
  value.options.push_back(&command.addValue(names, value.text));
}

// The first argument that no command or option took, told as what it is:
// an option the command lacks, or a command that does not exist. A "--",
// which ends the options, is left behind too.
void refuseLeftOver(const ArgumentCommand& app) {
  // From the top down, so that a word left at an outer command is told before one left deeper.
  for (const ArgumentCommand* command = &app; command != nullptr; command = command->chosen()) {
    for (const std::string& left : command->leftOver()) {
      if (left == "--") continue;
      const std::string path = command->path();
      // An empty word is possible; left[0] is then the string's closing zero, and the word is told
      // as a command.
      const bool option = left[0] == '-';
      throw UsageError(named(option ? texts::kOption : texts::kCommand, left) +
                       (option ? texts::kNoSuchOption : texts::kNoSuchCommand) + path +
                       texts::kSeeHelp + path + texts::kHelpOption);
    }
  }
}

// The options of the command that do nothing for the format it writes.
void refuseUnfitOptions(const ArgumentCommand& command, Format format) {
  const std::string path = command.path();
  for (const OptionFit& fit : kOptionFits) {
    // Passes over rows of other commands and rows that allow the format.
    if (fit.command != path || (fit.formats & formatBits({format})) != 0) continue;
    const ArgumentOption* option = command.option(fit.option);
    if (option == nullptr || option->count() == 0) continue;
    std::vector<Format> formats;
    // For "trvl chart --size 800x400" the format is the default text, so this collects svg and png
    // for the refusal. An unfit option is thus refused even when no --format was typed.
    for (const FormatName& f : kFormatNames) {
      if ((fit.formats & formatBits({f.format})) != 0) formats.push_back(f.format);
    }
    throw UsageError(named(texts::kOption, fit.option) + texts::kDoesNothingFor +
                     formatName(format) + texts::kItIsFor + formatList(formats) + ")");
  }
}

// An option given twice, in the command or any above it: which one counts
// would be a guess.
void refuseRepeated(const ArgumentCommand& app) {
  for (const ArgumentCommand* command = &app; command != nullptr; command = command->chosen()) {
    for (const ArgumentOption& option : command->options()) {
      // Positional words may be many. For the rest the count is per option and not per spelling,
      // so "-f csv --format pdf" makes two; a repeated flag is refused too.
      if (option.positional() || option.count() < 2) continue;
      throw UsageError(named(texts::kOption, option.name()) + texts::kGivenTwice);
    }
  }
}

// The format the command writes.
Format formatOfCommand(const Command& command) {
  // The lambda is compiled once for each kind of command, and if constexpr keeps only the branch
  // whose field exists. Each branch must return a Format, as std::visit needs one type. A command
  // with no format counts as text, which matters little, as kOptionFits has no rows for such
  // commands.
  return std::visit(
      [](const auto& c) {
        if constexpr (requires { c.output.format; }) {
          return c.output.format;
        } else if constexpr (requires { c.format; }) {
          return c.format;
        } else {
          return Format::Text;
        }
      },
      command);
}

}  // namespace

bool isBinary(Format format) { return format == Format::Pdf || format == Format::Png; }

const char* formatName(Format format) {
  for (const FormatName& f : kFormatNames) {
    if (f.format == format) return f.name;
  }
  return "";
}

// trvl help [COMMAND]: the help of trvl or of the command named.
ShowTextCommand helpCommand(std::span<const std::string> names) {
  std::string path = texts::kProgram;
  for (const std::string& name : names) {
    // The path grows one name at a time: for "names add" first "trvl names" and then "trvl names
    // add" must have a help. A refusal therefore points to the help of the last command that was
    // found. With no names the help is that of the program.
    if (!texts::hasHelp(path + " " + name)) {
      throw UsageError(named(texts::kCommand, name) + texts::kNoSuchCommand + path +
                       texts::kSeeHelp + path + texts::kHelpOption);
    }
    path += " " + name;
  }
  return {texts::helpText(path)};
}

// Binds each option to a field of Typed, reads the words, refuses what does not belong, and only
// then lets the chosen command's function check its values. Each refusal along the way is thrown
// as UsageError.
Command parseCommandLine(std::span<const std::string> arguments, const Date& today) {
  if (arguments.empty()) return InteractiveCommand{};
  // "help" is no command of the tree below, so it is recognised only as the first word, and the
  // words after it are taken as command names.
  if (arguments[0] == texts::kHelp) return helpCommand(arguments.subspan(1));
  // Made before the tree, which keeps pointers to these fields, and so destroyed after it.
  Typed typed;
  ArgumentCommand app(texts::kProgram);
  // Set before any addCommand, because only commands added later get the help flag.
  app.setHelpFlag("-h,--help");
  app.setVersionFlag("--version", texts::versionText());
  bool mono = false;
  app.addFlag(texts::kMonoOption, mono);

  ArgumentCommand& chart = app.addCommand(texts::kChart);
  ArgumentCommand& forecast = app.addCommand(texts::kForecast);
  ArgumentCommand& compat = app.addCommand(texts::kCompat);
  // The three share the same fields of Typed; which command the values are for is settled after
  // the reading by parsed().
  for (ArgumentCommand* command : {&chart, &forecast, &compat}) {
    command->addPositional("PERSON", typed.arguments);
    addValue(*command, "-f,--format", typed.format);
    addValue(*command, "-o,--output", typed.file);
    command->addFlag("--print", typed.print);
    addValue(*command, "--printer", typed.printer);
  }
  addValue(chart, "--from", typed.from);
  addValue(chart, "--days", typed.days);
  addValue(chart, "--to", typed.to);
  addValue(chart, "--spacing", typed.spacing);
  chart.addFlag("--cover", typed.cover);
  addValue(chart, "--cycles", typed.cycles);
  addValue(chart, "--size", typed.size);
  addValue(forecast, "--date", typed.date);
  addValue(compat, "--date", typed.date);
  addValue(compat, "--days", typed.days);
  addValue(compat, "--to", typed.to);
  addValue(compat, "--size", typed.size);
  ArgumentCommand& next = app.addCommand(texts::kNext);
  next.addPositional("PERSON", typed.arguments);
  addValue(next, "-f,--format", typed.format);
  addValue(next, "-o,--output", typed.file);
  addValue(next, "--from", typed.from);
  addValue(next, "--count", typed.count);
  addValue(next, "--within", typed.within);

  ArgumentCommand& names = app.addCommand(texts::kNames);
  addValue(names, "-f,--format", typed.format);
  ArgumentCommand& add = names.addCommand(texts::kAdd);
  add.addPositional("NAME", typed.arguments);
  addValue(add, "--entry", typed.entry);
  ArgumentCommand& remove = names.addCommand(texts::kRemove);
  remove.addPositional("N", typed.arguments);

  ArgumentCommand& serve = app.addCommand(texts::kServe);
  // serve takes no words. They are accepted here only so that serveCommand can refuse them with
  // its own message; otherwise they would be left over and told as unknown commands.
  serve.addPositional("ARGUMENT", typed.arguments);
  addValue(serve, "--listen", typed.listen);
  addValue(serve, "--sessions", typed.sessions);
  addValue(serve, "--cert", typed.cert);
  addValue(serve, "--key", typed.key);

  try {
    // Help and version return from here, before the checks below, so other mistakes on the line do
    // not keep them from being shown.
    switch (app.read({arguments.begin(), arguments.end()})) {
      case ArgumentsRead::Help:
        return ShowTextCommand{texts::helpText(app.deepestChosen().path())};
      case ArgumentsRead::Version:
        return ShowTextCommand{app.versionText()};
      case ArgumentsRead::Command:
        break;
    }
  } catch (const ArgumentValueMissing& e) {
    // what() is only the option's name here, so the sentence is built around it; the other
    // exception already carries its whole message.
    throw UsageError(named(texts::kOption, e.what()) + texts::kValueMissing);
  } catch (const ArgumentFlagRefused& e) {
    throw UsageError(e.what());
  }
  refuseLeftOver(app);
  refuseRepeated(app);
  // mono is used only by the interactive command below, so with a chosen command it would be lost
  // without a word.
  if (app.chosen() != nullptr && mono) {
    throw UsageError(std::string(texts::kMonoOption) + texts::kMonoTakesNoCommand);
  }

  // Stays as it is when no command was read, as with --mono alone.
  Command command = InteractiveCommand{mono};
  if (chart.parsed()) {
    command = chartCommand(typed, today);
  } else if (forecast.parsed()) {
    command = forecastCommand(typed, today);
  } else if (compat.parsed()) {
    command = compatCommand(typed, today);
  } else if (next.parsed()) {
    command = nextCommand(typed, today);
  } else if (add.parsed()) {
    command = namesAddCommand(typed, today);
  } else if (remove.parsed()) {
    command = namesRemoveCommand(typed);
  } else if (serve.parsed()) {
    command = serveCommand(typed);
  } else if (names.parsed()) {
    // Reached only for names by itself: "names add" marks names as parsed too, so add and remove
    // have to be tested before it.
    command = NamesListCommand{
        formatOf(texts::kNames, typed.format, {Format::Text, Format::Csv, Format::Json})};
  }
  // Comes last because the format, with its default, is known only once the command has been
  // built.
  refuseUnfitOptions(app.deepestChosen(), formatOfCommand(command));
  return command;
}

}  // namespace trv
