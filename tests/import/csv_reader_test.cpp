/*
 * Runs CsvReader over texts held in memory and compares the records it gives with what a table
 * expects. ReadAll drains a reader into a vector, and both tests go through it. A fault comes back
 * as text inside its record, so a spoiled row is checked in its place among the good ones around
 * it.
 */
#include "import/csv/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace import_test {
namespace {

using importer::CsvReader;
using importer::Record;
using namespace std::string_literals;

struct Expected {
  int line;
  std::vector<std::string> fields;
  std::string fault = "";  // a part of the fault's text; empty for none
};

struct Case {
  const char* what;
  // A std::string because one case holds a NUL byte, where a plain C string would end.
  std::string text;
  std::vector<Expected> records;
};

std::vector<Record> ReadAll(std::string_view text) {
  CsvReader reader(text);
  std::vector<Record> records;
  Record record;
  while (reader.Next(record)) records.push_back(record);
  return records;
}

TEST(CsvReader, ReadsRecordsAsTheFileHoldsThem) {
  // Ten bytes over the limit in one field; the refused row is expected to keep only the field
  // before it.
  const std::string long_name(importer::kLongestRecord + 10, 'x');
  const Case cases[] = {
      {"CR LF line ends", "a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"LF alone, and no end after the last line", "a,b\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"a CR alone", "a\rb\r", {{1, {"a"}}, {2, {"b"}}}},
      {"a byte-order mark is passed over", "\xEF\xBB\xBFName,x\r\n", {{1, {"Name", "x"}}}},
      {"empty fields, also at the end", ",a,,\r\n", {{1, {"", "a", "", ""}}}},
      {"a blank line is one empty field", "a\r\n\r\nb\r\n", {{1, {"a"}}, {2, {""}}, {3, {"b"}}}},
      {"blanks around a field that is not in quotes are dropped",
       " Jo , Smithers\t,\tx y \r\n",
       {{1, {"Jo", "Smithers", "x y"}}}},
      {"a field in quotes keeps its blanks", "\"  Jo \", \" \"\r\n", {{1, {"  Jo ", " "}}}},
      {"commas, doubled quotes and line ends in quotes",
       "\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\nnext\r\n",
       {{1, {"a,b", "say \"hi\"", "two\r\nlines"}}, {3, {"next"}}}},
      {"an empty quoted field", "\"\",x\r\n", {{1, {"", "x"}}}},
      {"a quote inside a field that is not in quotes",
       "Jo \"The Rocket\",x\r\nnext\r\n",
       {{1, {"Jo \"The Rocket\"", "x"}, "quote stands inside"}, {2, {"next"}}}},
      {"characters after a closing quote",
       "\"Jo\"hn,x\r\nnext\r\n",
       {{1, {"John", "x"}, "follow the closing quote"}, {2, {"next"}}}},
      {"a quote that is never closed spoils the rest",
       "a\r\n\"Jo,x\r\nb,c\r\n",
       {{1, {"a"}}, {2, {}, "the quote opened on line 2 is never closed"}}},
      {"a NUL byte: not a text file",
       "a\r\nb\0c\r\nd\r\n"s,
       {{1, {"a"}}, {2, {}, "NUL byte on line 2"}}},
      {"an overlong row is refused, and the next one read",
       "a," + long_name + "\r\nb\r\n",
       {{1, {"a"}, "longer than 65536 bytes"}, {2, {"b"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Record> records = ReadAll(c.text);
    // Ends the test on a mismatch, since the loop below indexes both lists with i.
    ASSERT_EQ(records.size(), c.records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].line, c.records[i].line) << "record " << i;
      EXPECT_EQ(records[i].fault.empty(), c.records[i].fault.empty()) << records[i].fault;
      // Finding an empty text gives 0, so this passes when no fault is expected; the check above
      // catches an unwanted one.
      EXPECT_NE(records[i].fault.find(c.records[i].fault), std::string::npos) << records[i].fault;
      if (records[i].fatal) continue;
      EXPECT_EQ(records[i].fields, c.records[i].fields) << "record " << i;
    }
  }
}

TEST(CsvReader, NothingInAnEmptyText) {
  EXPECT_TRUE(ReadAll("").empty());
  // A mark with nothing after it gives no record, while a blank line gives one empty field.
  EXPECT_TRUE(ReadAll("\xEF\xBB\xBF").empty());
}

}  // namespace
}  // namespace import_test
