// The program's error numbers for what the Windows API reports (GetLastError), beside those of
// the C runtime in error_numbers.h. Windows only.
#pragma once

namespace platform {

int ErrorNumberOfWindowsError(unsigned long windows_error);
// For the error the last failed Windows call left.
int LastWindowsErrorNumber();

}  // namespace platform
