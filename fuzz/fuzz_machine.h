// The machine a fuzz target runs the program's readers on: the headless backend, a directory of
// its own to put the input file in, and a way back from a fatal I/O error. The program ends a
// fatal error through the backend's Finish; here Finish throws, so that the target can count
// the input as rejected and go on with the next one.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/text_file.h"
#include "support/scripted_backend.h"

namespace fuzz {

// The program would have ended with this exit code.
struct Rejected {
  int exit_code;
};

// Scripted input as in the tests; a fatal end throws instead of ending the process.
class FuzzBackend : public test_support::ScriptedBackend {
 public:
  int Finish(int exit_code) override { throw Rejected{exit_code}; }
};

inline FuzzBackend& Backend() {
  static FuzzBackend backend;
  return backend;
}

// A finding: the input is kept by the fuzzer as a crash.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what);
}

// The fuzzer's own paths (corpus directories, input files, where findings go) are taken from
// the directory it was started in, so before leaving it they are made absolute; findings go
// there too unless told otherwise, not into the directory that is removed at the end. The
// program's own name, argv[0], must stay as it is.
inline void AnchorPaths(int* argc, char*** argv) {
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  const std::string_view kPathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                         "-merge_control_file=", "-features_dir="};
  const std::filesystem::path here = std::filesystem::current_path();
  bool findings_placed = false;
  for (int i = 1; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    if (!arg.empty() && arg[0] != '-') arg = std::filesystem::absolute(arg).string();
    for (std::string_view flag : kPathFlags) {
      if (arg.starts_with(flag) && arg.size() > flag.size()) {
        arg = std::string(flag) + std::filesystem::absolute(arg.substr(flag.size())).string();
        findings_placed =
            findings_placed || flag == "-artifact_prefix=" || flag == "-exact_artifact_path=";
      }
    }
    args.push_back(arg);
  }
  if (!findings_placed) args.push_back("-artifact_prefix=" + (here / "").string());
  pointers.push_back((*argv)[0]);
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(pointers.size() - 1);
  *argv = pointers.data();
}

inline std::filesystem::path& WorkDirectory() {
  static std::filesystem::path dir;
  return dir;
}

// Once per process, from LLVMFuzzerInitialize: the backend in place and a fresh directory of our
// own for the files, removed again when the fuzzer ends.
inline void StartMachine(int* argc, char*** argv) {
  AnchorPaths(argc, argv);
  platform::InstallBackend(&Backend());
  platform::PowerOn();
  std::string pattern = (std::filesystem::temp_directory_path() / "lapvault-fuzz-XXXXXX").string();
  Check(::mkdtemp(pattern.data()) != nullptr, "no temporary directory");
  WorkDirectory() = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(WorkDirectory(), ignored);
  });
}

// The program opens its files by bare name in the current directory. The fuzzer moves there
// with its first input, not at start-up: in fork and merge mode it starts itself again by the
// name it was started with, from the directory it was started in, and runs no input itself.
inline void WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  static bool entered = false;
  if (!entered) std::filesystem::current_path(WorkDirectory());
  entered = true;
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  Check(out.good(), "the input file could not be written");
}

// The lines of a DOS text file, read by other means than the program's reader: a CR ends a
// line and takes one LF right after it along, an LF alone ends a line too, a Ctrl-Z ends the
// file wherever it stands. Each line is cut to its first max_length characters.
inline std::vector<std::string> DosLines(std::string_view input, std::size_t max_length) {
  input = input.substr(0, input.find(platform::kEndOfFile));
  std::vector<std::string> lines;
  while (!input.empty()) {
    const std::size_t end = input.find_first_of("\r\n");
    lines.emplace_back(input.substr(0, std::min(end, max_length)));
    if (end == std::string_view::npos) break;
    const bool cr = input[end] == '\r';
    input.remove_prefix(end + 1);
    if (cr && !input.empty() && input.front() == '\n') input.remove_prefix(1);
  }
  return lines;
}

struct Area {
  int left, top, right, bottom;  // inclusive
  bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The first pixel that differs between the two images outside the areas, as an index into the
// framebuffer; -1 when there is none. Rows that are alike are passed over whole. A check on
// pixels gives the fuzzer nothing to follow, so it is left out of its coverage.
[[clang::no_sanitize("coverage")]] inline long ChangedOutside(const platform::Framebuffer& before,
                                                              const platform::Framebuffer& after,
                                                              const std::vector<Area>& areas) {
  constexpr std::size_t kRow = platform::kScreenWidth;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kRow;
    if (std::memcmp(before.data() + row, after.data() + row, kRow) == 0) continue;
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const std::size_t i = row + static_cast<std::size_t>(x);
      if (before[i] == after[i]) continue;
      bool inside = false;
      for (const Area& area : areas) inside = inside || area.Holds(x, y);
      if (!inside) return static_cast<long>(i);
    }
  }
  return -1;
}

// Graphics open over a screen of all 16 colours in a pattern that repeats nowhere nearby, so
// that a pixel drawn where it should not be is seen whatever its colour, nearly always.
inline void OpenPatternedScreen() {
  platform::initgraph();
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) platform::putpixel(x, y, (x * 7 + y * 5) / 3);
  }
}

}  // namespace fuzz
