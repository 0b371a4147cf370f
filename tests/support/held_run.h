// A replay run held at a known point while the test does something else: its script writes a
// screenshot into a FIFO beside the book, and the run waits there until the test reads it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "support/replay_runner.h"

namespace test_support {

class HeldRun {
 public:
  // before: the script up to the hold; after: what follows it.
  HeldRun(const Book& book, const std::string& name, const std::string& before,
          const std::string& after = "type x\n")
      : fifo_(book.Beside(name + ".png")) {
    EXPECT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
    run_ = book.StartReplay(before + "shot " + fifo_.string() + "\n" + after, name);
  }

  // Waits until the run stands at the hold, its book taken (the lock is taken at start-up).
  bool ReachedTheHold() const {
    for (int i = 0; i < 3000; ++i) {
      if (run_->HoldsALock()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Reads the screenshot, so the run goes on, and waits for its end.
  ReplayOutcome Release() {
    const int fd = ::open(fifo_.c_str(), O_RDONLY);
    char buffer[4096];
    while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) {
    }
    if (fd >= 0) ::close(fd);
    return run_->Wait();
  }

  RunningReplay& run() { return *run_; }

 private:
  std::filesystem::path fifo_;
  std::unique_ptr<RunningReplay> run_;
};

}  // namespace test_support
