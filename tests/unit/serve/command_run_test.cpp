// The output of a command run for a request: what the worker writes reaches
// the loop whole and in order, the worker waits while too much waits for
// the client, and a connection gone lets the worker go.
#include "serve/command_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace trv::serve {
namespace {

// Bytes that differ from place to place, so that a piece lost, doubled or
// out of order shows.
std::string bytesOf(size_t size) {
  std::string bytes(size, '\0');
  for (size_t k = 0; k < size; ++k) bytes[k] = static_cast<char>('a' + (k * 7 + k / 251) % 26);
  return bytes;
}

std::string joined(const std::vector<std::string>& pieces) {
  std::string bytes;
  for (const std::string& piece : pieces) bytes += piece;
  return bytes;
}

TEST(ServeCommandOutput, SmallWritesWaitForAWholePieceOrTheEnd) {
  std::atomic<int> ready = 0;
  CommandOutput output([&] { ++ready; });
  output.write("chart", 5);
  EXPECT_FALSE(output.started());
  EXPECT_TRUE(output.take().empty());
  output.finish(0, "");
  EXPECT_TRUE(output.started());
  EXPECT_FALSE(output.drained());
  EXPECT_EQ(joined(output.take()), "chart");
  EXPECT_TRUE(output.drained());
  EXPECT_EQ(ready, 1);
}

TEST(ServeCommandOutput, WritesOfEverySizeArriveWholeAndInOrder) {
  const std::string bytes = bytesOf(900 * 1024);
  // Writes of a few bytes, of exactly a piece, and of several pieces at once.
  const std::vector<size_t> sizes = {1,  7,   kOutputPiece - 8, kOutputPiece, 3 * kOutputPiece + 5,
                                     13, 4096};
  std::atomic<int> ready = 0;
  CommandOutput output([&] { ++ready; });
  std::vector<std::string> taken;
  size_t at = 0;
  for (size_t k = 0; at < bytes.size(); ++k) {
    const size_t size = std::min(sizes[k % sizes.size()], bytes.size() - at);
    output.write(bytes.data() + at, size);
    at += size;
    if (k % 3 == 0) {
      for (std::string& piece : output.take()) taken.push_back(std::move(piece));
    }
  }
  output.finish(0, "");
  for (std::string& piece : output.take()) taken.push_back(std::move(piece));
  EXPECT_EQ(joined(taken), bytes);
  for (size_t k = 0; k + 1 < taken.size(); ++k) EXPECT_GE(taken[k].size(), kOutputPiece) << k;
  EXPECT_TRUE(output.drained());
  EXPECT_GE(ready, static_cast<int>(taken.size())) << "the loop told of every piece";
}

// The worker writes far more than may wait; the loop takes what it is
// offered whenever told, never more than the most that may wait plus one
// write, and gets every byte.
TEST(ServeCommandOutput, TheWorkerWaitsWhileTooMuchWaits) {
  constexpr size_t kWrite = 8 * 1024;
  const std::string bytes = bytesOf(6 * kOutputWaiting);
  std::mutex mutex;
  std::condition_variable told;
  bool news = false;
  CommandOutput output([&] {
    std::lock_guard lock(mutex);
    news = true;
    told.notify_one();
  });
  std::thread worker([&] {
    for (size_t at = 0; at < bytes.size(); at += kWrite) output.write(bytes.data() + at, kWrite);
    output.finish(0, "");
  });
  std::string received;
  while (!output.drained()) {
    {
      std::unique_lock lock(mutex);
      told.wait(lock, [&] { return news; });
      news = false;
    }
    const std::string batch = joined(output.take());
    EXPECT_LE(batch.size(), kOutputWaiting + kOutputPiece + kWrite);
    received += batch;
  }
  worker.join();
  EXPECT_EQ(received, bytes);
}

TEST(ServeCommandOutput, AConnectionGoneLetsTheWaitingWorkerGo) {
  const std::string bytes = bytesOf(2 * kOutputWaiting);
  CommandOutput output([] {});
  std::atomic<bool> written = false;
  std::thread worker([&] {
    output.write(bytes.data(), bytes.size());  // more than may wait: it waits
    written = true;
    output.write(bytes.data(), bytes.size());  // dropped
    output.finish(0, "");
  });
  while (!output.started()) std::this_thread::yield();
  EXPECT_FALSE(written);
  output.abandon();
  worker.join();
  EXPECT_TRUE(written);
  EXPECT_TRUE(output.take().empty());
  EXPECT_TRUE(output.drained());
}

}  // namespace
}  // namespace trv::serve
