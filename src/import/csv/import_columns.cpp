/*
 * Matches the names in a header record to the fixed set of columns. ReadHeader looks up each field
 * through FindColumn, stores its index in columns.at, and has Needed check that the columns found
 * are enough for an import. Unknown names are collected and do no harm, whereas a repeated column
 * or a missing necessary one gives a fault.
 */
#include "import/csv/import_columns.h"

#include <algorithm>

#include "import/merge/import_cells.h"

namespace importer {
namespace {

struct Name {
  std::string_view text;
  Column column;
};

// The report's own names, and the labels of the Add dialog for the two names.
constexpr Name kNames[] = {
    {"first name", kFirstName},
    {"firstname", kFirstName},
    {"last name", kLastName},
    {"lastname", kLastName},
    {"team", kTeam},
    {"circuit number", kCircuitNumber},
    {"circuit", kCircuitName},
    {"practice ms", kPracticeMs},
    {"practice", kPractice},
    {"qualifying ms", kQualifyingMs},
    {"qualifying", kQualifying},
    {"race ms", kRaceMs},
    {"race", kRace},
};

// Indexed by Column, so the order must follow the enum.
constexpr std::string_view kColumnNames[kColumns] = {
    "First name", "Last name",     "Team",       "Circuit number", "Circuit", "Practice ms",
    "Practice",   "Qualifying ms", "Qualifying", "Race ms",        "Race"};

// Only A to Z change, which is enough for the ASCII names in kNames; those must stay in lower case
// to be found.
std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

int FindColumn(std::string_view field) {
  const std::string name = Lowered(field);
  for (const Name& known : kNames) {
    if (known.text == name) return known.column;
  }
  return -1;
}

// Both names and a circuit are required, then one time column of either form. A team column also
// serves, for a file that only sets teams.
std::string Needed(const Columns& columns) {
  if (!columns.Has(kFirstName) || !columns.Has(kLastName))
    return "its first line names no \"First name\" and \"Last name\" columns (the first line "
           "of the file must name its columns)";
  if (!columns.Has(kCircuitNumber) && !columns.Has(kCircuitName))
    return "its first line names no \"Circuit\" column (its number or its name)";
  for (int kind = 0; kind < kKinds; ++kind) {
    if (columns.Has(MsColumn(kind)) || columns.Has(TextColumn(kind))) return "";
  }
  if (columns.Has(kTeam)) return "";
  return "its first line names no \"Practice\", \"Qualifying\", \"Race\" or \"Team\" column";
}

}  // namespace

// Rests on the order of the enum, where each kind's two columns stand together, milliseconds
// first: kind 1 gives 5 + 2 = 7, which is kQualifyingMs. A column put among them would break this
// and TextColumn.
Column MsColumn(int kind) {
  return static_cast<Column>(kPracticeMs + 2 * kind);
}

Column TextColumn(int kind) {
  return static_cast<Column>(kPractice + 2 * kind);
}

Header ReadHeader(const Record& record) {
  Header header;
  // Columns leaves at unset, and a 0 would claim the first field.
  header.columns.at.fill(-1);
  header.columns.width = record.fields.size();
  if (!record.fault.empty()) {
    header.fault = "its first line cannot be read: " + record.fault;
    return header;
  }
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    const std::string& field = record.fields[i];
    const int column = FindColumn(field);
    if (column < 0) {
      // A nameless column is passed over without a note but still counts in width.
      if (!field.empty()) header.ignored.push_back(field);
      continue;
    }
    if (header.columns.at[column] >= 0) {
      header.fault = "its first line names the column " + Quoted(kColumnNames[column]) +
                     " twice (" + Quoted(record.fields[header.columns.at[column]]) + " and " +
                     Quoted(field) + ")";
      return header;
    }
    header.columns.at[column] = static_cast<int>(i);
  }
  header.fault = Needed(header.columns);
  // Spreadsheets set to a language that writes decimal commas save "CSV" with semicolons.
  if (!header.fault.empty() && record.fields.size() == 1) {
    // "First name;Last name;Race" holds no comma and so arrives here as one field.
    const char separator = record.fields[0].find(';') != std::string::npos    ? ';'
                           : record.fields[0].find('\t') != std::string::npos ? '\t'
                                                                              : '\0';
    if (separator != '\0') {
      header.fault = std::string("its fields are separated by ") +
                     (separator == ';' ? "semicolons" : "tabs") +
                     ", not commas; save it as CSV with commas";
    }
  }
  return header;
}

}  // namespace importer
