// The help of trvl and of its commands, and its version line.
#include "cli/cli_texts.h"

#include <algorithm>
#include <array>

namespace trv::cli_texts {

namespace {

// Between the options and the examples of the help of trvl and of the
// commands that take persons.
constexpr std::string_view kPersonAndDate =
    "PERSON is NAME BIRTHDATE (two arguments), @N for entry N of NAMES.DAT, or\n"
    "@NAME for the entry of that name, in any case. DATE is YYYY-MM-DD, MM-DD-YYYY,\n"
    "MMDDYYYY, today, tomorrow, yesterday, or +N or -N for N days from today, from\n"
    "1701 to 4000.\n";

// One help page in pieces, which helpText puts together. The command is the full phrase with the
// program's name, such as "trvl names add", and is compared as a whole. The views own nothing:
// they point at string literals, which last as long as the program, so a page built from a
// temporary string would not do here. Both text and examples must end in a line end, since
// helpText adds only the line ends that open the next part.
struct Help {
  std::string_view command;
  std::string_view text;  // up to the examples
  bool persons;           // kPersonAndDate before the examples
  std::string_view examples;
};

// The entry for trvl must stay first, because helpText falls back on it; the order of the others
// does not matter. The size is written out: a tenth page without raising it does not compile,
// while a size larger than the list leaves empty entries, and hasHelp would then accept an empty
// command. The defaults quoted in the pages are plain text, tied to nothing: 30 days for a chart,
// 366 days and a count of 1 for next, and 1200x600 for the curves repeat the initial values in
// cli/arguments.h, so a change there needs the same change here.
constexpr std::array<Help, 9> kHelps = {{
    {"trvl",
     "Usage: trvl [--mono]              the interactive program (in monochrome)\n"
     "       trvl COMMAND [ARGUMENTS]   one chart, forecast or comparison, or the names\n"
     "\n"
     "TRIVELO: biorhythm charts, daily forecasts and compatibility, made of the same\n"
     "pages the interactive program prints.\n"
     "\n"
     "Commands:\n"
     "  chart PERSON            a chart of one line per day\n"
     "  forecast PERSON         the forecast of one day, with its advice\n"
     "  compat PERSON PERSON    the compatibility of two persons on one day, or day\n"
     "                          by day over a span\n"
     "  next PERSON [QUESTION]  the next critical, high or low days, or the best\n"
     "                          or worst days of a span\n"
     "  names                   list, add or remove the names of NAMES.DAT\n"
     "  serve                   the program and these commands in a web browser\n"
     "  help [COMMAND]          this help, or the help of a command\n"
     "\n"
     "Options:\n"
     "  --mono                  the interactive program's monochrome screens\n"
     "  -h, --help              this help; trvl COMMAND --help for a command's own\n"
     "  --version               the program's name and version\n",
     true,
     "  trvl names add \"Ann Lee\" 1970-01-01\n"
     "  trvl chart \"Ann Lee\" 1970-01-01\n"
     "  trvl chart @1 --from 2025-12-01 --days 62 --cover -f pdf -o chart.pdf\n"
     "  trvl forecast @\"ann lee\" --date tomorrow\n"
     "  trvl compat @1 \"Bob Day\" 07041976 -f json\n"
     "  trvl next @1 --count 3\n"
     "  trvl help chart\n"
     "\n"
     "The data files are those of the current directory. Exit status: 0 when the\n"
     "command did its work, 2 for a usage error, 1 for any other failure.\n"},
    {"trvl chart",
     "Usage: trvl chart PERSON [--from DATE] [--days N | --to DATE]\n"
     "                  [--spacing single|double|lines] [--cover]\n"
     "                  [-f FORMAT] [-o FILE | --print [--printer NAME]]\n"
     "\n"
     "A biorhythm chart: one line per day, its date, its critical marks and the\n"
     "letters P, E and I about the median bar, exactly as the printer prints it.\n"
     "\n"
     "Options:\n"
     "  --from DATE             the first day (default: today)\n"
     "  --days N                the number of days, 1 to 32767 (default: 30)\n"
     "  --to DATE               the last day, instead of --days\n"
     "  --spacing single|double|lines\n"
     "                          the printed spacing: single (the default), double, or\n"
     "                          double with a line under each day\n"
     "  --cover                 the cover sheet first, with DEALERID.DAT's message\n"
     "                          where the file exists\n"
     "  -f, --format FORMAT     text: the printed pages as text, each ended by a form\n"
     "                                feed (the default)\n"
     "                          pdf:  the pages as the printer prints them, in the\n"
     "                                print style of TYPESTYL.DAT and PRNTPORT.DAT\n"
     "                          csv:  a header row, then one row per day: date,\n"
     "                                weekday, days_lived, physical, emotional,\n"
     "                                intellectual, the three as percentages\n"
     "                                (physical_pct ...), critical, special\n"
     "                          json: the same days, with the person, the first\n"
     "                                date and the number of days\n"
     "                          ics:  a calendar (RFC 5545), one all-day event for\n"
     "                                each critical day\n"
     "                          svg, png: the three curves over the span\n"
     "  -o, --output FILE       write FILE, whole or not at all (pdf and png need it\n"
     "                          on a terminal)\n"
     "  --print                 print the pages instead, as the interactive program\n"
     "                          prints them: on the default print queue, or saved as\n"
     "                          a PDF file when there is none\n"
     "  --printer NAME          the print queue of --print\n"
     "  -h, --help              this help\n",
     true,
     "  trvl names add \"Ann Lee\" 1970-01-01\n"
     "  trvl chart \"Ann Lee\" 1970-01-01 --days 7\n"
     "  trvl chart @1 --from 2025-12-01 --days 62 --spacing lines --cover -f pdf -o ann.pdf\n"
     "  trvl chart @\"ann lee\" --days 365 -f csv -o ann.csv\n"
     "  trvl chart @1 --from -7 --to +7 -f png -o curves.png\n"
     "  trvl chart @1 --days 365 -f ics > critical-days.ics\n"},
    {"trvl forecast",
     "Usage: trvl forecast PERSON [--date DATE] [-f text|json|pdf]\n"
     "                     [-o FILE | --print [--printer NAME]]\n"
     "\n"
     "The daily forecast: the day's three-letter code from the states of the three\n"
     "cycles, and the advice kept for it, as the forecast page is printed.\n"
     "\n"
     "Options:\n"
     "  --date DATE             the day (default: today)\n"
     "  -f, --format FORMAT     text: the printed page as text (the default)\n"
     "                          json: the date, the day code, the three cycle values\n"
     "                                and the paragraphs of the advice\n"
     "                          pdf:  the page as the printer prints it\n"
     "  -o, --output FILE       write FILE, whole or not at all (pdf needs it on a\n"
     "                          terminal)\n"
     "  --print                 print the page instead, as the interactive program\n"
     "                          prints it: on the default print queue, or saved as a\n"
     "                          PDF file when there is none\n"
     "  --printer NAME          the print queue of --print\n"
     "  -h, --help              this help\n",
     true,
     "  trvl names add \"Ann Lee\" 1970-01-01\n"
     "  trvl forecast \"Ann Lee\" 1970-01-01\n"
     "  trvl forecast @1 --date 2025-12-24 -f json\n"},
    {"trvl compat",
     "Usage: trvl compat PERSON PERSON [--date DATE] [-f text|json|pdf]\n"
     "                   [-o FILE | --print [--printer NAME]]\n"
     "       trvl compat PERSON PERSON [--date DATE] --days N | --to DATE\n"
     "                   [-f text|csv|json|svg|png] [--size WxH] [-o FILE]\n"
     "\n"
     "The compatibility of two persons on one day: a percentage for each cycle and\n"
     "one overall, as the comparison report is printed; with --days or --to, the\n"
     "same figures for each day of a span.\n"
     "\n"
     "Options:\n"
     "  --date DATE             the day, or the first day of the span (default:\n"
     "                          today)\n"
     "  --days N                each day of a span of N days, 1 to 32767\n"
     "  --to DATE               each day up to DATE, instead of --days\n"
     "  -f, --format FORMAT     text: the printed report as text (the default); over\n"
     "                                a span a line for each day\n"
     "                          json: both persons, the date, the three percentages\n"
     "                                and the overall one; over a span these for\n"
     "                                each day under \"days\"\n"
     "                          pdf:  the report as the printer prints it\n"
     "                          csv:  over a span, a header row, then one row per\n"
     "                                day: date, physical, emotional, intellectual,\n"
     "                                overall\n"
     "                          svg, png: over a span, the four figures as curves\n"
     "  --size WxH              the size of the curves in pixels (default: 1200x600)\n"
     "  -o, --output FILE       write FILE, whole or not at all (pdf and png need it\n"
     "                          on a terminal)\n"
     "  --print                 print the report instead, as the interactive program\n"
     "                          prints it: on the default print queue, or saved as a\n"
     "                          PDF file when there is none\n"
     "  --printer NAME          the print queue of --print\n"
     "  -h, --help              this help\n"
     "\n"
     "Before either birthdate a day has no figures.\n",
     true,
     "  trvl names add \"Ann Lee\" 1970-01-01\n"
     "  trvl names add \"Bob Day\" 1968-07-04\n"
     "  trvl compat \"Ann Lee\" 1970-01-01 \"Bob Day\" 1968-07-04\n"
     "  trvl compat @1 @2 --date 2026-02-14 -f json\n"
     "  trvl compat @1 @2 --days 30\n"
     "  trvl compat @1 @2 --date 2026-01-01 --to 2026-12-31 -f csv -o year.csv\n"},
    {"trvl next",
     "Usage: trvl next PERSON [critical|high|low|best|worst] [--from DATE] [--count N]\n"
     "                 [--within DAYS] [-f text|json] [-o FILE]\n"
     "\n"
     "The days of a span that answer a question about the cycles, from the first\n"
     "day on (days before the birthdate answer nothing):\n"
     "  critical                the next days on which a cycle is critical, with\n"
     "                          the marks the chart gives them (the default)\n"
     "  high                    the next days on which all three cycles are above\n"
     "                          the median (their percentages all above 0)\n"
     "  low                     the next days on which all three are below it\n"
     "  best                    the days of the highest sum of the three\n"
     "                          percentages in the span\n"
     "  worst                   the days of the lowest sum\n"
     "The days come in their order.\n"
     "No such day in the span is an answer too, and no failure.\n"
     "\n"
     "Options:\n"
     "  --from DATE             the first day of the span (default: today)\n"
     "  --count N               the number of days to answer with, 1 to 32767\n"
     "                          (default: 1)\n"
     "  --within DAYS           the days of the span, 1 to 32767 (default: 366)\n"
     "  -f, --format FORMAT     text: a line for each day: its date, weekday, the\n"
     "                                three percentages (and their sum for best\n"
     "                                and worst) and its critical marks (the\n"
     "                                default)\n"
     "                          json: the question, the span and the days, each\n"
     "                                as a day of trvl chart -f json\n"
     "  -o, --output FILE       write FILE, whole or not at all\n"
     "  -h, --help              this help\n",
     true,
     "  trvl names add \"Ann Lee\" 1970-01-01\n"
     "  trvl next @1\n"
     "  trvl next @1 high --count 3\n"
     "  trvl next \"Ann Lee\" 1970-01-01 best --from 2026-01-01 --within 365 -f json\n"},
    {"trvl names",
     "Usage: trvl names [-f text|csv|json]\n"
     "       trvl names add NAME BIRTHDATE [--entry N]\n"
     "       trvl names remove N\n"
     "\n"
     "The names database of the current directory, NAMES.DAT: 34 entries of a name\n"
     "and a birthdate. Each change writes only its own entry.\n"
     "\n"
     "Commands:\n"
     "  (none)                  list the entries: number, name, birthdate\n"
     "  add NAME BIRTHDATE      write the first free entry, or entry N with --entry N,\n"
     "                          and print its number\n"
     "  remove N                blank entry N\n"
     "\n"
     "Options:\n"
     "  -f, --format FORMAT     text (the default), csv or json\n"
     "  -h, --help              this help\n"
     "\n"
     "A NAME has at most 23 characters; a BIRTHDATE is YYYY-MM-DD, MM-DD-YYYY,\n"
     "MMDDYYYY, today, tomorrow, yesterday, +N or -N, from 1701 to 4000.\n",
     false,
     "  trvl names\n"
     "  trvl names add \"Ann Lee\" 1970-01-01\n"
     "  trvl names add \"Bob Day\" 07-04-1968 --entry 12\n"
     "  trvl names remove 12\n"
     "  trvl names -f csv > names.csv\n"},
    {"trvl names add",
     "Usage: trvl names add NAME BIRTHDATE [--entry N]\n"
     "\n"
     "Writes the first free entry of NAMES.DAT, or entry N, and prints its number.\n"
     "An entry that holds the name (in any case) and birthdate already is left as\n"
     "it is, and its number printed; another person of the name is added, with a\n"
     "note on standard error.\n"
     "A NAME has at most 23 characters; a BIRTHDATE is YYYY-MM-DD, MM-DD-YYYY,\n"
     "MMDDYYYY, today, tomorrow, yesterday, +N or -N, from 1701 to 4000.\n"
     "\n"
     "Options:\n"
     "  --entry N               entry N, 1 to 34, whatever it holds\n"
     "  -h, --help              this help\n",
     false,
     "  trvl names add \"Ann Lee\" 1970-01-01\n"
     "  trvl names add \"Bob Day\" 07-04-1968 --entry 12\n"},
    {"trvl names remove",
     "Usage: trvl names remove N\n"
     "\n"
     "Blanks entry N (1 to 34) of NAMES.DAT.\n"
     "\n"
     "Options:\n"
     "  -h, --help              this help\n",
     false,
     "  trvl names add \"Bob Day\" 07-04-1968 --entry 12\n"
     "  trvl names remove 12\n"},
    {"trvl serve",
     "Usage: trvl serve [--listen ADDRESS:PORT] [--sessions N] [--cert FILE --key FILE]\n"
     "\n"
     "Serves the current directory's data files to a web browser: the interactive\n"
     "program on its PC screen (a run of trvl for each tab), pages of forms for\n"
     "charts, forecasts, comparisons and the names, and the commands' outputs at\n"
     "/api/v1/. The first line on standard output is the address to open, with its\n"
     "access token; Ctrl-C (or SIGTERM) ends every run and stops the server.\n"
     "\n"
     "Options:\n"
     "  --listen ADDRESS:PORT   where to listen (default: 127.0.0.1:8437); port 0\n"
     "                          takes any free port. Another address than loopback\n"
     "                          lets other machines in, guarded by the token alone\n"
     "                          unless --cert is given\n"
     "  --sessions N            the runs of the program at once, 1 to 256 (default: 8)\n"
     "  --cert FILE             HTTPS with this certificate chain (PEM)...\n"
     "  --key FILE              ...and its private key (PEM)\n"
     "  -h, --help              this help\n",
     false,
     "  trvl serve\n"
     "  trvl serve --listen 0.0.0.0:8443 --cert cert.pem --key key.pem\n"
     "  curl -H \"Authorization: Bearer TOKEN\" 'http://127.0.0.1:8437/api/v1/forecast?entry=1'\n"},
}};

}  // namespace

// Builds a page as text, then the PERSON and DATE paragraph where the entry asks for it, then the
// examples. For "trvl next" that gives all three parts, with a blank line between them; for "trvl
// serve", whose persons flag is false, the examples follow the text directly. The command must
// carry the program's name: plain "chart" matches no entry and gives the page of trvl itself, as
// does an empty or misspelled command. No error is reported for these, so a caller that must tell
// them apart asks hasHelp first.
std::string helpText(std::string_view command) {
  // The fallback is set before the search, so the pointer is never null and no separate case is
  // needed when nothing matches. A pointer is used because it has to be set anew on a match, which
  // a reference cannot be.
  const Help* help = &kHelps[0];
  // The entry is taken by reference because its address is kept after the loop; the address of a
  // copy would dangle once the iteration ended. The loop runs on after a match, which changes
  // nothing while the commands differ: were two entries to share one, the later would win.
  for (const Help& h : kHelps) {
    // The whole phrase must be equal, with the same case and single spaces: "trvl names" does not
    // pick "trvl names add", and "trvl Chart" picks nothing.
    if (h.command == command) help = &h;
  }
  // A copy the function owns, since the table is constant and the parts below are added to it.
  std::string text(help->text);
  // The entry's text already ends its last line, so this one line end makes the blank line before
  // the paragraph. The view is turned into a string first because the + that joins it to the
  // literal needs a std::string. The names pages leave the flag false and spell out the date forms
  // in their own text, so a change to the accepted forms has to be made there as well as in
  // kPersonAndDate.
  if (help->persons) text += "\n" + std::string(kPersonAndDate);
  // The first line end makes the blank line above the heading, whether the part before it was the
  // entry's text or the PERSON paragraph, as both end in one. The examples bring their own
  // indentation and last line end, so the page ends in a line end and the caller need not add one.
  return text + "\nExamples:\n" + std::string(help->examples);
}

// Tells a command with a page of its own from one for which helpText would fall back: "trvl names
// remove" gives true, "trvl remove" gives false, although helpText returns a page for either.
// "trvl" itself counts as a command here, and an empty string does not. A new command needs an
// entry in kHelps before this accepts it.
bool hasHelp(std::string_view command) {
  // The same whole-phrase comparison as in helpText, so the two agree on what matches. The lambda
  // may hold the command by reference because it is used only during this call.
  return std::any_of(kHelps.begin(), kHelps.end(),
                     [&](const Help& help) { return help.command == command; });
}

// TRIVELO_VERSION has to be a macro that expands to a string literal: the compiler joins the three
// neighbouring literals into one, which a bare number or a string variable would not allow. The
// line end is part of the result, as with the help pages.
std::string versionText() { return "trvl (TRIVELO) " TRIVELO_VERSION "\n"; }

}  // namespace trv::cli_texts
