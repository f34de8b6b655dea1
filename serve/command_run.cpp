// The command line run into a CommandOutput.
#include "serve/command_run.h"

#include <string_view>

#include "cli/command_line.h"
#include "formats/byte_output.h"

namespace trv::serve {

namespace {

// Hands what the command line writes to the output.
class OutputSink : public ByteSink {
 public:
  explicit OutputSink(CommandOutput& output) : output_(output) {}
  void write(std::string_view bytes) override { output_.write(bytes.data(), bytes.size()); }

 private:
  CommandOutput& output_;
};

constexpr std::string_view kMessageStart = "trvl: ";

std::string messageOf(std::string message) {
  // "trvl: bad day" becomes "bad day"; rfind from position 0 tests the start alone.
  if (message.rfind(kMessageStart, 0) == 0) message.erase(0, kMessageStart.size());
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return message;
}

}  // namespace

void CommandOutput::write(const char* data, size_t size) {
  std::unique_lock lock(mutex_);
  if (abandoned_) return;
  piece_.append(data, size);
  // Less than a piece stays in piece_ without a call to ready_; finish hands on what is left.
  if (piece_.size() < kOutputPiece) return;
  waiting_ += piece_.size();
  pieces_.push_back(std::move(piece_));
  // A moved-from string has no specified content, so it is cleared before more is appended.
  piece_.clear();
  // ready_ runs without the lock, so that it may call the loop's side, which takes the same mutex.
  lock.unlock();
  ready_();
  lock.lock();
  // The piece is queued before the wait, so waiting_ may pass kOutputWaiting by that piece.
  taken_.wait(lock, [&] { return abandoned_ || waiting_ < kOutputWaiting; });
}

void CommandOutput::finish(int status, std::string error) {
  {
    std::lock_guard lock(mutex_);
    // The last short piece is queued under the same lock that sets finished_, or drained could
    // report the end with bytes still to take.
    if (!piece_.empty()) {
      waiting_ += piece_.size();
      pieces_.push_back(std::move(piece_));
      piece_.clear();
    }
    finished_ = true;
    status_ = status;
    error_ = std::move(error);
  }
  ready_();
}

std::vector<std::string> CommandOutput::take() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> pieces(std::make_move_iterator(pieces_.begin()),
                                  std::make_move_iterator(pieces_.end()));
  pieces_.clear();
  waiting_ = 0;
  // Lets a worker waiting in write go on, now that waiting_ is zero.
  taken_.notify_all();
  return pieces;
}

bool CommandOutput::drained() {
  std::lock_guard lock(mutex_);
  return finished_ && pieces_.empty();
}

bool CommandOutput::started() {
  std::lock_guard lock(mutex_);
  return finished_ || !pieces_.empty();
}

bool CommandOutput::finished() {
  std::lock_guard lock(mutex_);
  return finished_;
}

int CommandOutput::status() {
  std::lock_guard lock(mutex_);
  return status_;
}

std::string CommandOutput::error() {
  std::lock_guard lock(mutex_);
  return error_;
}

void CommandOutput::abandon() {
  std::lock_guard lock(mutex_);
  abandoned_ = true;
  pieces_.clear();
  waiting_ = 0;
  // Wakes a worker blocked in write; its later writes return at once.
  taken_.notify_all();
}

void runCommand(const std::vector<std::string>& arguments, const Date& today,
                CommandOutput& output) {
  OutputSink out(output);
  StringSink err;
  // Messages are gathered apart from the output, so that a refusal reaches finish and not the
  // response's bytes.
  CommandLineContext context{out, err, false, today};
  const CommandLineResult result = runCommandLine(arguments, context);
  output.finish(result.status, messageOf(err.bytes()));
}

}  // namespace trv::serve
