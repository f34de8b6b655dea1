// A printed job as text through TextPrinter, against the job worked out on
// its own terms (tests/job_text.h): jobs made of the pieces printed jobs
// hold, lines of every length around the sixteen bytes the printer reads at
// a time, their line ends, print-style sequences, the double-width control
// and code page 437 glyphs at every place, given whole or cut into two
// writes anywhere; runs longer than the writer's buffer.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cli/printed_job.h"
#include "tests/job_text.h"

namespace trv {
namespace {

std::string textOf(const std::vector<std::string_view>& writes) {
  StringSink sink;
  ByteWriter out(sink);
  TextPrinter printer(out);
  for (std::string_view bytes : writes) printer.write(bytes);
  out.flush();
  return sink.take();
}

// A job of pieces drawn at random.
std::string jobOf(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {"\r\n",
                                                   "\f",
                                                   "\x1b@",
                                                   "\x1b"
                                                   "E",
                                                   "\x1b!\x04",
                                                   "\x1b!\x14",
                                                   "\x0e",
                                                   "\xb3",
                                                   "\xdb\xdb",
                                                   "\x7f",
                                                   "\xe1"};
  std::uniform_int_distribution<int> pieces(0, 12);
  std::uniform_int_distribution<size_t> which(0, kPieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 40);
  std::string job;
  for (int n = pieces(random); n > 0; --n) {
    job.append(static_cast<size_t>(length(random)), 'x');
    job += kPieces[which(random)];
  }
  return job;
}

TEST(PrintedText, EveryJobReadsAsItsTextWholeOrCut) {
  std::mt19937 random(16);
  for (int k = 0; k < 400; ++k) {
    const std::string job = jobOf(random);
    const std::string expected = test::jobAsText(job);
    ASSERT_EQ(textOf({job}), expected) << testing::PrintToString(job);
    for (size_t cut = 0; cut <= job.size(); ++cut) {
      const std::string_view bytes(job);
      ASSERT_EQ(textOf({bytes.substr(0, cut), bytes.substr(cut)}), expected)
          << testing::PrintToString(job) << " cut at " << cut;
    }
  }
}

TEST(PrintedText, RunsLongerThanTheBufferComeThroughWhole) {
  const size_t buffer = ByteWriter::kBufferSize;
  for (size_t length : {buffer / 2 - 1, buffer / 2, buffer / 2 + 17, buffer + 3, 3 * buffer}) {
    const std::string run(length, 'x');
    const std::string job = run + "\r\n\xb3" + run + "\x1b@" + run + "\f";
    EXPECT_EQ(textOf({job}), test::jobAsText(job)) << length;
  }
}

}  // namespace
}  // namespace trv
