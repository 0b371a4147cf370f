// A directory reader whose every read fails with the given error, as a failing disk or a lost
// network share gives it; put back at the end of the object's life.
#pragma once

#include <string>
#include <vector>

#include "platform/host/dir_reader.h"

namespace test_support {

class FailingDirectoryReader : public platform::DirectoryReader {
 public:
  explicit FailingDirectoryReader(int error) : error_(error) { platform::UseDirectoryReader(this); }
  ~FailingDirectoryReader() override { platform::UseDirectoryReader(nullptr); }
  FailingDirectoryReader(const FailingDirectoryReader&) = delete;
  FailingDirectoryReader& operator=(const FailingDirectoryReader&) = delete;

  // What was read before the failure is handed over too: it must not be taken for the whole.
  int ReadNames(std::vector<std::string>& names) override {
    DirectoryReader::ReadNames(names);
    if (!names.empty()) names.pop_back();
    return error_;
  }

 private:
  int error_;
};

}  // namespace test_support
