#include "import/csv/book_folder.h"

#include "import/csv/driver_rows.h"
#include "platform/cp437.h"
#include "platform/dir_search.h"
#include "platform/error_numbers.h"
#include "store/conflict_copies.h"
#include "store/drivers.h"

namespace importer {

BookRows ReadBookRows() {
  BookRows rows;
  rows.csv = DriverRowsHeader();
  rows.sources = {"", "the header"};
  platform::DirectorySearch search;
  for (bool found = search.FindFirst("*.crr", platform::kArchiveAttribute); found;
       found = search.FindNext()) {
    const std::string name(search.Name());
    if (conflict_copies::IsConflictCopy(name)) continue;
    drivers::DriverRec driver;
    if (const int error = drivers::ReadDriverFile(name, driver)) {
      rows.fault = platform::Cp437ToUtf8(name) + ": " + std::string(platform::ReasonFor(error));
      return rows;
    }
    rows.csv += DriverRows(driver, driver);
    // As many names as DriverRows gives lines, or the origins of later drivers would shift.
    for (int c = 1; c <= 16; ++c)
      rows.sources.push_back(platform::Cp437ToUtf8(name) + ", circuit " + std::to_string(c));
  }
  if (const int error = search.Error()) {
    rows.fault = std::string(platform::ReasonFor(error));
  } else if (rows.sources.size() == 2) {
    rows.fault = "the folder holds no driver files (*.crr)";
  }
  return rows;
}

}  // namespace importer
