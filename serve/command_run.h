// A command of the command line run for a request, off the event loop: on a
// worker thread, runCommandLine writes into a CommandOutput, which hands
// the bytes to the loop in pieces of at least kOutputPiece, the loop taking
// all that wait at once, so that a long chart streams out as it is written
// and never stalls the loop. The worker waits while the client has not
// taken what it was given (so that a response's memory stays bounded), and
// no longer once the connection is gone.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/calendar.h"

namespace trv::serve {

// The bytes handed on at once (at least), and the most that may wait for
// the client.
inline constexpr size_t kOutputPiece = 64 * 1024;
inline constexpr size_t kOutputWaiting = 1024 * 1024;

class CommandOutput {
 public:
  // ready is called (on the worker's thread) whenever there is something
  // new to take: a piece, or the end.
  explicit CommandOutput(std::function<void()> ready) : ready_(std::move(ready)) {}

  // The worker's side.
  void write(const char* data, size_t size);
  void finish(int status, std::string error);

  // The loop's side. The pieces waiting, in their order (none yet: none).
  std::vector<std::string> take();
  // The command has ended and every piece has been taken.
  bool drained();
  // A piece is waiting, or the command has ended: the response can start.
  bool started();
  bool finished();
  int status();
  std::string error();
  // The connection is gone: what the worker writes from now on is dropped.
  void abandon();

 private:
  std::function<void()> ready_;
  std::mutex mutex_;
  std::condition_variable taken_;
  std::string piece_;
  std::deque<std::string> pieces_;
  size_t waiting_ = 0;
  bool finished_ = false;
  bool abandoned_ = false;
  int status_ = 0;
  std::string error_;
};

// Runs the command line with these arguments into output, with today as
// today's date; status and error (the message of its one line, without
// "trvl: ") reach output.finish.
void runCommand(const std::vector<std::string>& arguments, const Date& today,
                CommandOutput& output);

}  // namespace trv::serve
