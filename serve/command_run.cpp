// The command line run into a CommandOutput.
#include "serve/command_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "cli/command_line.h"
#include "formats/byte_output.h"
#include "posix/fd.h"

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
  if (message.rfind(kMessageStart, 0) == 0) message.erase(0, kMessageStart.size());
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return message;
}

}  // namespace

void CommandOutput::write(const char* data, size_t size) {
  std::unique_lock lock(mutex_);
  if (abandoned_) return;
  piece_.append(data, size);
  bool handed = false;
  while (piece_.size() >= kOutputPiece) {
    pieces_.emplace_back(piece_.substr(0, kOutputPiece));
    piece_.erase(0, kOutputPiece);
    waiting_ += kOutputPiece;
    handed = true;
  }
  if (!handed) return;
  lock.unlock();
  ready_();
  lock.lock();
  taken_.wait(lock, [&] { return abandoned_ || waiting_ < kOutputWaiting; });
}

void CommandOutput::finish(int status, std::string error) {
  {
    std::lock_guard lock(mutex_);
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

std::optional<std::string> CommandOutput::take() {
  std::lock_guard lock(mutex_);
  if (pieces_.empty()) return std::nullopt;
  std::string piece = std::move(pieces_.front());
  pieces_.pop_front();
  waiting_ -= piece.size();
  taken_.notify_all();
  return piece;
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
  taken_.notify_all();
}

void runCommand(const std::vector<std::string>& arguments, const Date& today,
                CommandOutput& output) {
  OutputSink out(output);
  StringSink err;
  CommandLineContext context{out, err, false, today};
  const CommandLineResult result = runCommandLine(arguments, context);
  output.finish(result.status, messageOf(err.take()));
}

void runCommandProcess(const std::string& program, const std::vector<std::string>& arguments,
                       CommandOutput& output) {
  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) < 0) return output.finish(1, std::strerror(errno));
  UniqueFd outRead(out[0]), outWrite(out[1]);
  if (pipe2(err, O_CLOEXEC) < 0) return output.finish(1, std::strerror(errno));
  UniqueFd errRead(err[0]), errWrite(err[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outWrite.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errWrite.get(), STDERR_FILENO);
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  outWrite.reset();
  errWrite.reset();
  if (spawned != 0) return output.finish(1, std::strerror(spawned));
  std::string message;
  char buffer[64 * 1024];
  pollfd fds[2] = {{outRead.get(), POLLIN, 0}, {errRead.get(), POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        fds[k].fd = -1;
        --open;
      } else if (k == 0) {
        output.write(buffer, static_cast<size_t>(n));
      } else {
        message.append(buffer, static_cast<size_t>(n));
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  output.finish(WIFEXITED(status) ? WEXITSTATUS(status) : 1, messageOf(message));
}

}  // namespace trv::serve
