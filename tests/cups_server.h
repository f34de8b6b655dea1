// A private CUPS server for the tests: cupsd started and stopped by the
// test itself with its own configuration, a unix socket in a directory of
// the test's, and two queues whose backend keeps each job in a file (pdfq,
// a PDF printer; rawq, a raw one). The test points CUPS_SERVER at socket()
// before it starts the server.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace trv::test {

class CupsServer {
 public:
  explicit CupsServer(const std::filesystem::path& root) : root_(root) {}
  ~CupsServer() { stop(); }
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  std::filesystem::path socket() const { return root_ / "cups.sock"; }
  std::filesystem::path received() const { return root_ / "received"; }

  // Empty when the server runs, else why it does not.
  std::string start();
  void stop();
  // Runs a CUPS command line against the server; true when it succeeded.
  bool run(const std::string& command);
  // Adds the queues pdfq and rawq.
  bool addQueues();
  // The job the backend has kept, waiting for it a while; empty when none
  // came. Its title, if asked for.
  std::string waitForJob(std::string* title = nullptr);
  // Forgets the jobs kept so far.
  void clearReceived();
  // No job was ever made on the server, finished or not.
  bool nothingReceived();

 private:
  void writeConfiguration();

  std::filesystem::path root_;
  pid_t pid_ = -1;
};

// The files of the directory, in order of their names; those whose names
// end in the extension when one is given.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir,
                                           std::string_view extension = {});

}  // namespace trv::test
