// A fresh temporary directory as the current one for the targets that read
// the record files, removed again when the fuzzer ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace trv::fuzz {

inline void enterFreshDirectory() {
  static std::string directory =
      (std::filesystem::temp_directory_path() / "trivelo-fuzz-XXXXXX").string();
  if (mkdtemp(directory.data()) == nullptr || chdir(directory.c_str()) != 0) std::abort();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  });
}

}  // namespace trv::fuzz
