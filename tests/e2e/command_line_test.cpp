// trvl with arguments, as whole processes: a chart, a forecast and a
// comparison written by the command line are the jobs the interactive
// program prints for the same requests (their text, and the same PDF); a
// binary format is refused on a terminal, which is left as it was; bad
// inputs end with their status and one line, and write nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "formats/curves_svg.h"
#include "formats/ics.h"
#include "tests/e2e/harness.h"
#include "tests/job_text.h"

namespace trv::e2e {
namespace {

namespace fs = std::filesystem;
using test::jobAsText;

// trvl with the arguments in the session's directory, without a terminal.
DetachedRun trvlIn(const Session& s, const std::vector<std::string>& arguments) {
  Session::Options options;
  options.arguments = arguments;
  options.directory = s.directory();
  return runDetached(options);
}

std::vector<fs::path> pdfFiles(const fs::path& directory) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().extension() == ".PDF") files.push_back(entry.path());
  }
  return files;
}

TEST(CommandLine, AChartIsTheChartTheInteractiveProgramPrints) {
  Session::Options options = menuStart();
  options.files["TYPESTYL.DAT"] = "5" + std::string(127, ' ');
  options.files["PRNTPORT.DAT"] = "1" + std::string(127, ' ');
  std::string preparer = "*";
  for (std::string line : {"Harmony Health Store", "12 Main Street", "Springfield", ""}) {
    line.resize(80, ' ');
    preparer += line;
  }
  options.files["DEALERID.DAT"] = preparer;
  Session s(options);
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  s.send("b");
  ASSERT_TRUE(s.waitForText(12, 21, "      What is the starting date      ")) << s.dump();
  s.send("12201995");
  ASSERT_TRUE(s.waitForText(12, 21, "      Who is this biorhythm for?      ")) << s.dump();
  s.send("Ren\xc3\xa9 Lee\r");
  ASSERT_TRUE(s.waitForText(12, 21, "        What is the birthdate         ")) << s.dump();
  s.send("12251960");
  ASSERT_TRUE(s.waitForText(14, 29, "want the chart to be? ")) << s.dump();
  s.send("70\r");
  ASSERT_TRUE(s.waitForText(12, 21, "Do you want to print cover sheet (Y/n)?")) << s.dump();
  s.send("y");
  ASSERT_TRUE(s.waitForText(12, 33, "ENTER")) << s.dump();
  s.send("d");
  ASSERT_TRUE(s.waitForText(18, 20, " Press ANY KEY to Print or <ESC> to abort ")) << s.dump();
  s.send(" ");
  ASSERT_TRUE(s.waitForText(12, 30, "(B)iorhythm")) << s.dump();
  const std::string printed = s.file("LPT1.PRN");
  ASSERT_FALSE(printed.empty());
  const std::vector<fs::path> saved = pdfFiles(s.directory());
  ASSERT_EQ(saved.size(), 1u);

  const std::vector<std::string> chart = {"chart",     "René Lee", "1960-12-25", "--from",
                                          "12201995",  "--days",   "70",         "--cover",
                                          "--spacing", "double"};
  const DetachedRun text = trvlIn(s, chart);
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.err, "");
  EXPECT_EQ(text.out, jobAsText(printed));

  std::vector<std::string> pdf = chart;
  pdf.insert(pdf.end(), {"-f", "pdf", "-o", "chart.pdf"});
  const DetachedRun written = trvlIn(s, pdf);
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(s.file("chart.pdf"), s.file(saved[0].filename()));
}

TEST(CommandLine, AForecastIsTheForecastTheInteractiveProgramPrints) {
  Session s(menuStart());
  ASSERT_TRUE(requestForecast(s)) << s.dump();
  s.send("p");
  ASSERT_TRUE(s.waitForText(13, 27, "Make sure printer is ready")) << s.dump();
  s.send("k");
  ASSERT_TRUE(s.waitForText(7, 1, "          USE THIS TIME TO STUDY, PLAN AND MEDITATE"))
      << s.dump();
  s.settle();
  s.send(" ");
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  const std::string printed = s.file("LPT1.PRN");
  ASSERT_FALSE(printed.empty());

  const std::vector<fs::path> saved = pdfFiles(s.directory());
  ASSERT_EQ(saved.size(), 1u);

  const std::vector<std::string> forecast = {"forecast", "Jane Smith", "07-04-1776", "--date",
                                             "1995-06-09"};
  const DetachedRun text = trvlIn(s, forecast);
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, jobAsText(printed));

  // Standard output is no terminal here, so it takes the PDF.
  std::vector<std::string> pdf = forecast;
  pdf.insert(pdf.end(), {"-f", "pdf"});
  const DetachedRun piped = trvlIn(s, pdf);
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, s.file(saved[0].filename()));
}

TEST(CommandLine, AComparisonIsTheReportTheInteractiveProgramPrints) {
  Session s(menuStart());
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  s.send("c");
  ASSERT_TRUE(s.waitForText(14, 27, "for the comparison?")) << s.dump();
  s.send("10131995");
  ASSERT_TRUE(s.waitForText(12, 21, "  Who is first person for comparison? ")) << s.dump();
  s.send("Bob\r");
  ASSERT_TRUE(s.waitForText(12, 21, "        What is the birthdate         ")) << s.dump();
  s.send("06091995");
  ASSERT_TRUE(s.waitForText(12, 21, "  Who is second person to compare?    ")) << s.dump();
  s.send("Alexandrina Victoria\r");
  ASSERT_TRUE(s.waitForText(12, 21, "        What is the birthdate         ")) << s.dump();
  s.send("05241919");
  ASSERT_TRUE(s.waitForText(13, 31, "Print Comparison to")) << s.dump();
  s.send("p");
  ASSERT_TRUE(s.waitForText(13, 27, "Make sure printer is ready")) << s.dump();
  s.send("k");
  ASSERT_TRUE(s.waitForText(23, 25, "- Press Any Key For Main Menu -")) << s.dump();
  s.settle();
  s.send("k");
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  const std::string printed = s.file("LPT1.PRN");
  ASSERT_FALSE(printed.empty());

  const DetachedRun text = trvlIn(s, {"compat", "Bob", "1995-06-09", "Alexandrina Victoria",
                                      "05241919", "--date", "10-13-1995"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, jobAsText(printed));
}

// The calendar without the time it was made at, which each event carries.
std::string withoutStamps(const std::string& ics) {
  std::string kept;
  for (size_t start = 0; start < ics.size();) {
    size_t end = ics.find('\n', start);
    end = end == std::string::npos ? ics.size() : end + 1;
    if (ics.compare(start, 8, "DTSTAMP:") != 0) kept += ics.substr(start, end - start);
    start = end;
  }
  return kept;
}

// In a locale of ISO 8859-1 a name given as an argument is read in it, as
// the same name typed: ø, which code page 437 lacks, is o in both, é is
// the code page's é; upper-cased it is the code page's É, which the text
// gives as UTF-8. A letter neither the code page nor a transliteration has
// is refused, quoted in the locale's charset.
TEST(CommandLine, ArgumentsAreReadInTheLocalesCharsetAsTypedTextIs) {
  if (!latin1LocaleDirectory()) GTEST_SKIP() << "localedef cannot make an ISO-8859-1 locale here";
  Session::Options options = menuStart();
  options.environment["LOCPATH"] = latin1LocaleDirectory()->string();
  options.environment["LC_CTYPE"] = kLatin1Locale;
  options.utf8 = false;
  const std::string name = "J\xf8rgen Ren\xe9";  // Jørgen René
  Session s(options);
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  s.send("d");
  ASSERT_TRUE(s.waitForText(23, 1, "  (ESC)ape = Main Menu")) << s.dump();
  s.send("a");
  ASSERT_TRUE(s.waitForText(23, 1, " Which Entry do you want to Add?")) << s.dump();
  s.send("1\r");
  ASSERT_TRUE(s.waitForText(23, 2, "INPUT FULL NAME? ")) << s.dump();
  s.send(name + "\r");
  ASSERT_TRUE(s.waitForText(23, 2, "BIRTHDATE? ")) << s.dump();
  s.send("03151980\r");
  ASSERT_TRUE(s.waitForText(23, 1, "  (ESC)ape = Main Menu")) << s.dump();
  s.send("\x1b");
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  const std::string typed = s.file("NAMES.DAT");
  ASSERT_EQ(typed, namesRecord("Jorgen Ren\x82", "03151980"));

  Session::Options command = options;
  command.directory = s.directory();
  // The same person is found in the entry typed; another of the name is
  // added beside it, stored as the screen stores it.
  command.arguments = {"names", "add", name, "1980-03-15"};
  EXPECT_EQ(runDetached(command).out, "1\n");
  command.arguments = {"names", "add", name, "1980-03-16"};
  const DetachedRun added = runDetached(command);
  EXPECT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.out, "2\n");
  EXPECT_EQ(s.file("NAMES.DAT"), typed + namesRecord("Jorgen Ren\x82", "03161980"))
      << "stored as typed";

  command.arguments = {"names", "remove", "1"};
  EXPECT_EQ(runDetached(command).status, 0);
  command.arguments = {"chart", "@j\xf8rgen REN\xc9", "--from", "1995-06-09", "--days", "1"};
  const DetachedRun chart = runDetached(command);
  EXPECT_EQ(chart.status, 0) << chart.err;
  EXPECT_NE(chart.out.find("FOR JORGEN REN\xc3\x89 "), std::string::npos) << chart.out;

  const std::string before = s.file("NAMES.DAT");
  command.arguments = {"names", "add", "Ann \xa4", "today"};
  const DetachedRun refused = runDetached(command);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "trvl: name \"Ann \xa4\": the printer's character set has no \"\xa4\"\n");
  EXPECT_EQ(s.file("NAMES.DAT"), before);
}

// The chart's calendar and curves are those its writers make for the
// request (the PNG by the module that trvl loads for it).
TEST(CommandLine, TheChartsCalendarAndCurves) {
  const DataChart data{{{"Ren\x82 Lee", {12, 25, 1960}}}, {12, 20, 1995}, 90};
  const std::vector<std::string> chart = {"chart",      "René Lee", "1960-12-25", "--from",
                                          "1995-12-20", "--days",   "90",         "-f"};
  const auto written = [&](const std::string& format) {
    Session::Options options;
    options.arguments = chart;
    options.arguments.push_back(format);
    const DetachedRun run = runDetached(options);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  };
  const auto made = [](const auto& write) {
    StringSink sink;
    ByteWriter out(sink);
    write(out);
    out.flush();
    return sink.take();
  };
  EXPECT_EQ(withoutStamps(written("ics")),
            withoutStamps(made([&](ByteWriter& out) { writeChartIcs(data, "", out); })));
  EXPECT_EQ(written("svg"),
            made([&](ByteWriter& out) { writeChartSvg(data, CurveOptions{}, out); }));
  // A PNG's pixels follow the fonts of the process that drew it: only its
  // signature and its size are the same anywhere.
  const std::string png = written("png");
  const auto number = [&](size_t at) {
    return (static_cast<uint8_t>(png.at(at)) << 8) | static_cast<uint8_t>(png.at(at + 1));
  };
  EXPECT_EQ(png.substr(0, 16), std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
  EXPECT_EQ(number(18), kCurvesWidth);
  EXPECT_EQ(number(22), kCurvesHeight);

  Session::Options options;
  options.arguments = chart;
  options.arguments.push_back("svg");
  Session s(options);
  EXPECT_EQ(s.waitForExit(), 0) << "SVG is text, for a terminal too";
}

TEST(CommandLine, ABinaryFormatIsRefusedOnATerminalThatIsLeftAsItWas) {
  Session::Options options;
  options.arguments = {"chart", "Ann Lee", "1970-01-01", "-f", "pdf"};
  Session s(options);
  const std::optional<int> status = s.waitForExit();
  ASSERT_TRUE(status) << s.dump();
  EXPECT_EQ(*status, 2);
  // Nothing but the message: no screen set up, no mode changed.
  EXPECT_EQ(s.output(),
            "trvl: -f \"pdf\": not for a terminal; use -o FILE to write it to a file\r\n");
  EXPECT_TRUE(fs::is_empty(s.directory()));
}

TEST(CommandLine, BadInputsEndWithTheirStatusAndOneLineAndWriteNothing) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {{"chart", "Ann", "1970-02-30", "-o", "out.txt"},
       2,
       "birthdate \"1970-02-30\": FEBRUARY 1970 has only 28 days"},
      {{"chart", "Ann", "1970-01-01", "--days", "0", "-o", "out.txt"},
       2,
       "--days \"0\": the number of days must be 1 to 32767"},
      {{"forecast", "Ann", "1970-01-01", "--colour"},
       2,
       "option \"--colour\": not an option of trvl forecast (see trvl forecast --help)"},
      {{"compat", "@1", "@2", "-o", "out.txt"}, 1, "entry \"@1\": empty in NAMES.DAT"},
      {{"names", "remove", "3"}, 1, "entry \"3\": empty in NAMES.DAT"},
      {{"chart", "Ann", "1970-01-01", "-o", "missing/out.txt"},
       1,
       "file \"missing/out.txt\": cannot write: No such file or directory"},
  };
  // Each in a directory of its own, to see what is left in it.
  struct OwnDirectory {
    const fs::path path = fs::temp_directory_path() / ("trivelo-cli-" + std::to_string(getpid()));
    OwnDirectory() { fs::create_directories(path); }
    ~OwnDirectory() { fs::remove_all(path); }
  };
  for (const Case& c : cases) {
    const OwnDirectory directory;
    Session::Options options;
    options.directory = directory.path;
    options.arguments = c.arguments;
    options.files["out.txt"] = "kept";
    const DetachedRun run = runDetached(options);
    ASSERT_TRUE(run.status) << c.arguments[0];
    EXPECT_EQ(*run.status, c.status) << c.arguments[0];
    EXPECT_EQ(run.err, "trvl: " + c.message + "\n");
    EXPECT_EQ(run.out, "");
    std::ifstream kept(directory.path / "out.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept") << c.arguments[0];
    EXPECT_EQ(std::distance(fs::directory_iterator(directory.path), fs::directory_iterator()), 1)
        << c.arguments[0];
  }
  const OwnDirectory directory;
  Session::Options options;
  options.directory = directory.path;
  options.arguments = {"chart", "@1", "-o", "out.txt"};
  const DetachedRun run = runDetached(options);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(fs::is_empty(directory.path)) << "not even NAMES.DAT is created";
}

TEST(CommandLine, VersionAndHelp) {
  Session::Options options;
  options.arguments = {"--version"};
  const DetachedRun version = runDetached(options);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "trvl (TRIVELO) 4.4\n");
  options.arguments = {"chart", "--help"};
  const DetachedRun help = runDetached(options);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: trvl chart PERSON", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
}

}  // namespace
}  // namespace trv::e2e
