// What the tests ask of the file system where it is POSIX's: on Linux, and under node for the
// browser build's tests, which work on the machine's real files.
#include <stdlib.h>

#include <stdexcept>

#include "support/system.h"

namespace test_support {

std::filesystem::path MakeTempDir(std::string_view prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

bool HasPermissionBits() {
  return true;
}

std::string HandMadeDriverFileName() {
  return "Jo:Smit.crr";
}

}  // namespace test_support
