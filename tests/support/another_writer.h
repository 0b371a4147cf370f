// The real write steps, with another program's write (a sync tool's, an editor's) right after
// one of them: "flush" while the new file goes to the disk, "rename" just after it is in place,
// "before rename" in the last moment before it, after every check a writer can make, "before
// new rename" the same for a file that had no old one.
#pragma once

#include <cstdio>

#include <functional>
#include <string>
#include <utility>

#include "platform/write_steps.h"

namespace test_support {

class AnotherWriter : public platform::WriteSteps {
 public:
  // times: how many of the steps named get the write after them, one each.
  AnotherWriter(std::string after, std::function<void()> write, int times = 1)
      : after_(std::move(after)), write_(std::move(write)), times_(times) {
    platform::UseWriteSteps(this);
  }
  ~AnotherWriter() override { platform::UseWriteSteps(nullptr); }
  AnotherWriter(const AnotherWriter&) = delete;
  AnotherWriter& operator=(const AnotherWriter&) = delete;

  int Flush(std::FILE* file) override { return Then("flush", WriteSteps::Flush(file)); }
  int Rename(const std::string& from, const std::string& to) override {
    Then("before rename", 0);
    return Then("rename", WriteSteps::Rename(from, to));
  }
  int RenameNew(const std::string& from, const std::string& to) override {
    Then("before rename", 0);
    Then("before new rename", 0);
    return Then("rename", WriteSteps::RenameNew(from, to));
  }

 private:
  int Then(const std::string& step, int result) {
    if (step == after_ && times_ > 0) {
      --times_;
      write_();
    }
    return result;
  }
  std::string after_;
  std::function<void()> write_;
  int times_;
};

}  // namespace test_support
