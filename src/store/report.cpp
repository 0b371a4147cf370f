#include "store/report.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "platform/file_names.h"
#include "platform/text_file.h"
#include "store/report_csv.h"
#include "store/report_pdf.h"

namespace report {
namespace {

// The hidden file the PDF is drawn into before it takes the place of the old report.
struct Draft {
  std::string name;
  std::FILE* file = nullptr;
};

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// An existing report of that name in another letter case keeps its name. A read-only old
// report is not replaced, as the driver files and "select.mem" are not.
int FindTarget(std::string_view name, std::string& target) {
  const auto existing = platform::FindEntry(name);
  target = existing ? *existing : platform::Cp437ToUtf8(name);
  struct stat info;
  if (!existing || ::stat(target.c_str(), &info) != 0) return 0;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (::access(target.c_str(), W_OK) != 0) return errno;
  return 0;
}

int OpenDraft(Draft& draft) {
  std::string pattern = ".lapvault-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return errno;
  draft.name = pattern;
  if (::fchmod(fd, NewFileMode()) != 0 || (draft.file = ::fdopen(fd, "wb")) == nullptr) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  return 0;
}

int CloseDraft(Draft& draft) {
  int error = 0;
  if (std::fflush(draft.file) != 0) error = errno;
  if (error == 0 && ::fsync(::fileno(draft.file)) != 0) error = errno;
  if (std::fclose(draft.file) != 0 && error == 0) error = errno;
  draft.file = nullptr;
  return error;
}

void DiscardDraft(Draft& draft) {
  if (draft.file != nullptr) std::fclose(draft.file);
  draft.file = nullptr;
  if (!draft.name.empty()) ::unlink(draft.name.c_str());
  draft.name.clear();
}

int WriteCsv() {
  platform::TextWriter out;
  if (const int error = out.Create(kCsvName); error != 0) return error;
  WriteCsvReport(out);
  return out.Commit();
}

}  // namespace

Outcome WriteReport(std::string_view date) {
  std::string target;
  Draft draft;
  int error = FindTarget(kPdfName, target);
  if (error == 0) error = OpenDraft(draft);
  if (error == 0) error = DrawPdfReport(draft.file, date);
  if (error == 0) error = CloseDraft(draft);
  if (error != 0) {
    DiscardDraft(draft);
    return {error, kPdfName};
  }
  // The PDF is complete and checked before the CSV replaces the old one, and it is put in
  // place last, so that a failure of either file leaves both old ones. Only that last rename,
  // which the checks before have all but made sure of, could fail after the CSV has changed.
  error = WriteCsv();
  if (error != 0) {
    DiscardDraft(draft);
    return {error, kCsvName};
  }
  if (std::rename(draft.name.c_str(), target.c_str()) != 0) {
    error = errno;
    DiscardDraft(draft);
    return {error, kPdfName};
  }
  return {};
}

}  // namespace report
