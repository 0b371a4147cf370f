#include "store/report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/error_numbers.h"
#include "store/circuits.h"
#include "store/drivers.h"
#include "store/report_csv.h"
#include "store/report_pdf.h"
#include "support/machine_fixture.h"
#include "support/system.h"

namespace store_test {

using test_support::TempDirTest;
namespace {

using drivers::DriverRec;
using drivers::Drivers;
using drivers::MaxAantal;
using Rows = std::vector<std::vector<std::string>>;

constexpr report::PrintTime kDate = {2025, 3, 1, 14, 5, 9};

// RFC 4180: fields separated by commas, records by CR LF, a quoted field may hold commas,
// line ends and doubled quotes. Anything else is malformed and fails the test.
Rows ParseCsv(const std::string& text) {
  Rows rows;
  std::vector<std::string> row;
  std::string field;
  // The byte-order mark, so that every spreadsheet reads the file as UTF-8.
  EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF"));
  std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      for (++i;; ++i) {
        if (i >= text.size()) {
          ADD_FAILURE() << "unterminated quote";
          return rows;
        }
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else if (text[i] == '"') {
          ++i;
          break;
        } else {
          field += text[i];
        }
      }
    }
    for (; i < text.size() && text[i] != ',' && text[i] != '\r'; ++i) {
      if (text[i] == '"' || text[i] == '\n') ADD_FAILURE() << "stray character at " << i;
      field += text[i];
    }
    row.push_back(field);
    field.clear();
    if (i < text.size() && text[i] == ',') {
      ++i;
      continue;
    }
    if (text.compare(i, 2, "\r\n") != 0) ADD_FAILURE() << "a record not ended by CR LF";
    i += 2;
    rows.push_back(row);
    row.clear();
  }
  return rows;
}

// What a command printed on standard output and standard error, and its exit code.
// Only where test_support::BuildMachineToolsRun().
std::pair<int, std::string> RunCommand(const std::string& command) {
  int status = -1;
  const auto text = test_support::CommandOutput(command + " 2>&1", status);
  EXPECT_TRUE(text.has_value()) << command;
  return {status, text.value_or("")};
}

// The text of the PDF as poppler reads it, with its layout, runs of blanks made one.
std::vector<std::string> PdfLines(const std::string& name) {
  const auto [status, text] = RunCommand("pdftotext -layout " + name + " -");
  EXPECT_EQ(status, 0) << text;
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string joined;
    for (std::string word; words >> word;) joined += (joined.empty() ? "" : " ") + word;
    lines.push_back(joined);
  }
  return lines;
}

// The lines that hold the text, for a failure to show.
std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& text) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) found.push_back(line);
  }
  return found;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines of a block that starts with its heading line, up to the next empty line.
std::vector<std::string> Block(const std::vector<std::string>& lines, const std::string& heading) {
  auto at = std::find(lines.begin(), lines.end(), heading);
  std::vector<std::string> block;
  if (at == lines.end()) return block;
  for (++at; at != lines.end() && !at->empty(); ++at) block.push_back(*at);
  return block;
}

class ReportTest : public test_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    for (int i = 1; i <= drivers::kSlots; ++i) Drivers[i] = DriverRec{};
    MaxAantal = 0;
    for (int c = 1; c <= 16; ++c)
      circuits::Circuits[c] = std::string_view("Circuit " + std::to_string(c));
    circuits::Circuits[1] = std::string_view("Monza");
    circuits::Circuits[2] = std::string_view("Spa, Belgium");
    circuits::Circuits[3] = std::string_view("N\x81rburgring");  // code page 437 u-umlaut
  }

  static void AddDriver(std::string_view first, std::string_view last, std::string_view team) {
    ++MaxAantal;
    Drivers[MaxAantal].Firstname = first;
    Drivers[MaxAantal].Lastname = last;
    Drivers[MaxAantal].Team = team;
    drivers::DriverFiles[MaxAantal] =
        std::string(first.substr(0, 4)) + std::string(last.substr(0, 4)) + ".crr";
  }

  // Four drivers. On Monza two Practice times and two Qualifying times are equal, and four
  // drivers have a Race time; on Spa one driver has a negative time; Kimi's Race average
  // ends in half a millisecond.
  static void FixtureBook() {
    AddDriver("Jo", "Smithers", "Team A");
    AddDriver("Kimi", "R\x84ikk\x94nen", "Nordic \"Ice\", Ltd");  // "Räikkönen" in code page 437
    AddDriver("Ann", "Other", "Team B");
    AddDriver("Bo", "Tied", "Team C");
    SetTimes(1, {83456, 83000, 0, 83000}, {81234, 82000, 81234, 0}, {90000, 91000, 92000, 93000});
    SetTimes(2, {70000, 0, -5, 0}, {0, 69000, 0, 68000}, {0, 0, 0, 0});
    SetTimes(3, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 91001, 0, 0});
    SetTimes(16, {0, 0, 0, 0}, {0, 0, 0, 100000}, {0, 0, 0, 0});
  }

  static void SetTimes(int c, std::vector<LapTime> practice, std::vector<LapTime> qualifying,
                       std::vector<LapTime> race) {
    for (int d = 1; d <= 4; ++d) {
      Drivers[d].Practice[c] = practice[static_cast<std::size_t>(d - 1)];
      Drivers[d].Qualifying[c] = qualifying[static_cast<std::size_t>(d - 1)];
      Drivers[d].Race[c] = race[static_cast<std::size_t>(d - 1)];
    }
  }

  static void Write() {
    const report::Outcome outcome = report::WriteReport(kDate);
    ASSERT_EQ(outcome.error, 0) << outcome.file;
  }
};

TEST_F(ReportTest, ThePdfShowsTheBestThreeOfEveryCircuitInOrder) {
  if (!test_support::BuildMachineToolsRun()) GTEST_SKIP() << "poppler and qpdf do not run here";
  FixtureBook();
  Write();
  const std::vector<std::string> lines = PdfLines("report.pdf");
  EXPECT_TRUE(Contains(lines, "Printed on 1 March 2025, 14:05"));
  EXPECT_EQ(Block(lines, "1 Monza"), (std::vector<std::string>{
                                         "Practice =1 Kimi Räikkönen Nordic \"Ice\", Ltd 1m23.000s",
                                         "=1 Bo Tied Team C 1m23.000s",
                                         "3 Jo Smithers Team A 1m23.456s",
                                         "Qualifying =1 Ann Other Team B 1m21.234s",
                                         "=1 Jo Smithers Team A 1m21.234s",
                                         "3 Kimi Räikkönen Nordic \"Ice\", Ltd 1m22.000s",
                                         "Race 1 Jo Smithers Team A 1m30.000s",
                                         "2 Kimi Räikkönen Nordic \"Ice\", Ltd 1m31.000s",
                                         "3 Ann Other Team B 1m32.000s",
                                     }));
  EXPECT_EQ(Block(lines, "2 Spa, Belgium"), (std::vector<std::string>{
                                                "Practice 1 Jo Smithers Team A 1m10.000s",
                                                "Qualifying 1 Bo Tied Team C 1m08.000s",
                                                "2 Kimi Räikkönen Nordic \"Ice\", Ltd 1m09.000s",
                                                "Race no time",
                                            }));
  EXPECT_EQ(Block(lines, "3 Nürburgring"),
            (std::vector<std::string>{"Practice no time", "Qualifying no time",
                                      "Race 1 Kimi Räikkönen Nordic \"Ice\", Ltd 1m31.001s"}));
  EXPECT_EQ(Block(lines, "4 Circuit 4"), (std::vector<std::string>{"no times yet"}));
  EXPECT_EQ(Block(lines, "16 Circuit 16"),
            (std::vector<std::string>{"Practice no time", "Qualifying 1 Bo Tied Team C 1m40.000s",
                                      "Race no time"}));
}

// Every driver with a time on a circuit, with the gap to the fastest and equal places for equal
// times; a circuit without times is left out of the classification.
TEST_F(ReportTest, ThePdfClassifiesEveryDriverWithATime) {
  if (!test_support::BuildMachineToolsRun()) GTEST_SKIP() << "poppler and qpdf do not run here";
  FixtureBook();
  Drivers[4].Race[1] = 90000 + 61234;
  Write();
  const std::vector<std::string> lines = PdfLines("report.pdf");
  const auto heading = std::find(lines.begin(), lines.end(), "Classification per circuit");
  ASSERT_NE(heading, lines.end());
  const auto end = std::find(heading, lines.end(), "Qualifying records");
  const std::vector<std::string> after(heading, end);
  EXPECT_EQ(Block(after, "1 Monza"), (std::vector<std::string>{
                                         "Practice Gap Time",
                                         "=1 Kimi Räikkönen Nordic \"Ice\", Ltd 1m23.000s",
                                         "=1 Bo Tied Team C 1m23.000s",
                                         "3 Jo Smithers Team A +0.456s 1m23.456s",
                                         "Qualifying Gap Time",
                                         "=1 Ann Other Team B 1m21.234s",
                                         "=1 Jo Smithers Team A 1m21.234s",
                                         "3 Kimi Räikkönen Nordic \"Ice\", Ltd +0.766s 1m22.000s",
                                         "Race Gap Time",
                                         "1 Jo Smithers Team A 1m30.000s",
                                         "2 Kimi Räikkönen Nordic \"Ice\", Ltd +1.000s 1m31.000s",
                                         "3 Ann Other Team B +2.000s 1m32.000s",
                                         "4 Bo Tied Team C +1m01.234s 2m31.234s",
                                     }));
  EXPECT_EQ(Block(after, "4 Circuit 4"), std::vector<std::string>{});
}

// Every page says when the report was printed and which page of how many it is.
TEST_F(ReportTest, EveryPageSaysWhenItWasPrintedAndItsNumberOfAll) {
  if (!test_support::BuildMachineToolsRun()) GTEST_SKIP() << "poppler and qpdf do not run here";
  FixtureBook();
  Write();
  const auto [status, info] = RunCommand("pdfinfo report.pdf");
  std::smatch pages;
  ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages: +([0-9]+)"))) << info;
  const int count = std::stoi(pages[1]);
  EXPECT_GT(count, 4);
  for (int page = 1; page <= count; ++page) {
    const std::string number = std::to_string(page);
    const auto [text_status, text] =
        RunCommand("pdftotext -f " + number + " -l " + number + " report.pdf -");
    EXPECT_NE(text.find("1 March 2025, 14:05"), std::string::npos) << page;
    EXPECT_NE(text.find("Page " + number + " of " + std::to_string(count)), std::string::npos)
        << page;
  }
}

// A circuit name of 60 characters and a team of 25 wide letters stay readable: set no smaller
// than 7 pt, cut with an ellipsis where even that is too wide. The CSV keeps them whole.
TEST_F(ReportTest, LongTextsAreCutRatherThanSetTooSmallToRead) {
  if (!test_support::BuildMachineToolsRun()) GTEST_SKIP() << "poppler and qpdf do not run here";
  FixtureBook();
  const std::string circuit = "Autodromo Internazionale del Mugello e Circuito di Prova XYZ";
  ASSERT_EQ(circuit.size(), 60u);
  circuits::Circuits[1] = std::string_view(circuit);
  Write();
  const std::string pdf = report::PdfReport(kDate, false);
  const std::regex size_set("/F[0-9]+ ([0-9.]+) Tf");
  double smallest = 100;
  for (auto at = std::sregex_iterator(pdf.begin(), pdf.end(), size_set);
       at != std::sregex_iterator(); ++at)
    smallest = std::min(smallest, std::stod((*at)[1]));
  EXPECT_EQ(smallest, 7);
  const std::vector<std::string> lines = PdfLines("report.pdf");
  EXPECT_TRUE(Contains(lines, "1 " + circuit));  // the heading has the room
  for (const char* line :
       {"1 Autodromo Internazionale del Mugello e Circuito di Prov… Jo Smithers 1m21.234s",
        "1 Autodromo Internazionale del Mugello e Circuito di Prova X… 1m23.456s 1m21.234s "
        "1m30.000s"})
    EXPECT_TRUE(Contains(lines, line)) << testing::PrintToString(Matching(lines, "Mugello"));
  const Rows rows = ParseCsv(ReadBytes("report.csv"));
  EXPECT_EQ(rows[1][4], circuit);
}

// A book of more driver files than Lapvault reads says which files the report leaves out.
TEST_F(ReportTest, DriverFilesLeftOutOfTheBookAreNamed) {
  if (!test_support::BuildMachineToolsRun()) GTEST_SKIP() << "poppler and qpdf do not run here";
  for (int i = 1; i <= 27; ++i) WriteBytes("D" + std::to_string(100 + i) + ".crr", "A\r\nB\r\n");
  // The start-up's scan reads 25 of them and leaves two out; the report is of the book then.
  drivers::ScanDriverFiles();
  drivers::MaxAantal = 0;
  FixtureBook();
  Write();
  const std::vector<std::string> lines = PdfLines("report.pdf");
  EXPECT_TRUE(Contains(lines, "2 driver files were left out: Lapvault reads the first 25."));
  EXPECT_TRUE(Contains(lines, "D126.crr, D127.crr"));
}

// Jo holds Monza against Ann's equal time; Bo holds Spa and circuit 16.
TEST_F(ReportTest, ThePdfCountsTheQualifyingRecords) {
  if (!test_support::BuildMachineToolsRun()) GTEST_SKIP() << "poppler and qpdf do not run here";
  FixtureBook();
  Write();
  const std::vector<std::string> lines = PdfLines("report.pdf");
  EXPECT_TRUE(Contains(lines, "Jo Smithers 1"));
  EXPECT_TRUE(Contains(lines, "Kimi Räikkönen 0"));
  EXPECT_TRUE(Contains(lines, "Ann Other 0"));
  EXPECT_TRUE(Contains(lines, "Bo Tied 2"));
  EXPECT_TRUE(Contains(lines, "1 Monza Jo Smithers 1m21.234s"));
  EXPECT_TRUE(Contains(lines, "2 Spa, Belgium Bo Tied 1m08.000s"));
  EXPECT_TRUE(Contains(lines, "3 Nürburgring no qualifying time"));
  EXPECT_TRUE(Contains(lines, "16 Circuit 16 Bo Tied 1m40.000s"));
}

// Every driver has a sheet: the name, the team, the file, the 16 circuits with their times and
// the three averages (halves rounded away from zero).
TEST_F(ReportTest, ThePdfHasASheetPerDriver) {
  if (!test_support::BuildMachineToolsRun()) GTEST_SKIP() << "poppler and qpdf do not run here";
  FixtureBook();
  Write();
  const std::vector<std::string> lines = PdfLines("report.pdf");
  for (const char* name : {"Jo Smithers", "Kimi Räikkönen", "Ann Other", "Bo Tied"})
    EXPECT_TRUE(Contains(lines, name)) << name;
  EXPECT_TRUE(Contains(lines, "Team: Nordic \"Ice\", Ltd"));
  EXPECT_TRUE(Contains(lines, "Driver file: KimiRäik.crr"));
  EXPECT_TRUE(Contains(lines, "1 Monza 1m23.456s 1m21.234s 1m30.000s"));
  EXPECT_TRUE(Contains(lines, "2 Spa, Belgium 1m10.000s"));
  EXPECT_TRUE(Contains(lines, "Average 1m16.728s 1m21.234s 1m30.000s"));
  EXPECT_TRUE(Contains(lines, "Average 1m23.000s 1m15.500s 1m31.001s"));
  EXPECT_TRUE(Contains(lines, "10 Circuit 10"));
}

// The report of a book is the same file on every machine and in every run: no pointer, locale
// or time zone finds its way into the bytes. The expected file keeps its pages uncompressed, so
// that it holds for every build, with zlib or without.
TEST_F(ReportTest, TheFixtureBookGivesTheExpectedFile) {
  FixtureBook();
  const std::string expected = ReadBytes(LAPVAULT_TESTS_DIR "/store/data/fixture-report.pdf");
  const std::string pdf = report::PdfReport(kDate, false);
  EXPECT_EQ(report::PdfReport(kDate, false), pdf);
  if (pdf == expected) return;
  std::size_t line = 1;
  const std::size_t at =
      std::mismatch(pdf.begin(), pdf.end(), expected.begin(), expected.end()).first - pdf.begin();
  for (std::size_t i = 0; i < at; ++i) line += pdf[i] == '\n';
  const std::filesystem::path kept =
      std::filesystem::temp_directory_path() / "lapvault-fixture-report.pdf";
  WriteBytes(kept.string(), pdf);
  ADD_FAILURE() << "the report differs from the expected file from line " << line << ": \""
                << pdf.substr(pdf.rfind('\n', at) + 1, 80) << "\"; it is kept in " << kept;
}

// Both forms, with the pages compressed (where the build can) and without, are sound PDF.
TEST_F(ReportTest, QpdfFindsNothingToWarnAbout) {
  if (!test_support::BuildMachineToolsRun()) GTEST_SKIP() << "poppler and qpdf do not run here";
  FixtureBook();
  Write();
  WriteBytes("uncompressed.pdf", report::PdfReport(kDate, false));
  for (const char* name : {"report.pdf", "uncompressed.pdf"}) {
    const auto [status, text] = RunCommand(std::string("qpdf --check ") + name);
    EXPECT_EQ(status, 0) << name << ": " << text;
    EXPECT_NE(text.find("No syntax or stream encoding errors found"), std::string::npos) << text;
    EXPECT_EQ(text.find("WARNING"), std::string::npos) << name << ": " << text;
  }
  const auto [status, info] = RunCommand("pdfinfo report.pdf");
  EXPECT_EQ(status, 0) << info;
  for (const char* line : {"Title: +Lapvault lap times report\n", "Creator: +Lapvault\n",
                           "PDF version: +1.4\n", "Page size: +595.276 x 841.89 pts \\(A4\\)\n"})
    EXPECT_TRUE(std::regex_search(info, std::regex(line))) << line << " in " << info;
}

// The date on the pages is in English whatever the machine's language.
TEST(ReportDateTest, TheDateIsTheDayTheMonthAndTheYear) {
  const std::vector<std::pair<report::PrintTime, std::string>> cases = {
      {{2025, 3, 1, 14, 5, 9}, "1 March 2025"},
      {{2026, 12, 22, 0, 0, 0}, "22 December 2026"},
      {{1999, 1, 31, 23, 59, 59}, "31 January 1999"},
      {{2030, 9, 10, 12, 0, 0}, "10 September 2030"}};
  for (const auto& [when, text] : cases) EXPECT_EQ(report::DateText(when), text);
}

TEST_F(ReportTest, TheCsvHoldsEveryTimeOfTheBookInUtf8) {
  FixtureBook();
  Write();
  const Rows rows = ParseCsv(ReadBytes("report.csv"));
  ASSERT_EQ(rows.size(), 1u + 4 * 16);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"First name", "Last name", "Team", "Circuit number",
                                               "Circuit", "Practice ms", "Practice",
                                               "Qualifying ms", "Qualifying", "Race ms", "Race"}));
  const char* firsts[] = {"Jo", "Kimi", "Ann", "Bo"};
  const char* lasts[] = {"Smithers", "Räikkönen", "Other", "Tied"};
  const char* teams[] = {"Team A", "Nordic \"Ice\", Ltd", "Team B", "Team C"};
  for (int d = 1; d <= 4; ++d) {
    for (int c = 1; c <= 16; ++c) {
      const auto& row = rows[static_cast<std::size_t>(16 * (d - 1) + c)];
      SCOPED_TRACE("driver " + std::to_string(d) + ", circuit " + std::to_string(c));
      ASSERT_EQ(row.size(), 11u);
      EXPECT_EQ(row[0], firsts[d - 1]);
      EXPECT_EQ(row[1], lasts[d - 1]);
      EXPECT_EQ(row[2], teams[d - 1]);
      EXPECT_EQ(row[3], std::to_string(c));
      const std::string circuit = c == 1   ? "Monza"
                                  : c == 2 ? "Spa, Belgium"
                                  : c == 3 ? "Nürburgring"
                                           : "Circuit " + std::to_string(c);
      EXPECT_EQ(row[4], circuit);
      const LapTime times[] = {Drivers[d].Practice[c], Drivers[d].Qualifying[c],
                               Drivers[d].Race[c]};
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(row[static_cast<std::size_t>(5 + 2 * k)],
                  std::to_string(times[k] > 0 ? times[k] : 0));
        EXPECT_EQ(row[static_cast<std::size_t>(6 + 2 * k)], report::TypedTimeText(times[k]));
      }
    }
  }
  EXPECT_EQ(rows[1][6], "1:23.456");
  EXPECT_EQ(rows[16 + 3][10], "1:31.001");
  EXPECT_EQ(rows[32 + 2][5], "0");  // Ann's -5 is no time
  EXPECT_EQ(rows[32 + 2][6], "");
}

TEST(ReportCsvTest, TimesInTheFormSimRacersType) {
  const std::vector<std::pair<LapTime, std::string>> cases = {{83456, "1:23.456"},
                                                              {5, "0:00.005"},
                                                              {59999, "0:59.999"},
                                                              {600000, "10:00.000"},
                                                              {0, ""},
                                                              {-83456, ""},
                                                              {INT32_MAX, "35791:23.647"},
                                                              {1966080000, "32768:00.000"}};
  for (const auto& [time, text] : cases) EXPECT_EQ(report::TypedTimeText(time), text) << time;
}

// Quotes where RFC 4180 needs them, and an apostrophe before a cell that a spreadsheet would
// otherwise run as a formula.
TEST(ReportCsvTest, FieldsAreQuotedAndFormulasDisarmed) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Jo", "Jo"},
      {"", ""},
      {"Nordic \"Ice\", Ltd", "\"Nordic \"\"Ice\"\", Ltd\""},
      {" Jo", "\" Jo\""},
      {"=1+2", "'=1+2"},
      {"+49 Racing", "'+49 Racing"},
      {"-Team-", "'-Team-"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTab", "'\tTab"},
      {"\rCR", "\"'\rCR\""},
      {"=HYPERLINK(\"x\",1)", "\"'=HYPERLINK(\"\"x\"\",1)\""},
      {"Team =1", "Team =1"},   // only the first character counts
      {"'quoted", "''quoted"},  // so that taking one apostrophe away gives it back
      {"''=1", "'''=1"},
  };
  for (const auto& [field, written] : cases) EXPECT_EQ(report::CsvField(field), written) << field;
}

TEST_F(ReportTest, AnEmptyBookGivesAReportThatSaysSo) {
  if (!test_support::BuildMachineToolsRun()) GTEST_SKIP() << "poppler and qpdf do not run here";
  Write();
  const std::vector<std::string> lines = PdfLines("report.pdf");
  EXPECT_TRUE(Contains(lines, "The book holds no drivers yet, so there are no times to report."));
  EXPECT_EQ(ReadBytes("report.csv"),
            "\xEF\xBB\xBF"
            "First name,Last name,Team,Circuit number,Circuit,Practice ms,Practice,Qualifying "
            "ms,Qualifying,Race ms,Race\r\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"report.csv", "report.pdf"}));
}

// A new report replaces the old one under the name it has, in whatever letter case.
TEST_F(ReportTest, ANewReportReplacesTheOldOne) {
  WriteBytes("Report.PDF", "old report");
  WriteBytes("report.csv", "old table");
  FixtureBook();
  Write();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Report.PDF", "report.csv"}));
  EXPECT_EQ(ReadBytes("Report.PDF").substr(0, 5), "%PDF-");
  EXPECT_EQ(ParseCsv(ReadBytes("report.csv")).size(), 65u);
}

// A report that cannot be written leaves both old files as they were and nothing half-made.
TEST_F(ReportTest, AFailureChangesNothing) {
  FixtureBook();
  struct Case {
    const char* directory;  // the name taken by a directory
    std::string_view file;  // the file the failure names
  };
  for (const Case& c :
       {Case{"report.pdf", report::kPdfName}, Case{"report.csv", report::kCsvName}}) {
    SCOPED_TRACE(c.directory);
    std::filesystem::remove_all(dir_ / "report.pdf");
    std::filesystem::remove_all(dir_ / "report.csv");
    WriteBytes(c.directory == std::string("report.pdf") ? "report.csv" : "report.pdf", "old");
    std::filesystem::create_directory(c.directory);
    const report::Outcome outcome = report::WriteReport(kDate);
    EXPECT_EQ(outcome.error, platform::kIsADirectory);
    EXPECT_EQ(outcome.file, c.file);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"report.csv", "report.pdf"}));
    EXPECT_TRUE(std::filesystem::is_directory(c.directory));
    EXPECT_EQ(ReadBytes(c.directory == std::string("report.pdf") ? "report.csv" : "report.pdf"),
              "old");
  }
}

TEST_F(ReportTest, AReadOnlyDirectoryGetsNoReport) {
  if (test_support::PermissionsDoNotApply()) GTEST_SKIP() << "permissions do not apply to root";
  if (!test_support::HasPermissionBits()) GTEST_SKIP() << "folders have no permission bits here";
  FixtureBook();
  namespace fs = std::filesystem;
  fs::permissions(dir_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const report::Outcome outcome = report::WriteReport(kDate);
  fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(outcome.error, platform::kAccessDenied);
  EXPECT_EQ(Entries(), std::vector<std::string>{});
}

// A directory that has gone away refuses every new file, root's included.
TEST_F(ReportTest, ADirectoryThatIsGoneGetsNoReport) {
  FixtureBook();
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  std::error_code in_use;
  std::filesystem::remove(dir_ / "gone", in_use);
  if (in_use) {
    std::filesystem::current_path(dir_);
    GTEST_SKIP() << "the system keeps the current folder";
  }
  const report::Outcome outcome = report::WriteReport(kDate);
  EXPECT_NE(outcome.error, 0);
  EXPECT_EQ(outcome.file, report::kPdfName);
  std::filesystem::current_path(dir_);
  EXPECT_EQ(Entries(), std::vector<std::string>{});
}

// 25 drivers with the longest and widest names, times up to the 32-bit limit, negative ones,
// and control characters the editor lets into a name (on paper the nearest plain character to
// their picture on the screen).
TEST_F(ReportTest, AFullBookOfExtremesIsWritten) {
  if (!test_support::BuildMachineToolsRun()) GTEST_SKIP() << "poppler and qpdf do not run here";
  for (int d = 1; d <= 25; ++d) {
    AddDriver("WWWWWWWWWWWWW" + std::to_string(10 + d), "MMMMMMMMMMMMMMM", std::string(25, 'W'));
    for (int c = 1; c <= 16; ++c) {
      Drivers[d].Practice[c] = INT32_MAX - d;
      Drivers[d].Qualifying[c] = c % 2 == 0 ? INT32_MIN : 1;
      Drivers[d].Race[c] = -1;
    }
  }
  const std::string odd_name(
      "Tab\tEsc\x1b"
      "Nul\0!",
      13);
  Drivers[13].Firstname = odd_name;
  Write();
  const std::vector<std::string> lines = PdfLines("report.pdf");
  EXPECT_EQ(Block(lines, "1 Monza"),
            (std::vector<std::string>{
                // The widest team there can be is cut where 7 pt is still too wide for its room.
                "Practice 1 WWWWWWWWWWWWW35 MMMMMMMMMMMMMMM WWWWWWWWWWWWW… 35791m23.622s",
                "2 WWWWWWWWWWWWW34 MMMMMMMMMMMMMMM WWWWWWWWWWWWW… 35791m23.623s",
                "3 WWWWWWWWWWWWW33 MMMMMMMMMMMMMMM WWWWWWWWWWWWW… 35791m23.624s",
                "Qualifying =1 WWWWWWWWWWWWW12 MMMMMMMMMMMMMMM WWWWWWWWWWWWWWW… 0m00.001s",
                "=1 WWWWWWWWWWWWW13 MMMMMMMMMMMMMMM WWWWWWWWWWWWWWW… 0m00.001s",
                "=1 WWWWWWWWWWWWW14 MMMMMMMMMMMMMMM WWWWWWWWWWWWWWW… 0m00.001s", "Race no time"}));
  // Equal times are listed in the Best Times order, with equal places, but the record of the odd
  // circuits, where everybody has the same time, goes to driver 1.
  EXPECT_TRUE(Contains(lines, "WWWWWWWWWWWWW11 MMMMMMMMMMMMMMM 8"));
  EXPECT_TRUE(Contains(lines, "WWWWWWWWWWWWW35 MMMMMMMMMMMMMMM 0"));
  EXPECT_TRUE(Contains(lines, "Average 35791m23.646s 0m00.001s"));
  EXPECT_TRUE(Contains(lines, "TaboEsc<Nul ! MMMMMMMMMMMMMMM"));
  const Rows rows = ParseCsv(ReadBytes("report.csv"));
  ASSERT_EQ(rows.size(), 1u + 25 * 16);
  EXPECT_EQ(rows[1][5], "2147483646");
  EXPECT_EQ(rows[1][6], "35791:23.646");
  EXPECT_EQ(rows[2][7], "0");
  EXPECT_EQ(rows[2][9], "0");
  EXPECT_EQ(rows[12 * 16 + 1][0], odd_name);
}

}  // namespace
}  // namespace store_test
