// Several runs of trvl printing in one directory at the same moment, with
// no print queue: each prints a chart, all at once, then a forecast (begun
// by trvl, ended by trvlmod2), all at once. Every PDF file is one run's job
// whole, and LPT1.PRN holds every job once, whole, one after another: each
// the same as the job of a run that printed alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

constexpr const char* kChartDays = "60";  // two pages
// Born 4 July 1776, the forecast for 9 June 1995 (code LLH).
constexpr const char* kAdvice =
    "          USE THIS TIME TO STUDY, PLAN AND MEDITATE.  MENTAL POWERS";

std::string person(size_t run) { return "RUN " + std::to_string(run + 1); }

bool atMenu(Session& s) {
  return s.waitUntil([&] { return menuComplete(s); });
}

// Each step's keys, then the text that shows it was taken.
struct Step {
  std::string keys;
  int row, column;
  std::string text;
};

bool steps(Session& s, const std::vector<Step>& all) {
  for (const Step& step : all) {
    s.send(step.keys);
    if (!s.waitForText(step.row, step.column, step.text)) return false;
  }
  return true;
}

// Up to the key that prints: the readiness panel of a chart.
bool toChartPanel(Session& s, const std::string& name) {
  return steps(s,
               {{"b", 12, 21, "      What is the starting date      "},
                {"06091995", 12, 21, "      Who is this biorhythm for?      "},
                {name + "\r", 12, 21, "        What is the birthdate         "},
                {"07041776", 14, 29, "want the chart to be? "},
                {std::string(kChartDays) + "\r", 12, 21, "Do you want to print cover sheet (Y/n)?"},
                {"n", 12, 21, "    Print to (S)creen or (P)rinter?    "},
                {"p", 12, 21, "     Press <ENTER> to SINGLE space       "},
                {"\r", 18, 20, " Press ANY KEY to Print or <ESC> to abort "}});
}

// Up to the key that prints: the printer prompt of a forecast.
bool toForecastPrompt(Session& s, const std::string& name) {
  return steps(s, {{"f", 12, 21, "      What is the date to be         "},
                   {"06091995", 12, 21, "      Who is this forecast for?       "},
                   {name + "\r", 12, 21, "        What is the birthdate         "},
                   {"07041776", 15, 30, "(S)creen or (P)rinter?"},
                   {"p", 15, 27, "and PRESS ANY KEY to Print!"}});
}

// The forecast's text shown by trvlmod2, then the key that goes back to
// trvl. Two runs whose forecasts end at the same moment can both find the
// return flag of FORECAST.DAT taken by one of them: the other shows its
// logo, which a key ends.
bool forecastEnds(Session& s) {
  if (!s.waitForText(7, 1, kAdvice)) return false;
  s.send(" ");
  if (!s.waitUntil([&] { return menuComplete(s) || anyRowHas(s, "Version 4.4"); })) return false;
  if (!menuComplete(s)) s.send(" ");
  return atMenu(s);
}

struct Printed {
  std::vector<std::string> jobs;  // what LPT1.PRN received of each
  std::vector<std::string> pdfs;  // the PDF files' bytes, sorted
};

std::vector<std::string> pdfsIn(const std::filesystem::path& directory) {
  std::vector<std::string> pdfs;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().extension() != ".PDF") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    pdfs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::sort(pdfs.begin(), pdfs.end());
  return pdfs;
}

// The runs, each in the directory of the first; the chart keys go to all of
// them at once, then the forecast keys. Empty when a run did not get
// through (the failure is recorded).
std::vector<std::unique_ptr<Session>> printAtOnce(size_t runs) {
  std::vector<std::unique_ptr<Session>> sessions;
  for (size_t run = 0; run < runs; ++run) {
    Session::Options options = menuStart();
    if (!sessions.empty()) options.directory = sessions.front()->directory();
    sessions.push_back(std::make_unique<Session>(options));
    Session& s = *sessions.back();
    EXPECT_TRUE(atMenu(s) && toChartPanel(s, person(run))) << s.dump();
  }
  for (auto& s : sessions) s->send(" ");
  for (auto& s : sessions) EXPECT_TRUE(s->waitForText(12, 30, "(B)iorhythm") && atMenu(*s));
  for (size_t run = 0; run < runs; ++run)
    EXPECT_TRUE(toForecastPrompt(*sessions[run], person(run))) << sessions[run]->dump();
  for (auto& s : sessions) s->send("k");
  for (auto& s : sessions) EXPECT_TRUE(forecastEnds(*s)) << s->dump();
  if (::testing::Test::HasFailure()) sessions.clear();
  return sessions;
}

// What a run that printed alone, in a directory of its own, got.
Printed printedAlone(size_t run) {
  Printed printed;
  Session s(menuStart());
  EXPECT_TRUE(atMenu(s) && toChartPanel(s, person(run))) << s.dump();
  s.send(" ");
  EXPECT_TRUE(s.waitForText(12, 30, "(B)iorhythm") && atMenu(s)) << s.dump();
  const std::string chart = s.file("LPT1.PRN");
  EXPECT_TRUE(toForecastPrompt(s, person(run))) << s.dump();
  s.send("k");
  EXPECT_TRUE(forecastEnds(s)) << s.dump();
  const std::string both = s.file("LPT1.PRN");
  printed.jobs = {chart, both.substr(std::min(chart.size(), both.size()))};
  printed.pdfs = pdfsIn(s.directory());
  return printed;
}

// LPT1.PRN is the jobs one after another, each once and whole, in any
// order.
bool eachJobOnceAndWhole(std::string_view prn, std::vector<std::string> jobs) {
  while (!prn.empty()) {
    const auto next = std::find_if(jobs.begin(), jobs.end(), [&](const std::string& job) {
      return !job.empty() && prn.substr(0, job.size()) == job;
    });
    if (next == jobs.end()) return false;
    prn.remove_prefix(next->size());
    jobs.erase(next);
  }
  return jobs.empty();
}

class PrintingRuns : public ::testing::TestWithParam<size_t> {};

TEST_P(PrintingRuns, EachJobIsItsRunsAloneAndWhole) {
  const size_t runs = GetParam();
  std::vector<std::string> jobs;
  std::vector<std::string> pdfs;
  for (size_t run = 0; run < runs; ++run) {
    Printed alone = printedAlone(run);
    ASSERT_EQ(alone.pdfs.size(), 2u);
    jobs.insert(jobs.end(), alone.jobs.begin(), alone.jobs.end());
    pdfs.insert(pdfs.end(), alone.pdfs.begin(), alone.pdfs.end());
  }
  std::sort(pdfs.begin(), pdfs.end());

  const std::vector<std::unique_ptr<Session>> sessions = printAtOnce(runs);
  ASSERT_EQ(sessions.size(), runs);
  const std::filesystem::path directory = sessions.front()->directory();
  EXPECT_TRUE(eachJobOnceAndWhole(sessions.front()->file("LPT1.PRN"), jobs));
  EXPECT_TRUE(pdfsIn(directory) == pdfs) << "a PDF holds another run's job, or a part of one";
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    EXPECT_NE(entry.path().extension(), ".JOB") << entry.path() << " is left";
}

INSTANTIATE_TEST_SUITE_P(AtOnce, PrintingRuns, ::testing::Values(size_t{2}, size_t{8}),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::to_string(info.param) + "Runs";
                         });

}  // namespace
}  // namespace trv::e2e
