#include <shlobj.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/host/desktop_book.h"
#include "platform/host/win32/book_preparation.h"
#include "platform/host/win32/program_folder.h"
#include "platform/host/win32/utf16.h"

namespace platform {
namespace {

std::string Shown(const std::wstring& path) {
  return Utf16ToUtf8(path).value_or("?");
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The names of the plain files (directories == false) or of all entries of a folder.
std::vector<std::wstring> NamesIn(const std::wstring& folder, bool files_only) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (files_only && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    names.push_back(name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

bool HasIgnoringCase(const std::vector<std::wstring>& names, const std::wstring& name) {
  for (const std::wstring& entry : names) {
    if (::CompareStringOrdinal(entry.c_str(), static_cast<int>(entry.size()), name.c_str(),
                               static_cast<int>(name.size()), TRUE) == CSTR_EQUAL)
      return true;
  }
  return false;
}

// A copy of the programs unpacked from the zip carries its book with it, in this folder beside
// them, so that it never opens the book of the installed copy on the PC it is started on.
std::wstring PortableBook() {
  const std::wstring book = ProgramFolder() + L"\\Book";
  return IsFolder(book) ? book : std::wstring();
}

std::wstring DocumentsBook() {
  PWSTR documents = nullptr;
  std::wstring book;
  if (::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents) == S_OK)
    book = std::wstring(documents) + L"\\Lapvault";
  ::CoTaskMemFree(documents);
  return book;
}

// The temporary copy's name in the book, with nothing there: what an earlier process of the
// same number left, or a link planted at that name, is removed (a link alone, not what it
// points to). The copy is then created only where nothing is, so that it never follows a link.
std::wstring FreshCopyName(const std::wstring& book) {
  const std::wstring partial =
      book + L"\\.lapvault-copy." + std::to_wstring(::GetCurrentProcessId());
  ::DeleteFileW(partial.c_str());
  return partial;
}

// A book shared through Syncthing keeps the lock of the Lapvault that has it open and the files
// being written (".lapvault-" and some letters) on this machine; the book's own rules are kept.
bool WriteSyncIgnore(const std::wstring& book) {
  const std::wstring target = book + L"\\.stignore";
  if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  static const char kRules[] =
      "// Lapvault: the lock of the program that has the book open and the files\n"
      "// it is writing belong to this machine alone.\n"
      ".lapvault.lock\n"
      ".lapvault-*\n";
  const std::wstring partial = FreshCopyName(book);
  const HANDLE file = ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool whole = ::WriteFile(file, kRules, sizeof kRules - 1, &written, nullptr) &&
                     written == sizeof kRules - 1 && ::FlushFileBuffers(file);
  ::CloseHandle(file);
  // Without MOVEFILE_REPLACE_EXISTING: a .stignore that appeared meanwhile is the book's own.
  const bool placed =
      whole && (::MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) ||
                ::GetLastError() == ERROR_ALREADY_EXISTS);
  ::DeleteFileW(partial.c_str());
  return placed;
}

// SHCreateDirectoryExW takes only a full path: a book named relative to the current folder is
// that folder's. A name that cannot be made full stays as given, for the refusal to name.
std::wstring FullPath(const std::wstring& path) {
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return full;
}

// Explorer runs a program opened inside a zip from a copy of it alone in the temporary folder
// (Temp1_NAME.zip), and other tools do the same: without the installation files beside it.
bool StartedInsideZip(const std::wstring& folder) {
  std::wstring temp(MAX_PATH + 1, L'\0');
  const DWORD length = ::GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
  temp.resize(length <= MAX_PATH ? length : 0);
  std::wstring lower = folder + L"\\";
  ::CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
  ::CharLowerBuffW(temp.data(), static_cast<DWORD>(temp.size()));
  return lower.find(L".zip\\") != std::wstring::npos ||
         (!temp.empty() && lower.compare(0, temp.size(), temp) == 0);
}

std::vector<std::string> files_to_import;

// A folder the program opens as its book: one that holds the book's circuits or a driver file,
// or nothing yet (a new book the user made for it).
bool IsBookFolder(const std::wstring& folder) {
  if (NamesIn(folder, false).empty()) return true;
  for (const std::wstring& name : NamesIn(folder, true)) {
    const bool driver = name.size() > 4 && ::CompareStringOrdinal(name.c_str() + name.size() - 4, 4,
                                                                  L".crr", 4, TRUE) == CSTR_EQUAL;
    if (driver || HasIgnoringCase({name}, L"Circuits.dat")) return true;
  }
  return false;
}

// The book a program given none opens.
std::wstring DefaultBook() {
  const std::wstring portable = PortableBook();
  return portable.empty() ? DocumentsBook() : portable;
}

}  // namespace

// Explorer passes the files dropped onto the program; far more than that is no drop.
constexpr int kMostOperands = 10000;

const DesktopBookUsage kDesktopBookUsage{
    "[FOLDER] [FILE]...",
    "Keeps a book of lap times in a 640 x 480 window. The book is FOLDER, by default\n"
    "the folder Book beside lapvault.exe where there is one (the portable copy), and\n"
    "otherwise Documents\\Lapvault. The installation files the book lacks are copied\n"
    "in; a file it has, in any letter case, is kept. FOLDER is a book when it holds\n"
    "Circuits.dat or driver files, is empty or does not exist yet; the results files,\n"
    "CSV files and folders of results files given are imported into the book first,\n"
    "as lapvault-import --apply imports them.",
    kMostOperands};

// The import's help gives it in its line of --book, beside "the book folder (default: ".
const char* const kDefaultBookShown = "Book beside it, or Documents\\Lapvault";

std::string PrepareBook(const std::wstring& book, const std::wstring& data) {
  if (!IsFolder(data)) return "the installation files are missing (" + Shown(data) + ")";
  const DWORD attributes = ::GetFileAttributesW(book.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return "the book " + Shown(book) + " is a file, not a folder";
  if (attributes == INVALID_FILE_ATTRIBUTES &&
      ::SHCreateDirectoryExW(nullptr, book.c_str(), nullptr) != ERROR_SUCCESS)
    return "cannot create the book folder " + Shown(book);
  const std::vector<std::wstring> present = NamesIn(book, false);
  for (const std::wstring& name : NamesIn(data, true)) {
    if (HasIgnoringCase(present, name)) continue;
    // Copied beside its place and renamed, so an interrupted copy never leaves half a file;
    // the rename never replaces a file that appeared meanwhile.
    const std::wstring partial = FreshCopyName(book);
    if (!::CopyFileW((data + L"\\" + name).c_str(), partial.c_str(), TRUE) ||
        !::MoveFileExW(partial.c_str(), (book + L"\\" + name).c_str(), MOVEFILE_WRITE_THROUGH)) {
      ::DeleteFileW(partial.c_str());
      return "cannot copy " + Shown(name) + " into the book folder " + Shown(book);
    }
  }
  if (!WriteSyncIgnore(book)) return "cannot write .stignore into the book folder " + Shown(book);
  // The program writes its files into the book, so a book it cannot write to is refused now
  // rather than at the end of a session.
  const std::wstring probe = book + L"\\.lapvault-probe";
  const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "cannot write to the book folder " + Shown(book);
  ::CloseHandle(file);
  return {};
}

std::string EnterDesktopBook(const std::vector<std::string>& operands) {
  std::wstring book;
  files_to_import.clear();
  // Whatever else is given is imported: a file, or a folder that is no book (of results files).
  for (const std::string& operand : operands) {
    const auto given = Utf8ToUtf16(operand);
    if (!given || given->empty()) return "the name " + operand + " cannot be read";
    const std::wstring full = FullPath(*given);
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (attributes == INVALID_FILE_ATTRIBUTES || (folder && IsBookFolder(full))) {
      if (!book.empty()) return "two books are named: " + Shown(book) + " and " + Shown(full);
      book = full;
    } else {
      files_to_import.push_back(Shown(full));
    }
  }
  if (book.empty()) {
    book = DefaultBook();
    if (book.empty()) return "the Documents folder cannot be found; name the book folder";
  }
  const std::wstring data = ProgramFolder() + L"\\data";
  if (!IsFolder(data) && StartedInsideZip(ProgramFolder()))
    return "Lapvault was started from inside its zip: extract the whole zip first (Extract "
           "All), then start lapvault.exe in the folder it makes";
  const std::string refused = PrepareBook(book, data);
  if (!refused.empty()) return refused;
  if (!::SetCurrentDirectoryW(book.c_str())) return "cannot enter the book folder " + Shown(book);
  return {};
}

const std::vector<std::string>& FilesToImport() {
  return files_to_import;
}

std::string DefaultBookFolder() {
  const std::wstring book = DefaultBook();
  return book.empty() ? std::string() : Utf16ToUtf8(book).value_or("");
}

}  // namespace platform
