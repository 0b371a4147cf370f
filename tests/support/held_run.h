// A replay run held at a known point while the test does something else. At the hold its
// script writes two screenshots, each into a FIFO in the book (a screenshot goes only to a
// plain name there): the test reads the first, which tells it that the run has come so far,
// and the run then waits in the second, within the same moment of its script, until the test
// reads that one too. The FIFOs go with the object.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "support/replay_runner.h"

namespace test_support {

class HeldRun {
 public:
  // before: the script up to the hold; after: what follows it.
  HeldRun(const Book& book, const std::string& name, const std::string& before,
          const std::string& after = "type x\n")
      : reached_(book.dir() / (name + "-reached.png")), held_(book.dir() / (name + "-held.png")) {
    EXPECT_EQ(::mkfifo(reached_.c_str(), 0600), 0);
    EXPECT_EQ(::mkfifo(held_.c_str(), 0600), 0);
    run_ = book.StartReplay(before + "shot " + reached_.filename().string() + "\nshot " +
                                held_.filename().string() + "\n" + after,
                            name);
  }
  ~HeldRun() {
    run_.reset();
    std::filesystem::remove(reached_);
    std::filesystem::remove(held_);
  }
  HeldRun(const HeldRun&) = delete;
  HeldRun& operator=(const HeldRun&) = delete;

  // Waits until the run stands at the hold; false when it did not come there in time.
  bool ReachedTheHold() { return Drain(reached_); }

  // Lets the run go on from the hold and waits for its end.
  ReplayOutcome Release() {
    Drain(held_);
    return run_->WaitAtMost(60);
  }

  RunningReplay& run() { return *run_; }

 private:
  // Reads one whole screenshot from the FIFO: some bytes, then the end when the run closes it.
  // The reading end is opened without waiting, so a run that never comes leaves the test free.
  static bool Drain(const std::filesystem::path& fifo) {
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool got_bytes = false;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < give_up) {
      pollfd wait{fd, POLLIN, 0};
      ::poll(&wait, 1, 100);
      char buffer[4096];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) got_bytes = true;
      // With no writer, a read gives 0: the end of the screenshot once it has come.
      if (n == 0 && got_bytes) ended = true;
      if (n == 0 && !got_bytes) ::poll(nullptr, 0, 10);
    }
    ::close(fd);
    return ended;
  }

  std::filesystem::path reached_, held_;
  std::unique_ptr<RunningReplay> run_;
};

}  // namespace test_support
