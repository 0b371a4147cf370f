// Fixtures for the in-process tests: a switched-on machine on the headless backend, and one that
// also works in a fresh directory of its own, since every file operation of the program names
// files in the current directory.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backends/headless_backend.h"
#include "platform/machine.h"

namespace platform_test {

// A headless backend that runs actions at given times of its virtual clock, as the replay tool
// feeds scripted input: what the program sees when it polls or pauses.
class ScriptedBackend : public platform::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;

  void At(std::int64_t ms, std::function<void()> action) {
    script_.emplace_back(ms, std::move(action));
    std::stable_sort(script_.begin(), script_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }

 protected:
  bool RunDue() override {
    bool ran = false;
    while (!script_.empty() && script_.front().first <= ElapsedMs()) {
      auto action = std::move(script_.front().second);
      script_.erase(script_.begin());
      action();
      ran = true;
    }
    return ran;
  }
  std::int64_t NextDue() const override { return script_.empty() ? -1 : script_.front().first; }

 private:
  std::vector<std::pair<std::int64_t, std::function<void()>>> script_;
};

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallBackend(&backend_);
    platform::PowerOn();
  }
  void TearDown() override { platform::InstallBackend(nullptr); }

  ScriptedBackend backend_;
};

class TempDirTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lapvault-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }

  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    MachineTest::TearDown();
  }

  static void WriteBytes(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << name;
  }

  static std::string ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The names in the directory, sorted; temporary files left behind would show up here.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

}  // namespace platform_test
