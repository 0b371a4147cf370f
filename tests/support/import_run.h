// The book and the results file that the import tests run lapvault-import on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/replay_runner.h"

namespace test_support {

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A path as the command line gives it: UTF-8.
inline std::string Utf8String(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

class ImportRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    book_.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "Redline Racing", {{0, 84001, 0}}));
    // A results tool's export: only some columns, in its own order, times in m:ss.ttt.
    WriteFile(csv_,
              "Pos,Last name,First name,Circuit,Qualifying\r\n"
              "1,Smithers,Jo,Monza,1:23.456\r\n"
              "2,Vogt,Lena,monza,1:23.999\r\n"
              "3,Bellini,Marco,Monzza,1:24.100\r\n");
  }

  test_support::ReplayOutcome Import(std::vector<std::string> options) const {
    options.insert(options.begin(), {"--book", Utf8String(book_.dir())});
    options.push_back(Utf8String(csv_));
    return book_.Import(options);
  }

  Book book_;
  // A name outside ASCII, with a blank: it reaches the program as it is on every system.
  std::filesystem::path csv_ = book_.Beside("") / Utf8Path("R\u00e9sultats M\u00e4rz.csv");
};

}  // namespace test_support
