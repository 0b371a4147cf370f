// Fixtures for the in-process tests: a switched-on machine on the headless backend, and one that
// also works in a fresh directory of its own, since every file operation of the program names
// files in the current directory.
#pragma once

#include <gtest/gtest.h>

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

#include "platform/machine.h"
#include "support/scripted_backend.h"
#include "support/system.h"

namespace test_support {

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
    dir_ = test_support::MakeTempDir("lapvault-test");
    std::filesystem::current_path(dir_);
  }

  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    MachineTest::TearDown();
  }

  static void WriteBytes(const std::string& name, std::string_view bytes) {
    std::ofstream out(test_support::Utf8Path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << name;
  }

  static std::string ReadBytes(const std::string& name) {
    std::ifstream in(test_support::Utf8Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The names in the directory, sorted; temporary files left behind would show up here.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      names.push_back(test_support::Utf8Name(entry.path()));
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

}  // namespace test_support
