/*
 * Asks the shell for the user's Documents folder and returns it as UTF-8, or an empty string if
 * that fails.
 */
#include "platform/host/documents_folder.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/host/win32/utf16.h"

namespace platform {

std::string DocumentsFolder() {
  PWSTR documents = nullptr;
  std::string folder;
  if (::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents) == S_OK)
    folder = Utf16ToUtf8(documents).value_or("");
  ::CoTaskMemFree(documents);
  return folder;
}

}  // namespace platform
