// The printouts handed to a browser tab of trvl serve: only a socket of the
// right kind, from this process or its parent, is taken for the number in
// the environment, and a job reaches it as its title and its PDF.
#include "print/session_printouts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace trv {
namespace {

// Offers sessionPrintouts a series of descriptor numbers through the environment, then sends a
// printout over a socket pair and receives it at the other end. Variable holds a number for one
// scope and unsets it on leaving, so no value reaches the next check. The second test passes its
// socket to sendPrintout directly and needs no variable.
struct Variable {
  explicit Variable(const std::string& value) { setenv(kPrintoutsVariable, value.c_str(), 1); }
  ~Variable() { unsetenv(kPrintoutsVariable); }
};

TEST(SessionPrintouts, OnlyADatagramSequenceSocketOfThisRunIsTaken) {
  unsetenv(kPrintoutsVariable);
  EXPECT_EQ(sessionPrintouts(), std::nullopt);
  int stream[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, stream), 0);
  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  const int file = open("/dev/null", O_WRONLY);
  // The values range from text that is no number, as x3, to open descriptors of the wrong kind:
  // file and pipes[1] are not sockets, and stream[0] is one, but of type SOCK_STREAM.
  for (const std::string& value :
       {std::string(""), std::string("x3"), std::string("99999"), std::to_string(file),
        std::to_string(pipes[1]), std::to_string(stream[0]), std::string("1")}) {
    Variable variable(value);
    EXPECT_EQ(sessionPrintouts(), std::nullopt) << value;
  }
  int sequence[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sequence), 0);
  // The test made this pair itself, so the socket's peer is this process.
  Variable variable(std::to_string(sequence[1]));
  EXPECT_EQ(sessionPrintouts(), sequence[1]);
  for (int fd : {stream[0], stream[1], pipes[0], pipes[1], file, sequence[0], sequence[1]}) {
    close(fd);
  }
}

TEST(SessionPrintouts, AJobArrivesAsItsTitleAndItsPdf) {
  int sequence[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sequence), 0);
  const int file = newPrintoutFile();
  ASSERT_GE(file, 0);
  const std::string pdf = "%PDF-1.4 the job";
  ASSERT_EQ(write(file, pdf.data(), pdf.size()), static_cast<ssize_t>(pdf.size()));
  sendPrintout(sequence[1], "TRIVELO chart for ANN LEE", file);

  char title[256];
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  iovec data{title, sizeof title};
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  // MSG_DONTWAIT makes a printout that was not sent fail the test instead of hanging it.
  const ssize_t n = recvmsg(sequence[0], &message, MSG_DONTWAIT);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(title, static_cast<size_t>(n)), "TRIVELO chart for ANN LEE");
  cmsghdr* rights = CMSG_FIRSTHDR(&message);
  ASSERT_NE(rights, nullptr);
  int received = -1;
  std::memcpy(&received, CMSG_DATA(rights), sizeof received);
  std::string contents(pdf.size(), '\0');
  // A passed descriptor shares its file offset with the sender's, which the write moved to 16;
  // pread starts at 0 regardless.
  EXPECT_EQ(pread(received, contents.data(), contents.size(), 0), static_cast<ssize_t>(pdf.size()));
  EXPECT_EQ(contents, pdf);
  close(received);
  close(sequence[0]);
  close(sequence[1]);
}

}  // namespace
}  // namespace trv
