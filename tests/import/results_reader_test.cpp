/*
 * Small results files are built in memory by AccJson, AcJson and RfactorXml, read by ReadResults,
 * and the Results compared: track names, kinds of session and each driver's best. Several tests
 * then cut, re-encode or edit the built text, so they lean on the exact spelling and spacing the
 * builders write. Best laps are whole milliseconds, with 0 for a driver without a time. An empty
 * fault means the file was taken; the table at the end goes the other way and wants a given piece
 * of text in the fault. No test touches the disk or leaves state for another, so they can run in
 * any order.
 */
#include "import/results/results_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/csv/import_columns.h"
#include "support/results_fixtures.h"

namespace results_reader_test {
namespace {

using importer::kPracticeKind;
using importer::kQualifyingKind;
using importer::kRaceKind;
using importer::ReadResults;
using importer::Results;
using importer::ResultsDriver;
using namespace test_support;

// "first|last|team|best" per driver of the first session, for comparing at a glance.
std::vector<std::string> Drivers(const Results& results, std::size_t session = 0) {
  std::vector<std::string> lines;
  // A session the file did not give makes an empty list, so a missing session shows as a failed
  // comparison instead of a read past the end of the vector.
  if (session >= results.sessions.size()) return lines;
  for (const ResultsDriver& d : results.sessions[session].drivers) {
    // The star follows the last name and marks a name that came in one string: "Carla de
    // Vries|*||0" is such a name with no last name, no team and no time.
    lines.push_back(d.first + "|" + d.last + (d.one_string ? "*" : "") + "|" + d.team + "|" +
                    std::to_string(d.best));
  }
  return lines;
}

// A car of two drivers: each has the fastest of the laps that are valid for best and that they
// drove; the server's no-time marks and invalid laps count for nobody.
std::string TwoDriverCar() {
  // Anna's 99000 is not valid, so her best is 100900, the faster of her two valid laps. Bob keeps
  // 100250: 2147483647 and 4294967295 are the largest signed and unsigned 32-bit numbers, and the
  // second would not fit a signed 32-bit lap time. Carla's one lap is not valid, which leaves her
  // 0. The best of 99000 given for the first car must reach neither of its drivers, as the file
  // has laps.
  return AccJson("monza", "R",
                 {{1001, "Red Team", {{"Anna", "Rossi", "ROS"}, {"Bob", "Stone", "STO"}}, 99000},
                  {1002, "", {{"  Carla  de  Vries ", "", "VRI"}}, 2147483647}},
                 {{1001, 0, 99000, false},
                  {1001, 0, 101500, true},
                  {1001, 1, 2147483647, true},
                  {1001, 1, 4294967295, true},
                  {1001, 1, 100250, true},
                  {1001, 0, 100900, true},
                  {1002, 0, 98000, false}});
}

TEST(AccResultsTest, EachDriverOfACarHasTheFastestValidLapTheyDrove) {
  const Results results = ReadResults(TwoDriverCar());
  ASSERT_EQ(results.fault, "");
  EXPECT_EQ(results.track_names, std::vector<std::string>{"monza"});
  // An ASSERT rather than an EXPECT: the next line indexes the first session, which would be
  // undefined on an empty vector.
  ASSERT_EQ(results.sessions.size(), 1u);
  EXPECT_EQ(results.sessions[0].kind, kRaceKind);
  // A name given whole in the first name is trimmed, its blanks made one, to be split later.
  EXPECT_EQ(Drivers(results),
            (std::vector<std::string>{"Anna|Rossi|Red Team|100900", "Bob|Stone|Red Team|100250",
                                      "Carla de Vries|*||0"}));
}

TEST(AccResultsTest, Utf16WithoutAMarkReadsAsUtf8Does) {
  // Each name and the team hold a letter outside ASCII, which takes two bytes in UTF-8 but one
  // 16-bit unit in UTF-16. A reader that merely dropped the zero bytes would get these wrong,
  // though it would pass with plain English names.
  const std::string utf8 =
      AccJson("spa", "Q", {{1001, "\u00c9quipe", {{"J\u00fcrgen", "M\u00fcller", "MUL"}}}},
              {{1001, 0, 137123, true}});
  const Results from_utf8 = ReadResults(utf8);
  ASSERT_EQ(from_utf8.fault, "");
  // The plain UTF-8 reading is held against literal text first, so that the loop below cannot pass
  // by comparing two readings that are wrong in the same way.
  EXPECT_EQ(Drivers(from_utf8),
            std::vector<std::string>{"J\u00fcrgen|M\u00fcller|\u00c9quipe|137123"});
  // The three forms are UTF-16 LE without a mark, the same behind its mark FF FE, and UTF-8 behind
  // its mark EF BB BF. A mark must not end up in the text, where it would stand before the opening
  // brace and spoil the JSON.
  for (const std::string& bytes :
       {Utf16Le(utf8), "\xFF\xFE" + Utf16Le(utf8), "\xEF\xBB\xBF" + utf8}) {
    const Results read = ReadResults(bytes);
    EXPECT_EQ(read.fault, "");
    EXPECT_EQ(Drivers(read), Drivers(from_utf8));
  }
}

TEST(AccResultsTest, SessionTypesGiveTheirKinds) {
  // A digit after the letter numbers the session and leaves the kind as it is: "R", "R2" and "R3"
  // are all races.
  const std::pair<const char*, int> cases[] = {{"FP", kPracticeKind},   {"Q", kQualifyingKind},
                                               {"Q2", kQualifyingKind}, {"R", kRaceKind},
                                               {"R2", kRaceKind},       {"R3", kRaceKind}};
  for (const auto& [type, kind] : cases) {
    SCOPED_TRACE(type);
    const Results results =
        ReadResults(AccJson("monza", type, {{1001, "", {{"A", "B", "AB"}}}}, {}));
    ASSERT_EQ(results.fault, "");
    ASSERT_EQ(results.sessions.size(), 1u);
    EXPECT_EQ(results.sessions[0].kind, kind);
  }
}

// Without the list of laps, a car's best lap is its driver's when it had one driver.
TEST(AccResultsTest, WithoutLapsTheBestOfASingleDriverCarCounts) {
  // The first car had one driver, so its 101000 can be given to Anna. The second car's 99000 may
  // be Bob's or Cy's, and nothing in the file tells which, so both get 0 rather than a guess.
  std::string json = AccJson("monza", "Q",
                             {{1001, "", {{"Anna", "Rossi", "ROS"}}, 101000},
                              {1002, "", {{"Bob", "Stone", "STO"}, {"Cy", "Ode", "ODE"}}, 99000}},
                             {});
  // Takes out the key itself, not just its contents, from the line break before "laps" to the one
  // before "penalties"; the comma after the list goes with it and the rest stays valid JSON. This
  // needs the two keys to stand in that order, each on its own line with two blanks before it.
  // Were "laps" not found, erase would throw std::out_of_range, so a change to the builder cannot
  // go unnoticed.
  json.erase(json.find("\n  \"laps\""), json.find("\n  \"penalties\"") - json.find("\n  \"laps\""));
  const Results results = ReadResults(json);
  ASSERT_EQ(results.fault, "");
  EXPECT_EQ(Drivers(results),
            (std::vector<std::string>{"Anna|Rossi||101000", "Bob|Stone||0", "Cy|Ode||0"}));
}

// Two drivers share a car over a session; each lap is the driver's named on it, a lap with cuts
// counts for nobody, 999999999 is no lap, an empty slot is no driver.
TEST(AcResultsTest, LapsBelongToTheDriverNamedOnTheLap) {
  // Carl's 88000 has two cuts, so 90500 is his best, although the result list also says 88000:
  // that list has no say once there are laps. His name has two blanks in the car list and one on
  // the laps, yet he must come out as one driver. Dana's 1000000000 lies above the mark 999999999
  // and is no time either.
  const std::string json =
      AcJson("ks_silverstone", "gp", "QUALIFY",
             {{"Carl  Jones", "7656001", "Blue"}, {"", "", ""}, {"Dana Fox", "7656002", ""}},
             {{{"Carl Jones", "7656001", ""}, 88000}, {{"Dana Fox", "7656002", ""}, 999999999}},
             {{"Carl Jones", "7656001", 90500, 0, 0},
              {"Carl Jones", "7656001", 88000, 2, 0},
              {"Eve Hart", "7656003", 89900, 0, 0},  // took the car over
              {"Eve Hart", "7656003", 999999999, 0, 0},
              {"Dana Fox", "7656002", 1000000000, 0, 2}});
  const Results results = ReadResults(json);
  ASSERT_EQ(results.fault, "");
  // The layout joined to the track comes first and the bare track second, so a lookup can try the
  // narrower name before the wider one.
  EXPECT_EQ(results.track_names, (std::vector<std::string>{"ks_silverstone/gp", "ks_silverstone"}));
  ASSERT_EQ(results.sessions.size(), 1u);
  EXPECT_EQ(results.sessions[0].kind, kQualifyingKind);
  // Eve stands in neither the car list nor the result list; her laps alone bring her in, after the
  // drivers of the cars.
  EXPECT_EQ(Drivers(results), (std::vector<std::string>{"Carl Jones|*|Blue|90500", "Dana Fox|*||0",
                                                        "Eve Hart|*||89900"}));
}

TEST(AcResultsTest, KindsAndKeysOfItsOwnOrder) {
  // Keys in another order and keys of a tool's own; no laps, so the result's best counts.
  const std::string json =
      "{\"Laps\": null, \"Result\": [{\"BestLap\": 95000, \"DriverGuid\": \"\", \"DriverName\": "
      "\"Solo Driver\", \"x-tool\": {\"a\": [1, 2]}}], \"Type\": \"RACE\", \"TrackConfig\": "
      "\"\", \"TrackName\": \"imola\", \"Cars\": []}";
  const Results results = ReadResults(json);
  ASSERT_EQ(results.fault, "");
  // An empty "TrackConfig" adds no name of its own: there is one entry, not "imola/" followed by
  // "imola".
  EXPECT_EQ(results.track_names, std::vector<std::string>{"imola"});
  EXPECT_EQ(results.sessions[0].kind, kRaceKind);
  EXPECT_EQ(Drivers(results), std::vector<std::string>{"Solo Driver|*||95000"});

  const std::pair<const char*, int> kinds[] = {{"PRACTICE", kPracticeKind},
                                               {"QUALIFY", kQualifyingKind}};
  for (const auto& [type, kind] : kinds) {
    const Results read = ReadResults(AcJson("imola", "", type, {{"A B", "1", ""}}, {}, {}));
    ASSERT_EQ(read.sessions.size(), 1u) << type;
    EXPECT_EQ(read.sessions[0].kind, kind);
  }
  // A booking session is known but has no kind to file it under, so it is no fault: the session
  // list stays empty and the type is named in skipped. A type the reader does not know is refused
  // instead, as the last test shows.
  const Results booking = ReadResults(AcJson("imola", "", "BOOKING", {{"A B", "1", ""}}, {}, {}));
  EXPECT_EQ(booking.fault, "");
  EXPECT_TRUE(booking.sessions.empty());
  EXPECT_EQ(booking.skipped, std::vector<std::string>{"BOOKING"});
}

// Every session of the file, warm-up left out; the fastest timed lap, "--.----" no time, the
// best lap only where there are no laps; a Latin-1 byte in a file that says UTF-8.
TEST(RfactorResultsTest, SessionsLapsAndLatin1Names) {
  // The bytes \xe9 and \xc9 are Latin-1 letters and no valid UTF-8 where they stand. A hex escape
  // takes in every hex digit after it, so these literals work because "r" and "q" follow; a name
  // going on with a letter from a to f would have to be split into two literals.
  const std::string xml = RfactorXml(
      "Sebring International Raceway", "Sebring 12h Course", "Sebring [Virtua_LM]",
      {{"Practice1",
        {{"G\xe9rard Dupont", "\xc9quipe Bleue", "110.1234", {"--.----", "110.1235", "111.0000"}}}},
       {"Warmup", {{"G\xe9rard Dupont", "", "109.0000", {"109.0000"}}}},
       {"Qualify2", {{"Ann  Lee", "", "105.5", {}}, {"Bo Ek", "", "--.----", {"--.----"}}}},
       {"Race", {{"Ann Lee", "", "104.0004", {"104.0004", "104.0005"}}}}});
  const Results results = ReadResults(xml);
  ASSERT_EQ(results.fault, "");
  // The course, the venue (the name suggested for Tracks.txt), the event.
  EXPECT_EQ(results.track_names,
            (std::vector<std::string>{"Sebring 12h Course", "Sebring International Raceway",
                                      "Sebring [Virtua_LM]"}));
  EXPECT_EQ(results.track_suggested, 1u);
  // Three of the four sessions remain, so the indexes below count without the warm-up: 1 is
  // "Qualify2" and 2 is "Race".
  ASSERT_EQ(results.sessions.size(), 3u);
  EXPECT_EQ(results.skipped, std::vector<std::string>{"Warmup"});
  EXPECT_EQ(results.sessions[0].kind, kPracticeKind);
  EXPECT_EQ(results.sessions[1].kind, kQualifyingKind);
  EXPECT_EQ(results.sessions[2].kind, kRaceKind);
  // 110.1235 s is 110123.5 ms: halves away from zero.
  EXPECT_EQ(Drivers(results, 0),
            std::vector<std::string>{"G\u00e9rard Dupont|*|\u00c9quipe Bleue|110124"});
  // Ann has no laps in this session, so her best lap of 105.5 s counts. Bo's best and his one lap
  // are both "--.----", which gives 0.
  EXPECT_EQ(Drivers(results, 1), (std::vector<std::string>{"Ann Lee|*||105500", "Bo Ek|*||0"}));
  // Both laps lie near a rounding edge: 104.0004 s is 104000.4 ms and goes down to 104000, while
  // 104.0005 s would go up to 104001.
  EXPECT_EQ(Drivers(results, 2), std::vector<std::string>{"Ann Lee|*||104000"});
  // The same file in proper UTF-8 reads the same.
  std::string utf8 = xml;
  // Each Latin-1 byte becomes the two bytes of the same letter in UTF-8. The loops end because the
  // new bytes, C3 A9 here and C3 89 below, do not hold the byte searched for.
  for (std::size_t at; (at = utf8.find('\xe9')) != std::string::npos;)
    utf8.replace(at, 1, "\u00e9");
  for (std::size_t at; (at = utf8.find('\xc9')) != std::string::npos;)
    utf8.replace(at, 1, "\u00c9");
  EXPECT_EQ(Drivers(ReadResults(utf8), 0), Drivers(results, 0));
}

std::string Repeated(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// Every driver gets a car number and a name of their own, so neither a shared car nor a shared
// name can bring the count down.
std::string ManyAccDrivers(int count) {
  std::vector<AccCar> cars;
  for (int i = 0; i < count; ++i)
    cars.push_back({1000 + i, "", {{"D" + std::to_string(i), "X", "DX"}}});
  return AccJson("monza", "R", cars, {});
}

// All the drivers have the same name, the opposite of ManyAccDrivers: the limit has to hold for
// the entries in the file, even where they would come down to one name.
std::string ManyRfDrivers(int count) {
  std::vector<RfDriver> drivers(static_cast<std::size_t>(count), {"Same Name", "", "100.0", {}});
  return RfactorXml("Monza", "Monza", "Monza", {{"Race", drivers}});
}

// What every real rFactor 2 and Le Mans Ultimate file carries after its declaration.
constexpr std::string_view kGameDocumentType =
    "<!DOCTYPE rF [\r\n<!ENTITY rFEnt \"rFactor Entity\">\r\n]>";

// The file with a document type after its XML declaration.
std::string WithDocumentType(std::string xml, std::string_view type) {
  // XML wants its declaration at the very start, so the type goes in behind the first "?>". In a
  // text without a declaration it goes in at the front.
  const std::size_t at = xml.find("?>");
  return xml.insert(at == std::string::npos ? 0 : at + 2, "\r\n" + std::string(type));
}

// The document type is read past, whatever of it a file holds that expands or fetches nothing;
// references of XML itself still read.
TEST(RfactorResultsTest, ADocumentTypeThatExpandsNothingIsTaken) {
  const std::string xml = RfactorXml(
      "Monza", "Monza", "Monza", {{"Race", {{"Ann &amp; Lee &#233;", "", "100.0", {"100.0"}}}}});
  // The last type is the hard one: a comment stands before it, and its entity's value holds both
  // ">" and "]". A reader that looked for the first such character, without minding quotes, would
  // end the type too early and take the rest for content.
  const std::string types[] = {
      std::string(kGameDocumentType),
      "<!DOCTYPE rF [ <!ENTITY rFEnt \"rFactor Entity\"> ]>",
      "<!DOCTYPE rF>",
      "<!-- written by the game -->\r\n<!DOCTYPE rF [<!-- none --><!ELEMENT rFactorXML ANY>"
      "<!ATTLIST rFactorXML version CDATA \"1.0\"><!ENTITY a 'x > y ] z'>]>",
  };
  for (const std::string& type : types) {
    SCOPED_TRACE(type);
    const Results results = ReadResults(WithDocumentType(xml, type));
    ASSERT_EQ(results.fault, "");
    EXPECT_EQ(Drivers(results), std::vector<std::string>{"Ann & Lee \u00e9|*||100000"});
  }
}

// Each bad file gives one fault, and nothing of it counts.
TEST(ResultsReaderTest, BadFilesAreRefusedWithOneLineEach) {
  // One good file of each family is the base for most rows below. A row spoils one place in it, so
  // the fault it gets can be put down to that place.
  const std::string acc =
      AccJson("monza", "R", {{1001, "", {{"Anna", "Rossi", "ROS"}}}}, {{1001, 0, 100000, true}});
  const std::string xml =
      RfactorXml("Monza", "Monza", "Monza", {{"Race", {{"Ann Lee", "", "100.0", {"100.0"}}}}});
  // Replaces the first match only. Where that matters, the text searched for is long enough to
  // pick the place: "carId" followed by "driverIndex" finds the lap and not the car. If nothing
  // matches, the EXPECT names the text and replace then throws, so a row cannot go on to test an
  // unspoiled file.
  auto replaced = [](std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // Some rows mark the edge of what other tests accept. 99999999999 is refused as a lap, while
  // 4294967295 passes as a mark for no time. Declaring the game's entity is fine, but using it is
  // a fault. An entity that refers to another is refused on its declaration, though the document
  // never uses it. The long document type is 256 comments of 21 bytes, 5376 in all, against the
  // limit of 4096. The 100000 open brackets are never closed, yet the fault must be the depth: the
  // reader has to stop at its limit instead of going down to the end of the text.
  const struct {
    const char* what;
    // A std::string and not a C string, as some rows hold NUL bytes and would end at the first
    // one. For the same reason "R\0ssi" is built with its length of 5.
    std::string bytes;
    const char* fault;  // a part of the message
  } cases[] = {
      {"JSON cut short", acc.substr(0, acc.size() / 2), "no complete JSON"},
      {"XML cut short", xml.substr(0, xml.size() / 2), "no complete XML"},
      {"UTF-16 of an odd length", Utf16Le(acc) + "x", "odd length"},
      {"neither UTF-8 nor UTF-16", replaced(acc, "Rossi", "R\xF6ssi"), "neither UTF-8 nor UTF-16"},
      {"NUL bytes in UTF-8", replaced(acc, "Rossi", std::string("R\0ssi", 5)), "holds NUL bytes"},
      {"a NUL character in UTF-16", Utf16Le(replaced(acc, "Rossi", std::string("R\0ssi", 5))),
       "holds NUL characters"},
      {"JSON nested deep", "{\"trackName\": \"monza\", \"sessionResult\": " + Repeated("[", 100000),
       "nests deeper than 64"},
      {"XML nested deep", "<rFactorXML>" + Repeated("<a>", 100000), "nests deeper than 64"},
      {"an entity expansion",
       WithDocumentType(xml,
                        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                        "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"),
       "the entity \"b\" of the file's document type refers to other entities"},
      {"an external entity",
       WithDocumentType(xml, "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"),
       "names an outside file (SYSTEM or PUBLIC)"},
      {"an external document type",
       WithDocumentType(xml, "<!DOCTYPE rF PUBLIC \"-//x//y\" \"http://example.com/rf.dtd\">"),
       "names an outside file (SYSTEM or PUBLIC)"},
      {"a parameter entity", WithDocumentType(xml, "<!DOCTYPE rF [<!ENTITY % p \"x\"> %p;]>"),
       "declares a parameter entity"},
      {"a document type of 5 KB",
       WithDocumentType(xml, "<!DOCTYPE rF [" + Repeated("<!-- ------------ -->", 256) + "]>"),
       "document type is longer than 4096 bytes"},
      {"a document type never closed", WithDocumentType(xml, "<!DOCTYPE rF [<!ENTITY e \"x\">"),
       "document type is no XML"},
      {"the game's entity used",
       replaced(WithDocumentType(xml, kGameDocumentType), "<Name>Ann Lee</Name>",
                "<Name>&rFEnt;</Name>"),
       "the file refers to the entity \"&rFEnt;\", which Lapvault does not expand"},
      {"a document type within the document",
       replaced(xml, "<RaceResults>", "<RaceResults><!DOCTYPE x>"), "a declaration (\"<!\")"},
      {"a key twice",
       replaced(acc, "\"trackName\": \"monza\"",
                "\"trackName\": \"monza\", \"trackName\": \"spa\""),
       "the key \"trackName\" stands twice in one object, as \"monza\" and as \"spa\""},
      {"a list twice",
       replaced(acc, "\"trackName\": \"monza\"",
                "\"trackName\": \"monza\", \"laps\": [], \"laps\": []"),
       "the key \"laps\" stands twice"},
      {"a number as a text", replaced(acc, "\"laptime\": 100000", "\"laptime\": \"100000\""),
       "\"laptime\" is not a whole number (it is written as a text)"},
      {"a negative lap", replaced(acc, "\"laptime\": 100000", "\"laptime\": -100000"), "negative"},
      {"a huge lap", replaced(acc, "\"laptime\": 100000", "\"laptime\": 99999999999"),
       "longer than any lap"},
      {"a fraction of a millisecond", replaced(acc, "\"laptime\": 100000", "\"laptime\": 100000.5"),
       "not a whole number"},
      {"a negative XML lap", replaced(xml, ">100.0</Lap>", ">-100.0</Lap>"), "negative"},
      {"a huge XML lap", replaced(xml, ">100.0</Lap>", ">99999999.0</Lap>"), "longer than any lap"},
      {"an XML lap of no time", replaced(xml, ">100.0</Lap>", ">1:40.0</Lap>"), "no lap time"},
      {"a driver without a name",
       replaced(acc, "\"firstName\": \"Anna\", \"lastName\": \"Rossi\", \"shortName\": \"ROS\"",
                "\"firstName\": \" \", \"lastName\": \"\", \"shortName\": \"\""),
       "a driver without a name"},
      {"an XML driver without a name", replaced(xml, "<Name>Ann Lee</Name>", "<Name> </Name>"),
       "a driver without a name"},
      {"an AC driver without a name", AcJson("monza", "", "RACE", {{"", "7656001", ""}}, {}, {}),
       "has no name"},
      {"500 drivers", ManyAccDrivers(500), "more than 250 drivers"},
      {"500 XML drivers", ManyRfDrivers(500), "more than 250 drivers"},
      {"a session kind never seen",
       replaced(acc, "\"sessionType\": \"R\"", "\"sessionType\": \"HOTSTINT\""),
       "the session kind \"HOTSTINT\" is none Lapvault knows"},
      {"an XML session kind never seen",
       replaced(replaced(xml, "<Race>", "<Hotlap>"), "</Race>", "</Hotlap>"),
       "the session kind \"Hotlap\""},
      {"a lap of no car",
       replaced(acc, "{\"carId\": 1001, \"driverIndex\"", "{\"carId\": 7, \"driverIndex\""),
       "no car of the session"},
      {"a lap of no driver", replaced(acc, "\"driverIndex\": 0", "\"driverIndex\": 3"),
       "no such driver"},
      {"JSON of another program", "{\"name\": \"x\"}", "not a results file of a known kind"},
      {"XML of another program", "<?xml version=\"1.0\"?><html/>",
       "not a results file of a known kind"},
      {"a text", "First name,Last name\r\n", "not a results file of a known kind"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Results results = ReadResults(c.bytes);
    // A part of the message is enough, so positions and other details may change freely. No row's
    // text is empty, so a file taken by mistake, with an empty fault, fails here too.
    EXPECT_NE(results.fault.find(c.fault), std::string::npos) << results.fault;
    // Some messages quote keys, values or names out of the file, and even then the fault has to
    // stay on one line.
    EXPECT_EQ(results.fault.find('\n'), std::string::npos) << results.fault;
  }
}

}  // namespace
}  // namespace results_reader_test
