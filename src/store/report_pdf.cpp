/*
 * Lays out the whole lap times report and returns the PDF as one string. PdfReport runs DrawReport
 * twice, first into a document that only counts the pages, then into the real one with that count
 * for the foot of the page. The sections share one Pen: blocks draw at pen.y and move it down, and
 * where a block may not fit they ask Room first, which can end the page and put the pen at the top
 * of the next. A new page starts with black ink, and code that draws in grey sets black again when
 * it is done.
 */
#include "store/report_pdf.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "store/circuits.h"
#include "store/drivers.h"
#include "store/lap_times.h"
#include "store/rankings.h"
#include "store/report.h"
#include "store/report_page.h"

namespace report {
namespace {

using drivers::DriverRec;
using drivers::Drivers;
using drivers::MaxAantal;

// Converted to WinAnsi here, because the width functions measure the very bytes that are drawn.
std::string FullName(const DriverRec& driver) {
  return PageText(driver.Firstname) + " " + PageText(driver.Lastname);
}

// Leaves the pen in the bold face; whoever draws next sets its own font.
void Heading(Pen& pen, const std::string& text) {
  Font(pen, Face::kBold, 15);
  Text(pen, kLeft, pen.y, text);
  pen.y += 16;
}

void Note(Pen& pen, const std::string& text) {
  Font(pen, Face::kText, 8.5);
  Ink(pen, 0.35);
  Text(pen, kLeft, pen.y, text);
  Ink(pen, 0);
  pen.y += 20;
}

// The font is set before the text is placed, since TextRight measures with the font the pen holds.
// The pen does not move down, so other columns can share the line.
void TimeRight(Pen& pen, double right, double y, LapTime time) {
  Font(pen, Face::kDigits, 9);
  TextRight(pen, right, y, lap_times::LapTimeText(time));
}

void TitleBlock(Pen& pen) {
  Font(pen, Face::kBold, 26);
  Text(pen, kLeft, pen.y + 20, "Lapvault");
  Font(pen, Face::kText, 14);
  Text(pen, kLeft, pen.y + 42, "Lap times report");
  Font(pen, Face::kText, 10);
  Text(pen, kLeft, pen.y + 62, "Printed on " + pen.date);
  pen.y += 96;
}

// --- The best three per kind of time on every circuit ---

struct Kind {
  rankings::TimeKind times;
  const char* label;
};

// The order counts: podiums in CircuitBlock, the column edges in SheetRow and the times passed by
// DriverSheet are matched to these kinds by index.
constexpr std::array<Kind, 3> kKinds = {{{&DriverRec::Practice, "Practice"},
                                         {&DriverRec::Qualifying, "Qualifying"},
                                         {&DriverRec::Race, "Race"}}};

// Unlike DriverLine this moves the pen to the next line itself.
void NoTime(Pen& pen, double x, const char* text) {
  Font(pen, Face::kText, 9);
  Ink(pen, 0.45);
  Text(pen, x, pen.y, text);
  Ink(pen, 0);
  pen.y += 12;
}

// The place of a time among all drivers' times of that kind on the circuit: 1 and one more for
// every faster time, with "=" when another driver has the same time. The screens keep the order
// of their sort among equal times; a league reads the places.
std::string PlaceText(rankings::TimeKind kind, std::int16_t c, LapTime time) {
  int faster = 0;
  // The time asked about is in the table too and counts itself once, so a shared place shows as
  // more than one. With times 80000, 81000, 81000 and 82000, 81000 has one faster and two equal
  // and gives "=2", and 82000 has three faster and gives "4".
  int equal = 0;
  for (std::int16_t d = 1; d <= MaxAantal; ++d) {
    const LapTime other = (Drivers[d].*kind)[c];
    if (other <= 0) continue;
    if (other < time) ++faster;
    if (other == time) ++equal;
  }
  std::string place = equal > 1 ? "=" : "";
  place += std::to_string(faster + 1);
  return place;
}

// A name, a team and a time on one line: the team takes the room up to the time.
void DriverLine(Pen& pen, const DriverRec& driver, LapTime time, double x, double name_width) {
  const std::string shown = lap_times::LapTimeText(time);
  Font(pen, Face::kDigits, 9);
  // Measured while the pen still holds the digits face in which TimeRight draws the time later.
  const double time_left = kRight - TextWidth(pen, shown);
  Font(pen, Face::kText, 9);
  TextFitted(pen, x, pen.y, FullName(driver), name_width);
  Ink(pen, 0.35);
  const double team_x = x + name_width + 8;
  // The team gets what is left between the name column and the time, with 8 points free on both
  // sides. For a podium line x is 180 and the name 190 wide, so the team starts at 378.
  TextFitted(pen, team_x, pen.y, PageText(driver.Team), time_left - 8 - team_x);
  Ink(pen, 0);
  TimeRight(pen, kRight, pen.y, time);
}

// The label does not move the pen, so it shares its line with the first driver or with "no time".
void PodiumLines(Pen& pen, const Kind& kind, const rankings::Podium& podium, std::int16_t c) {
  Font(pen, Face::kText, 9);
  Text(pen, kLeft + 22, pen.y, kind.label);
  if (podium.count == 0) NoTime(pen, kLeft + 110, "no time");
  for (int place = 1; place <= podium.count; ++place) {
    const DriverRec& driver = Drivers[podium.place[place]];
    const LapTime time = (driver.*kind.times)[c];
    Font(pen, Face::kText, 9);
    // The loop counter is only the position in the list; the printed place is worked out over all
    // drivers. Two equal fastest times both read "=1", and a third-placed driver tied with a
    // fourth who is not shown still reads "=3".
    TextRight(pen, kLeft + 122, pen.y, PlaceText(kind.times, c, time));
    DriverLine(pen, driver, time, kLeft + 130, 190);
    pen.y += 12;
  }
}

// A circuit nobody has a time on takes one line, not three.
void CircuitBlock(Pen& pen, std::int16_t c) {
  // All three rankings are made before anything is drawn, because the height of the block has to
  // be known for Room.
  std::array<rankings::Podium, 3> podiums;
  int lines = 0;
  for (std::size_t k = 0; k < kKinds.size(); ++k) {
    podiums[k] = rankings::BestThree(Drivers, MaxAantal, kKinds[k].times, c);
    lines += podiums[k].count;
  }
  // Taken before the next line adds a line for every kind without times, after which the sum could
  // no longer be 0. Podiums of 3, 0 and 2 drivers give 5, then 6 lines, and a block of 16 + 72 =
  // 88 points.
  const bool empty = lines == 0;
  for (const rankings::Podium& podium : podiums) lines += podium.count == 0 ? 1 : 0;
  Room(pen, 16 + 12.0 * (empty ? 1 : lines));
  Font(pen, Face::kBold, 11);
  TextRight(pen, kLeft + 14, pen.y, std::to_string(c));
  TextFitted(pen, kLeft + 22, pen.y, PageText(circuits::Circuits[c]), kRight - kLeft - 22);
  pen.y += 15;
  if (empty) NoTime(pen, kLeft + 22, "no times yet");
  for (std::size_t k = 0; !empty && k < kKinds.size(); ++k)
    PodiumLines(pen, kKinds[k], podiums[k], c);
  pen.y += 9;
}

void BestTimesSection(Pen& pen) {
  Room(pen, 120);
  Heading(pen, "Best times per circuit");
  Note(pen, "The three fastest drivers in each kind of time, as the Best Times screen ranks them.");
  for (std::int16_t c = 1; c <= circuits::kCircuits; ++c) CircuitBlock(pen, c);
}

// --- Every driver with a time, per circuit ---

// "+0.544s", "+1m02.345s": how far behind the fastest.
std::string GapText(LapTime gap) {
  // From a minute up the text comes from LapTimeText, without the blanks it may have in front, so
  // that the plus sign stands against the first figure. Below that, 544 gives "+0.544s".
  if (gap >= 60000) {
    const std::string time = lap_times::LapTimeText(gap);
    std::string text = "+";
    text += time.substr(time.find_first_not_of(' '));
    return text;
  }
  char text[32];
  std::snprintf(text, sizeof text, "+%d.%03ds", gap / 1000, gap % 1000);
  return text;
}

// The drivers with a time of the kind on the circuit, fastest first, equal times in the order
// of the best three above.
std::vector<std::int16_t> Classified(rankings::TimeKind kind, std::int16_t c) {
  const rankings::Ranking ranking = rankings::RankAll(Drivers, MaxAantal, kind, c);
  std::vector<std::int16_t> order;
  // Ranking counts its places from 1, the vector from 0, so the fastest driver ends up at the
  // front.
  for (int pos = 1; pos <= ranking.count; ++pos) order.push_back(ranking.place[pos]);
  return order;
}

constexpr double kGapRight = kRight - 62;

void ClassificationLines(Pen& pen, const Kind& kind, std::int16_t c) {
  const std::vector<std::int16_t> order = Classified(kind.times, c);
  // Needed before order.front() below, which an empty vector does not have.
  if (order.empty()) return;
  // Room for the column heads and the first driver, 12 points each, so that the heads do not stand
  // alone at the foot of a page.
  Room(pen, 24);
  Font(pen, Face::kBold, 9);
  Text(pen, kLeft + 22, pen.y, kind.label);
  TextRight(pen, kGapRight, pen.y, "Gap");
  TextRight(pen, kRight, pen.y, "Time");
  pen.y += 12;
  const LapTime fastest = (Drivers[order.front()].*kind.times)[c];
  for (const std::int16_t d : order) {
    // A kind of time can run over several pages, and each new one repeats the label. The fonts are
    // set again for every row, as a new page resets the pen's font.
    if (Room(pen, 12)) {
      Font(pen, Face::kBold, 9);
      Text(pen, kLeft + 22, pen.y, kind.label + std::string(" (continued)"));
      pen.y += 12;
    }
    const LapTime time = (Drivers[d].*kind.times)[c];
    Font(pen, Face::kText, 9);
    TextRight(pen, kLeft + 46, pen.y, PlaceText(kind.times, c, time));
    TextFitted(pen, kLeft + 54, pen.y, FullName(Drivers[d]), 170);
    Ink(pen, 0.35);
    TextFitted(pen, kLeft + 232, pen.y, PageText(Drivers[d].Team), kGapRight - 60 - kLeft - 232);
    Ink(pen, 0);
    // The fastest driver, and any who share that time, get no gap.
    if (time > fastest) {
      Font(pen, Face::kDigits, 9);
      TextRight(pen, kGapRight, pen.y, GapText(time - fastest));
    }
    TimeRight(pen, kRight, pen.y, time);
    pen.y += 12;
  }
  pen.y += 4;
}

void ClassificationBlock(Pen& pen, std::int16_t c) {
  bool any = false;
  for (const Kind& kind : kKinds) any = any || !Classified(kind.times, c).empty();
  if (!any) return;
  // The circuit line takes 15 points and the first kind asks for 24, so 60 keeps the circuit's
  // name on the page of its first rows.
  Room(pen, 60);
  Font(pen, Face::kBold, 11);
  TextRight(pen, kLeft + 14, pen.y, std::to_string(c));
  TextFitted(pen, kLeft + 22, pen.y, PageText(circuits::Circuits[c]), kRight - kLeft - 22);
  pen.y += 15;
  for (const Kind& kind : kKinds) ClassificationLines(pen, kind, c);
  pen.y += 9;
}

void ClassificationSection(Pen& pen) {
  NewPage(pen);
  Heading(pen, "Classification per circuit");
  Note(pen,
       "Every driver with a time, fastest first, with the gap to the fastest; "
       "equal times share a place (=2).");
  for (std::int16_t c = 1; c <= circuits::kCircuits; ++c) ClassificationBlock(pen, c);
}

// --- The qualifying records of all circuits ---

constexpr double kCountRight = kLeft + 214;

// The centre of a circuit's column in the record grid, used by the header and the marks alike.
// Circuit 1 is at 286 and circuit 16 at 533.5, where a circle of radius 4 still ends inside the
// right margin.
double MarkX(int c) {
  return kLeft + 236 + 16.5 * (c - 1);
}

void RecordGridHeader(Pen& pen) {
  Font(pen, Face::kBold, 8.5);
  Text(pen, kLeft, pen.y, "Driver");
  TextRight(pen, kCountRight, pen.y, "Records");
  for (int c = 1; c <= circuits::kCircuits; ++c) {
    const std::string number = std::to_string(c);
    Text(pen, MarkX(c) - TextWidth(pen, number) / 2, pen.y, number);
  }
  pen.y += 14;
}

constexpr Rgb kRecordGreen = {0.0, 0.6, 0.2};

void Mark(Pen& pen, double x, double y, bool record) {
  // Without a fill the circle is only an outline. Only two looks exist, so the document holds two
  // circle drawings however many marks there are.
  Circle(pen, x, y, 4, 0.7, record ? std::optional<Rgb>(kRecordGreen) : std::nullopt);
}

// The table of holders is indexed by circuit from 1, and slot 0 is unused. A circuit without a
// holder has 0, which equals no driver number, so its column stays without a green mark.
// RecordCount follows the same RecordHolder rule, so the number agrees with the marks in the row.
void RecordGrid(Pen& pen, const std::array<std::int16_t, circuits::kCircuits + 1>& holder) {
  RecordGridHeader(pen);
  for (std::int16_t d = 1; d <= MaxAantal; ++d) {
    if (Room(pen, 14)) RecordGridHeader(pen);
    Font(pen, Face::kText, 9);
    TextFitted(pen, kLeft, pen.y, FullName(Drivers[d]), kCountRight - kLeft - 22);
    Font(pen, Face::kBold, 9);
    TextRight(pen, kCountRight, pen.y,
              std::to_string(rankings::RecordCount(Drivers, MaxAantal, d)));
    for (int c = 1; c <= circuits::kCircuits; ++c)
      Mark(pen, MarkX(c), pen.y - 3.2, holder[static_cast<std::size_t>(c)] == d);
    pen.y += 14;
  }
}

void HolderList(Pen& pen, const std::array<std::int16_t, circuits::kCircuits + 1>& holder) {
  Room(pen, 40);
  pen.y += 14;
  Font(pen, Face::kBold, 11);
  Text(pen, kLeft, pen.y, "Record holder per circuit");
  pen.y += 16;
  for (std::int16_t c = 1; c <= circuits::kCircuits; ++c) {
    Room(pen, 13);
    const std::int16_t h = holder[static_cast<std::size_t>(c)];
    Font(pen, Face::kText, 9);
    TextRight(pen, kLeft + 14, pen.y, std::to_string(c));
    TextFitted(pen, kLeft + 22, pen.y, PageText(circuits::Circuits[c]), 182);
    // 0 means that nobody has a qualifying time here; it is not a driver to look up.
    if (h == 0) {
      Ink(pen, 0.45);
      Text(pen, kLeft + 210, pen.y, "no qualifying time");
      Ink(pen, 0);
    } else {
      TextFitted(pen, kLeft + 210, pen.y, FullName(Drivers[h]), 190);
      TimeRight(pen, kRight, pen.y, Drivers[h].Qualifying[c]);
    }
    pen.y += 13;
  }
}

void RecordsSection(Pen& pen) {
  NewPage(pen);
  Heading(pen, "Qualifying records");
  Note(pen,
       "A green mark: the smallest qualifying time on the circuit; of equal times, the "
       "driver listed first.");
  // Worked out once and passed to both the grid and the list, so that the two name the same
  // holders.
  std::array<std::int16_t, circuits::kCircuits + 1> holder{};
  for (std::int16_t c = 1; c <= circuits::kCircuits; ++c)
    holder[static_cast<std::size_t>(c)] = rankings::RecordHolder(Drivers, MaxAantal, c);
  RecordGrid(pen, holder);
  HolderList(pen, holder);
}

// --- A sheet for every driver ---

constexpr double kColumnRight[] = {kLeft + 320, kLeft + 408, kRight};

void SheetRow(Pen& pen, const std::string& number, const std::string& name,
              const std::array<LapTime, 3>& times, bool shaded) {
  // Drawn before the text, as later operators paint over earlier ones. The band runs from 10 above
  // the baseline to 4 below it, exactly the 14 points of a row.
  if (shaded) Shade(pen, kLeft - 4, pen.y - 10, kRight - kLeft + 8, 14, 0.93);
  Font(pen, Face::kText, 9.5);
  TextRight(pen, kLeft + 14, pen.y, number);
  // The room up to the Practice column, whose times end at its right edge.
  TextFitted(pen, kLeft + 22, pen.y, name, kColumnRight[0] - 56 - kLeft - 22);
  for (std::size_t k = 0; k < times.size(); ++k) TimeRight(pen, kColumnRight[k], pen.y, times[k]);
  pen.y += 14;
}

// Each driver starts on a new page and no row asks for Room: the first circuit stands at 174,
// sixteen rows of 14 points lead to 398, and the average ends at 416, well above the bottom of the
// content.
void DriverSheet(Pen& pen, std::int16_t d) {
  const DriverRec& driver = Drivers[d];
  NewPage(pen);
  Font(pen, Face::kBold, 18);
  TextFitted(pen, kLeft, pen.y + 6, FullName(driver), kRight - kLeft);
  Font(pen, Face::kText, 11);
  Text(pen, kLeft, pen.y + 26, "Team: " + PageText(driver.Team));
  Font(pen, Face::kText, 8.5);
  Ink(pen, 0.35);
  Text(pen, kLeft, pen.y + 42, "Driver file: " + PageText(drivers::DriverFiles[d]));
  Ink(pen, 0);
  pen.y += 74;
  Font(pen, Face::kBold, 9.5);
  Text(pen, kLeft + 22, pen.y, "Circuit");
  for (std::size_t k = 0; k < kKinds.size(); ++k)
    TextRight(pen, kColumnRight[k], pen.y, kKinds[k].label);
  pen.y += 16;
  for (std::int16_t c = 1; c <= circuits::kCircuits; ++c) {
    SheetRow(pen, std::to_string(c), PageText(circuits::Circuits[c]),
             {driver.Practice[c], driver.Qualifying[c], driver.Race[c]}, c % 2 == 1);
  }
  Line(pen, kLeft - 4, pen.y - 9, kRight + 4, pen.y - 9, 0.7);
  pen.y += 4;
  // The same row function as for the circuits, with an empty number, so the averages line up under
  // their columns.
  SheetRow(pen, "", "Average",
           {lap_times::Average(driver.Practice), lap_times::Average(driver.Qualifying),
            lap_times::Average(driver.Race)},
           false);
}

// The book shows only the first 25 driver files; a league should know that the report is not
// of all of them.
void LeftOutNote(Pen& pen) {
  const std::vector<std::string>& left_out = drivers::FilesLeftOut();
  if (left_out.empty()) return;
  std::string names;
  for (const std::string& name : left_out) names += (names.empty() ? "" : ", ") + PageText(name);
  Font(pen, Face::kBold, 10);
  Text(pen, kLeft, pen.y,
       std::to_string(left_out.size()) +
           (left_out.size() == 1 ? " driver file was" : " driver files were") +
           " left out: Lapvault reads the first " + std::to_string(drivers::kScanLimit) + ".");
  pen.y += 14;
  Font(pen, Face::kText, 9);
  // However many names there are, they stay on this one line: TextFitted makes them smaller and
  // then cuts them with an ellipsis.
  TextFitted(pen, kLeft, pen.y, names, kRight - kLeft);
  pen.y += 12;
}

// Both runs must take the same path through here, or the page total would be wrong, so nothing
// drawn may depend on pen.pages in a way that moves pen.y.
void DrawReport(Pen& pen) {
  BeginPage(pen);
  TitleBlock(pen);
  if (MaxAantal <= 0) {
    Font(pen, Face::kText, 12);
    Text(pen, kLeft, pen.y, "The book holds no drivers yet, so there are no times to report.");
    pen.y += 18;
    Text(pen, kLeft, pen.y, "Add a driver with the n key or the new-driver button.");
  } else {
    Font(pen, Face::kText, 11);
    Text(pen, kLeft, pen.y,
         std::to_string(MaxAantal) + (MaxAantal == 1 ? " driver" : " drivers") + " on " +
             std::to_string(circuits::kCircuits) + " circuits.");
    pen.y += 18;
    LeftOutNote(pen);
    pen.y += 16;
    BestTimesSection(pen);
    ClassificationSection(pen);
    RecordsSection(pen);
    for (std::int16_t d = 1; d <= MaxAantal; ++d) DriverSheet(pen, d);
  }
  // The last page reaches the document only here; without this call it would be missing from both
  // the file and the count.
  EndPage(pen);
}

// The PDF form of a date and time, without a zone: the report knows only the local clock.
std::string PdfDate(const PrintTime& when) {
  // Adding 100 and dropping the first figure pads a part to two: 3 becomes 103, then "03". 1 March
  // 2025, 14:05:09 gives "D:20250301140509". The year is written as it is, so it needs four
  // figures of its own.
  std::string text = "D:" + std::to_string(when.year);
  for (int part : {when.month, when.day, when.hours, when.minutes, when.seconds})
    text += std::to_string(100 + part).substr(1);
  return text;
}

}  // namespace

std::string PdfReport(const PrintTime& when, bool compress) {
  // Drawn once to count the pages, for "Page N of M", then for the file.
  PdfDocument count(false);
  Pen counting;
  counting.document = &count;
  counting.date = PrintedText(when);
  DrawReport(counting);
  PdfDocument document(compress);
  // A new pen, not the counting one: a pen remembers the names of forms added to its document, and
  // with the old names Circle would place drawings that this document was never given. Page number
  // and graphics state start afresh as well.
  Pen pen;
  pen.document = &document;
  pen.date = counting.date;
  pen.pages = count.Pages();
  DrawReport(pen);
  return document.Finish({"Lapvault lap times report", "Lapvault", PdfDate(when)});
}

}  // namespace report
