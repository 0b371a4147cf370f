/*
 * Splits CSV text into records in one forward pass. Next hands each field to ReadQuoted or
 * ReadPlain, and both store characters through Keep, which watches for NUL bytes and the size
 * limit. They share the position, the line number and the byte count of the current record. After
 * an ordinary fault the reader still moves on to the start of the next record; a fatal one ends
 * the reading.
 */
#include "import/csv/csv_reader.h"

#include <utility>

namespace importer {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

void TrimBlanks(std::string& field) {
  std::size_t end = field.size();
  while (end > 0 && IsBlank(field[end - 1])) --end;
  field.resize(end);
  std::size_t start = 0;
  while (start < field.size() && IsBlank(field[start])) ++start;
  field.erase(0, start);
}

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (text_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
}

bool CsvReader::AtLineEnd() const {
  return at_ < text_.size() && (text_[at_] == '\r' || text_[at_] == '\n');
}

// To be called only where AtLineEnd holds, as text_[at_] is read unchecked. CR LF is passed as one
// line end and so counts as one line.
void CsvReader::PassLineEnd() {
  if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
  ++at_;
  ++line_;
}

// The first ordinary fault stays; a fatal one is assigned directly and replaces it.
void CsvReader::Fault(Record& record, std::string why) {
  if (record.fault.empty()) record.fault = std::move(why);
}

// A NUL byte is no character of any text: the file is a binary one, and nothing in it can be
// trusted to be a row.
void CsvReader::Keep(Record& record, std::string& field, char c) {
  if (c == '\0') {
    record.fault = "a NUL byte on line " + std::to_string(line_) + ": this is not a text file";
    record.fatal = true;
    return;
  }
  if (++kept_ > kLongestRecord) {
    if (kept_ == kLongestRecord + 1)
      Fault(record, "the row is longer than " + std::to_string(kLongestRecord) + " bytes");
    // Reading goes on without storing, so that the next record still starts at its true beginning.
    return;
  }
  field += c;
}

void CsvReader::ReadQuoted(Record& record, std::string& field) {
  const int opened = line_;
  ++at_;
  while (!record.fatal) {
    if (at_ >= text_.size()) {
      record.fault = "the quote opened on line " + std::to_string(opened) + " is never closed";
      record.fatal = true;
      return;
    }
    const char c = text_[at_];
    // The pair has to be tested before the single quote, or its first half would close the field:
    // "a""b" gives a"b.
    if (c == '"' && at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
      Keep(record, field, '"');
      at_ += 2;
    } else if (c == '"') {
      ++at_;
      return;
    } else if (AtLineEnd()) {
      // The line end is part of the field, as it stands in the file.
      const std::size_t start = at_;
      PassLineEnd();
      for (std::size_t i = start; i < at_; ++i) Keep(record, field, text_[i]);
    } else {
      Keep(record, field, c);
      ++at_;
    }
  }
}

void CsvReader::ReadPlain(Record& record, std::string& field) {
  while (at_ < text_.size() && text_[at_] != ',' && !AtLineEnd() && !record.fatal) {
    if (text_[at_] == '"') Fault(record, "a quote stands inside a field that is not in quotes");
    Keep(record, field, text_[at_]);
    ++at_;
  }
}

bool CsvReader::Next(Record& record) {
  record = Record{};
  if (ended_ || at_ >= text_.size()) return false;
  record.line = line_;
  kept_ = 0;
  for (;;) {
    std::string field;
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    if (at_ < text_.size() && text_[at_] == '"') {
      ReadQuoted(record, field);
      while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
      if (at_ < text_.size() && text_[at_] != ',' && !AtLineEnd() && !record.fatal) {
        Fault(record, "characters follow the closing quote of a field");
        ReadPlain(record, field);
      }
    } else {
      ReadPlain(record, field);
      TrimBlanks(field);
    }
    if (record.fatal) {
      ended_ = true;
      return true;
    }
    if (kept_ <= kLongestRecord) record.fields.push_back(std::move(field));
    if (at_ < text_.size() && text_[at_] == ',') {
      // After a comma another field is due even at the end of the text: "a,b," gives three.
      ++at_;
      // Commas count towards the limit too, so a line of nothing but commas cannot add fields
      // without end.
      ++kept_;
      continue;
    }
    if (AtLineEnd()) PassLineEnd();
    return true;
  }
}

}  // namespace importer
