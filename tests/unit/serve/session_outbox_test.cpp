// A terminal session's messages to its tab: in order, one write at a time,
// and the message being written kept whole when the tab goes mid-write.
#include "serve/session_outbox.h"

#include <gtest/gtest.h>

namespace trv::serve {
namespace {

// Longer than a string keeps in itself, so that its bytes live on the heap.
const std::string kScreen(300, 'x');

TEST(ServeSessionOutbox, MessagesGoInOrderOneWriteAtATime) {
  SessionOutbox outbox;
  outbox.add(false, kScreen);
  outbox.add(true, R"({"type":"end"})");
  const SessionMessage* first = outbox.startWrite();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->text);
  EXPECT_EQ(first->bytes, kScreen);
  EXPECT_EQ(outbox.startWrite(), nullptr) << "a second write while the first goes on";
  EXPECT_EQ(outbox.size(), 2U);
  outbox.writeEnded();
  const SessionMessage* second = outbox.startWrite();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->text);
  EXPECT_EQ(second->bytes, R"({"type":"end"})");
  outbox.writeEnded();
  EXPECT_EQ(outbox.size(), 0U);
  EXPECT_EQ(outbox.startWrite(), nullptr);
}

// The tab gone while the program's screen is on its way: the write still
// reads the message until it ends, and then nothing is left to write.
TEST(ServeSessionOutbox, DroppedMidWriteKeepsTheMessageBeingWrittenUntilItsWriteEnds) {
  SessionOutbox outbox;
  outbox.add(false, kScreen);
  outbox.add(false, kScreen + "y");
  const SessionMessage* written = outbox.startWrite();
  ASSERT_NE(written, nullptr);
  const char* bytes = written->bytes.data();
  outbox.drop();
  outbox.add(true, R"({"type":"end"})");
  EXPECT_EQ(outbox.size(), 1U);
  EXPECT_EQ(written->bytes.data(), bytes);
  EXPECT_EQ(written->bytes, kScreen);
  EXPECT_EQ(outbox.startWrite(), nullptr);
  outbox.writeEnded();
  EXPECT_EQ(outbox.size(), 0U);
  EXPECT_FALSE(outbox.writing());
  EXPECT_EQ(outbox.startWrite(), nullptr);
  outbox.writeEnded();
  EXPECT_EQ(outbox.size(), 0U) << "a write ended twice drops nothing more";
}

TEST(ServeSessionOutbox, DroppedBetweenWritesLeavesNothing) {
  SessionOutbox outbox;
  outbox.add(false, kScreen);
  outbox.drop();
  EXPECT_EQ(outbox.size(), 0U);
  EXPECT_EQ(outbox.startWrite(), nullptr);
  outbox.writeEnded();
  EXPECT_EQ(outbox.size(), 0U);
}

}  // namespace
}  // namespace trv::serve
