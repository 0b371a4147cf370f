// The folder the running program was started from, whatever its length. Windows only.
#pragma once

#include <string>

namespace platform {

std::wstring ProgramFolder();

}  // namespace platform
