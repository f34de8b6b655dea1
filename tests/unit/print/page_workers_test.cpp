// The pages of a PDF document drawn by worker threads: handed back in the
// order they were added, however long each takes and however the workers
// sleep between them, with few under way at once; a failure comes back with
// its page; a document of one page is drawn where it comes.
#include "print/page_workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace trv {
namespace {

PrintedPage sheetNumbered(int n) {
  PrintedPage sheet;
  sheet.add(0, 0, kPicaPitch, false, "PAGE " + std::to_string(n));
  return sheet;
}

// The content of a page: its sheet's text, after a while that differs from
// page to page, so that the pages are done out of their order.
void drawSlowly(DrawnPage& page) {
  const std::string& text = page.sheet.text;
  const auto busy = std::chrono::microseconds((text.back() - '0') * 17 % 90);
  const auto end = std::chrono::steady_clock::now() + busy;
  while (std::chrono::steady_clock::now() < end) {
  }
  page.content = text;
}

// Pages added in bursts with pauses between them long enough for the
// workers to fall asleep come back in their order, each drawn and
// deflated, and no more than a few dozen are ever under way.
TEST(PageWorkersTest, PagesComeBackInTheirOrderWithFewUnderWay) {
  for (const unsigned workers : {1u, 3u, 0u}) {
    SCOPED_TRACE(workers);
    PageWorkers pages(drawSlowly, workers);
    std::vector<std::string> handed;
    std::set<std::string> handedSheets;
    size_t added = 0;
    size_t mostUnderWay = 0;
    const auto done = [&](DrawnPage& page) {
      EXPECT_FALSE(page.deflated.empty());
      handed.push_back(page.content);
      handedSheets.insert(page.sheet.text);
    };
    for (int n = 0; n < 400; ++n) {
      PrintedPage sheet = sheetNumbered(n);
      pages.add(sheet);
      ++added;
      // The room of a page handed back, or none.
      EXPECT_TRUE(sheet.text.empty() || handedSheets.count(sheet.text) == 1) << sheet.text;
      pages.take(done, false);
      mostUnderWay = std::max(mostUnderWay, added - handed.size());
      if (n % 50 == 49) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pages.take(done, true);
    ASSERT_EQ(handed.size(), 400u);
    for (int n = 0; n < 400; ++n)
      EXPECT_EQ(handed[static_cast<size_t>(n)], "PAGE " + std::to_string(n));
    EXPECT_LE(mostUnderWay, 48u);
  }
}

TEST(PageWorkersTest, AFailedPageComesBackWithWhatItThrewAndEndsTheDocument) {
  PageWorkers pages([](DrawnPage& page) {
    if (page.sheet.text == "PAGE 7") throw std::runtime_error("page 7 cannot be drawn");
    page.content = page.sheet.text;
  });
  std::vector<std::string> handed;
  const auto done = [&](DrawnPage& page) { handed.push_back(page.content); };
  for (int n = 0; n < 30; ++n) {
    PrintedPage sheet = sheetNumbered(n);
    pages.add(sheet);
  }
  try {
    pages.take(done, true);
    FAIL() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "page 7 cannot be drawn");
  }
  ASSERT_EQ(handed.size(), 7u);
  EXPECT_EQ(handed.back(), "PAGE 6");
}

TEST(PageWorkersTest, ADocumentOfOnePageIsDrawnWhereItComes) {
  const std::thread::id here = std::this_thread::get_id();
  for (const int count : {1, 2}) {
    SCOPED_TRACE(count);
    std::vector<std::thread::id> drawers(static_cast<size_t>(count));
    PageWorkers pages([&](DrawnPage& page) {
      drawers[static_cast<size_t>(page.sheet.text.back() - '0')] = std::this_thread::get_id();
      page.content = page.sheet.text;
    });
    for (int n = 0; n < count; ++n) {
      PrintedPage sheet = sheetNumbered(n);
      pages.add(sheet);
      pages.take([](DrawnPage&) {}, false);
    }
    pages.take([](DrawnPage&) {}, true);
    for (const std::thread::id drawer : drawers) EXPECT_EQ(drawer == here, count == 1);
  }
}

}  // namespace
}  // namespace trv
