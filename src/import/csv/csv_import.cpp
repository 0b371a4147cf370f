/*
 * Carries CSV text through to the merge. ImportRows turns away UTF-16, lets ReadHeader map the
 * first record to columns, then passes each later record that is not empty to TakeRecord, where
 * ReadRow checks the cells in turn and TakeRow gets the row together with its fault. A fault in
 * one row goes with that row and reading continues, while a bad header or a fatal fault from
 * CsvReader ends the import through import.fault.
 */
#include "import/csv/csv_import.h"

#include <string>
#include <utility>

#include "import/csv/csv_reader.h"
#include "import/csv/import_columns.h"
#include "import/merge/import_cells.h"

namespace importer {
namespace {

// The merge of a CSV file's rows and the columns its header gave.
struct Sheet {
  RowMerge& merge;
  const Columns& columns;
};

// A column the file lacks reads like an empty cell. The index is in range only because ReadRow
// first compares the field count with the header's, and the view points into record, so it lasts
// no longer than that record's fields.
std::string_view Cell(const Sheet& sheet, const Record& record, Column column) {
  const int at = sheet.columns.at[column];
  return at >= 0 ? std::string_view(record.fields[static_cast<std::size_t>(at)]) : "";
}

std::string ReadText(Sheet& sheet, const Record& record, Column column, std::string_view what,
                     std::size_t longest, std::string& text) {
  return ReadRowText(sheet.merge, "line " + std::to_string(record.line),
                     Cell(sheet, record, column), what, longest, text);
}

// Either column alone is enough, but when both are filled they must lead to the same circuit.
// Number 3 beside the name of circuit 5 gives a fault; neither is preferred.
std::string ReadCircuit(const Sheet& sheet, const Record& record, BookRow& row) {
  const std::string_view number = Cell(sheet, record, kCircuitNumber);
  const std::string_view name = Cell(sheet, record, kCircuitName);
  const int by_number = FindCircuit(number);
  const int by_name = FindCircuit(name);
  if (!number.empty() && by_number == 0) return "unknown circuit number " + Quoted(number);
  if (!name.empty() && by_name == 0) return "unknown circuit " + Quoted(name);
  if (by_number != 0 && by_name != 0 && by_number != by_name) {
    return "circuit number " + std::to_string(by_number) + " is " + CircuitName(by_number) +
           " in this book, not " + Quoted(name);
  }
  row.circuit = by_number != 0 ? by_number : by_name;
  return row.circuit == 0 ? "no circuit given" : "";
}

std::string ReadTimes(const Sheet& sheet, const Record& record, BookRow& row) {
  for (int kind = 0; kind < kKinds; ++kind) {
    const std::string kind_name(KindName(kind));
    const TimeCell ms =
        ReadTimeCell(Cell(sheet, record, MsColumn(kind)), TimeColumn::kMilliseconds);
    if (!ms.fault.empty()) return kind_name + " ms " + ms.fault;
    const TimeCell text = ReadTimeCell(Cell(sheet, record, TextColumn(kind)));
    if (!text.fault.empty()) return kind_name + " " + text.fault;
    // A time edited in one of the two columns and not in the other: which one was meant
    // cannot be told.
    if (ms.time > 0 && text.time > 0 && !SameTime(ms, text)) {
      return kind_name + " ms " + Quoted(Cell(sheet, record, MsColumn(kind))) + " and " +
             kind_name + " " + Quoted(Cell(sheet, record, TextColumn(kind))) +
             " disagree; change both, or leave one of the two columns out";
    }
    // By now the two agree or one is missing. The milliseconds come first because the written form
    // may have fewer decimals: 83456 is kept over 1:23.5.
    row.times[kind] = ms.time > 0 ? ms.time : text.time;
  }
  return "";
}

std::string ReadRow(Sheet& sheet, const Record& record, BookRow& row) {
  if (!record.fault.empty()) return record.fault;
  // A stray comma would otherwise shift values into the wrong columns.
  if (record.fields.size() != sheet.columns.width) {
    return "the row has " + std::to_string(record.fields.size()) + " fields, the header " +
           std::to_string(sheet.columns.width);
  }
  std::string fault = ReadText(sheet, record, kFirstName, "first name", 15, row.first);
  if (fault.empty()) fault = ReadText(sheet, record, kLastName, "last name", 15, row.last);
  // Tells a file without a team column from one whose team cell is empty.
  row.has_team = sheet.columns.Has(kTeam);
  if (fault.empty() && row.has_team) fault = ReadText(sheet, record, kTeam, "team", 25, row.team);
  if (fault.empty()) fault = ReadCircuit(sheet, record, row);
  if (fault.empty()) fault = ReadTimes(sheet, record, row);
  return fault;
}

void TakeRecord(Sheet& sheet, const Record& record) {
  BookRow row;
  std::string fault = ReadRow(sheet, record, row);
  TakeRow(sheet.merge, row, std::move(fault), record.line, "");
}

// A bare line end gives one empty field and ",,," gives four; both count as empty. A record with a
// fault does not, so that the fault is still reported.
bool IsEmpty(const Record& record) {
  for (const std::string& field : record.fields) {
    if (!field.empty()) return false;
  }
  return record.fault.empty();
}

}  // namespace

Import ImportRows(std::string_view csv, const Options& options) {
  Import import;
  import.replace = options.replace;
  // What a spreadsheet saves as "Unicode text".
  if (csv.starts_with("\xFF\xFE") || csv.starts_with("\xFE\xFF")) {
    import.fault = "the file is in UTF-16; save it as CSV in UTF-8";
    return import;
  }
  CsvReader reader(csv);
  Record record;
  if (!reader.Next(record)) {
    import.fault = "the file is empty";
    return import;
  }
  if (record.fatal) {
    import.fault = record.fault;
    return import;
  }
  const Header header = ReadHeader(record);
  if (!header.fault.empty()) {
    import.fault = header.fault;
    return import;
  }
  for (const std::string& name : header.ignored)
    import.notes.push_back("the column " + Quoted(name) + " is not one Lapvault reads; left out");
  RowMerge merge{options, import};
  Sheet sheet{merge, header.columns};
  while (reader.Next(record)) {
    // Earlier rows have already gone through TakeRow, so a caller has to look at fault before it
    // uses the rest of the result.
    if (record.fatal) {
      import.fault = record.fault;
      return import;
    }
    if (IsEmpty(record)) continue;
    ++import.rows;
    TakeRecord(sheet, record);
  }
  if (import.rows == 0) import.notes.push_back("the file holds no rows after its first line");
  return import;
}

}  // namespace importer
