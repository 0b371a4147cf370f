// An import file comes from anywhere: a spreadsheet, a results tool, a hand edit. Whatever it
// holds, the reader gives records that line up with the file (each record begins on a later
// line than the one before), and a record it reads without a fault comes back the same when
// written out again in quotes. Merged into a small book, every row is either taken or refused,
// every time that goes in is a time the book can hold, and no driver goes beyond the 25th.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_machine.h"
#include "import/csv/csv_import.h"
#include "import/csv/csv_reader.h"
#include "import/merge/book_import.h"
#include "import/merge/import_cells.h"
#include "store/drivers.h"

namespace {

std::vector<importer::Record> ReadAll(std::string_view text) {
  importer::CsvReader reader(text);
  std::vector<importer::Record> records;
  importer::Record record;
  while (reader.Next(record)) records.push_back(record);
  return records;
}

std::string Quoted(const std::vector<importer::Record>& records) {
  std::string text;
  for (const importer::Record& record : records) {
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
      if (i > 0) text += ',';
      text += '"';
      for (char c : record.fields[i]) text += c == '"' ? std::string("\"\"") : std::string(1, c);
      text += '"';
    }
    text += "\r\n";
  }
  return text;
}

void CheckReader(std::string_view input) {
  const std::vector<importer::Record> records = ReadAll(input);
  std::vector<importer::Record> clean;
  int line = 0;
  for (const importer::Record& record : records) {
    fuzz::Check(record.line > line, "a record does not begin after the one before");
    line = record.line;
    fuzz::Check(!record.fatal || &record == &records.back(), "records after a fatal fault");
    if (record.fault.empty()) clean.push_back(record);
  }
  const std::vector<importer::Record> again = ReadAll(Quoted(clean));
  fuzz::Check(again.size() == clean.size(), "records written out read back as more or fewer");
  for (std::size_t i = 0; i < clean.size(); ++i) {
    fuzz::Check(again[i].fault.empty(), "a record written out reads back with a fault");
    fuzz::Check(again[i].fields == clean[i].fields, "a record written out reads back changed");
  }
}

void CheckMerge(std::string_view input) {
  importer::LoadBook();
  const importer::Import import = importer::ImportRows(input, importer::Options{});
  fuzz::Check(drivers::MaxAantal <= drivers::kScanLimit, "a driver beyond the 25th");
  if (!import.fault.empty()) return;
  fuzz::Check(import.rows_refused <= import.rows, "more refused than read");
  fuzz::Check(import.refused.size() == static_cast<std::size_t>(import.rows_refused),
              "a refused row that is not listed");
  for (const importer::Event& event : import.events) {
    fuzz::Check(event.slot >= 1 && event.slot <= drivers::MaxAantal, "an event outside the table");
    if (event.what != importer::Event::kTime) continue;
    const LapTime time = importer::BookTime(event);
    fuzz::Check(time > 0 && time <= importer::kLongestTime, "a time the book cannot hold");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartMachine(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool book_made = false;
  if (!book_made) {
    constexpr std::string_view kCircuits =
        "Monza\r\nSpa\r\nSilverstone\r\nSuzuka\r\nMonaco\r\nN\x81rburgring\r\n";
    constexpr std::string_view kJo =
        "Jo\r\nSmithers\r\nRedline Racing\r\n   82437   81826   83727\r\n";
    fuzz::WriteInput("Circuits.dat", reinterpret_cast<const std::uint8_t*>(kCircuits.data()),
                     kCircuits.size());
    fuzz::WriteInput("JoSmit.crr", reinterpret_cast<const std::uint8_t*>(kJo.data()), kJo.size());
    book_made = true;
  }
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckReader(input);
  CheckMerge(input);
  return 0;
}
