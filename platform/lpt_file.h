// The printer device that appends what it is given to the file LPT1.PRN in
// the current directory (created when missing). A file that cannot take the
// bytes is a printer failure.
#pragma once

#include <string>

#include "console/printer.h"

namespace trv {

class LptFileDevice : public PrinterDevice {
 public:
  explicit LptFileDevice(std::string path = "LPT1.PRN") : path_(std::move(path)) {}
  ~LptFileDevice() override;
  void write(std::string_view bytes) override;
  void endJob() override { close(); }
  void abandonJob() override { close(); }

 private:
  void close();
  std::string path_;
  int fd_ = -1;
};

}  // namespace trv
