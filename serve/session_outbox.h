// The messages a terminal session sends its tab, in their order and one
// write at a time. The write reads the message from here, so the message
// being written stays whole until its write has ended, even when the tab
// has gone and every other message is dropped.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace trv::serve {

struct SessionMessage {
  bool text = false;  // a JSON notice, or else the program's bytes
  std::string bytes;
};

class SessionOutbox {
 public:
  // Taken only until the outbox is dropped.
  void add(bool text, std::string bytes);
  // The next message, now being written; nullptr while a write goes on,
  // when none waits, and once dropped.
  const SessionMessage* startWrite();
  // The write of the message has ended, done or failed.
  void writeEnded();
  // The tab has gone: the messages waiting go, the one being written once
  // its write ends.
  void drop();

  bool writing() const { return writing_; }
  // The messages waiting, the one being written included.
  size_t size() const { return messages_.size(); }

 private:
  std::deque<SessionMessage> messages_;
  bool writing_ = false;
  bool dropped_ = false;
};

}  // namespace trv::serve
