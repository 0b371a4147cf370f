// The records of a CSV text: fields separated by commas, a field in double quotes may hold
// commas, line ends and doubled quotes. A record ends at CR LF, LF or a CR alone. A byte-order
// mark at the start is passed over. Blanks around a field that is not in quotes are dropped, so
// "Jo, Smithers" gives "Smithers"; a field in quotes keeps every character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace importer {

// No record of a lap-time file comes near this; a longer one is refused, and only its first
// bytes are kept, so a file of one endless line costs no more memory than that.
inline constexpr std::size_t kLongestRecord = 64 * 1024;

struct Record {
  int line = 0;  // the line the record starts on, counted from 1
  std::vector<std::string> fields;
  std::string fault;   // why the record cannot be taken; empty when it can
  bool fatal = false;  // the fault spoils the rest of the text too
};

class CsvReader {
 public:
  explicit CsvReader(std::string_view text);
  // The next record into record; false at the end of the text or after a fatal fault.
  bool Next(Record& record);

 private:
  bool AtLineEnd() const;
  void PassLineEnd();
  void Keep(Record& record, std::string& field, char c);
  void ReadQuoted(Record& record, std::string& field);
  void ReadPlain(Record& record, std::string& field);
  void Fault(Record& record, std::string why);

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  std::size_t kept_ = 0;  // bytes of the current record
  bool ended_ = false;
};

}  // namespace importer
