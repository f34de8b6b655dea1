// The queue of a terminal session's messages to its tab.
#include "serve/session_outbox.h"

namespace trv::serve {

void SessionOutbox::add(bool text, std::string bytes) {
  if (!dropped_) messages_.push_back({text, std::move(bytes)});
}

const SessionMessage* SessionOutbox::startWrite() {
  if (writing_ || dropped_ || messages_.empty()) return nullptr;
  writing_ = true;
  // The pointer stays good while add() appends, since push_back on a deque leaves references to
  // its elements valid.
  return &messages_.front();
}

void SessionOutbox::writeEnded() {
  if (!writing_) return;
  writing_ = false;
  messages_.pop_front();
}

void SessionOutbox::drop() {
  dropped_ = true;
  // With three queued and the first being written, the last two go and writeEnded() pops the
  // first.
  messages_.erase(writing_ ? messages_.begin() + 1 : messages_.begin(), messages_.end());
}

}  // namespace trv::serve
