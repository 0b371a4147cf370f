// The preparation of a book folder on Windows, as lapvault-launcher does it on Linux: the
// folder is made if it is missing, and each installation file that it lacks is copied in; a
// file the book has, in any letter case, is never overwritten. Windows only.
#pragma once

#include <string>

namespace platform {

// Empty, or why the book cannot be used (one line for the user).
std::string PrepareBook(const std::wstring& book, const std::wstring& data);

}  // namespace platform
