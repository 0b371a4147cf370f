// Write steps that fail the Nth step of writing (counting every create, write, flush, close
// and rename), with the error a full disk gives.
#pragma once

#include <string>

#include "platform/error_numbers.h"
#include "platform/write_steps.h"

namespace test_support {

class FailingWriteSteps : public platform::WriteSteps {
 public:
  explicit FailingWriteSteps(int fail_at) : fail_at_(fail_at) { platform::UseWriteSteps(this); }
  ~FailingWriteSteps() override { platform::UseWriteSteps(nullptr); }
  FailingWriteSteps(const FailingWriteSteps&) = delete;
  FailingWriteSteps& operator=(const FailingWriteSteps&) = delete;

  int Create(unsigned permissions, std::string& temporary, std::FILE*& file) override {
    return Step("create") ? platform::kDiskFull : WriteSteps::Create(permissions, temporary, file);
  }
  int Write(std::FILE* file, std::string_view bytes) override {
    return Step("write") ? platform::kDiskFull : WriteSteps::Write(file, bytes);
  }
  int Flush(std::FILE* file) override {
    return Step("flush") ? platform::kDiskFull : WriteSteps::Flush(file);
  }
  int Close(std::FILE* file) override {
    const int closed = WriteSteps::Close(file);  // a failed close still closes
    return Step("close") ? platform::kDiskFull : closed;
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Step("rename") ? platform::kDiskFull : WriteSteps::Rename(from, to);
  }
  int RenameNew(const std::string& from, const std::string& to) override {
    return Step("rename") ? platform::kDiskFull : WriteSteps::RenameNew(from, to);
  }

  int steps() const { return count_; }
  bool failed() const { return !failed_step_.empty(); }
  const std::string& failed_step() const { return failed_step_; }

 private:
  bool Step(const char* name) {
    if (++count_ != fail_at_) return false;
    failed_step_ = name;
    return true;
  }

  int fail_at_;
  int count_ = 0;
  std::string failed_step_;
};

// How many steps a write takes when nothing fails.
template <typename Write>
int StepsOf(Write write) {
  FailingWriteSteps counting(0);
  write();
  return counting.steps();
}

}  // namespace test_support
