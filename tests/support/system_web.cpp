#include <emscripten.h>

#include "support/system.h"

// The tests of the browser build run under node on the machine's real files. Node is the only
// process: it starts no tools of the build machine and has no file size limit to set. Process
// has no form here: the tests that start programs are not built for node.

namespace test_support {
namespace {

// The C library of the build answers for a user and a mask of its own; node knows the real
// ones, which the files on the disk obey.
// clang-format off
EM_JS(int, HostUserIsRoot, (), {
  return process.geteuid() === 0 ? 1 : 0;
});
EM_JS(int, HostSwapFileMask, (int mask), {
  return process.umask(mask);
});
// clang-format on

}  // namespace

unsigned SwapFileMask(unsigned mask) {
  return static_cast<unsigned>(HostSwapFileMask(static_cast<int>(mask)));
}

bool PermissionsDoNotApply() {
  return HostUserIsRoot() != 0;
}

NoFileMayGrow::NoFileMayGrow() = default;
NoFileMayGrow::~NoFileMayGrow() = default;

bool BuildMachineToolsRun() {
  return false;
}

std::optional<std::string> CommandOutput(const std::string&, int&) {
  return std::nullopt;
}

}  // namespace test_support
