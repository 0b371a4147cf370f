#include "platform/screen_model.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/shown_texts.h"

namespace platform_test {
namespace {

class ScreenModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ForgetShownTexts();
    platform::CloseEntryField();
  }
};

// A table is read from what is drawn in it now: a time drawn over another one replaces it, a
// cell with nothing drawn is empty, and each cell is clicked at its column.
TEST_F(ScreenModelTest, ATableHoldsTheTextsDrawnInItsColumnsNow) {
  platform::ShowScreen({"Times",
                        {{"Save", 610, 435}},
                        platform::ScreenPart::kTable,
                        65,
                        60,
                        580,
                        400,
                        {{"Circuit", 65, 229}, {"Practice", 236, 345}, {"Race", 476, 580}},
                        -1,
                        true});
  platform::NoteTextDrawn(70, 30, "Times");  // above the table: not in it
  platform::NoteTextDrawn(70, 70, "Monza");
  platform::NoteTextDrawn(240, 70, "1m22.437s");
  platform::NoteTextDrawn(480, 70, "1m23.727s");
  platform::NoteTextDrawn(70, 90, "Spa");
  platform::NoteTextDrawn(240, 70, "1m21.000s");
  EXPECT_EQ(
      platform::ScreenModelJson(),
      R"({"screen":"Times","buttons":[{"label":"Save","x":610,"y":435}],"part":"table",)"
      R"("columns":["Circuit","Practice","Race"],"rows":[)"
      R"([{"text":"Monza","x":69,"y":74},{"text":"1m21.000s","x":240,"y":74},)"
      R"({"text":"1m23.727s","x":480,"y":74}],)"
      R"([{"text":"Spa","x":69,"y":94},{"text":"","x":240,"y":94},{"text":"","x":480,"y":94}]],)"
      R"("selected":-1,"act":true,"notice":[],"entry":null,)"
      R"("entered":{"count":0,"text":""}})");
}

// A list names its selected row; a notice over the screen is read from its box, in UTF-8; an
// entry field holds what has been typed into it until it closes.
TEST_F(ScreenModelTest, AListANoticeAndAnEntryField) {
  platform::ShowScreen({"Pick", {}, platform::ScreenPart::kList, 80, 45, 600, 300, {}, 1, true});
  platform::NoteTextDrawn(100, 50, "Jo");
  platform::NoteTextDrawn(250, 50, "Smithers");
  platform::NoteTextDrawn(100, 65, "Jos\x82");  // code page 437's e acute
  platform::ShowNotice(200, 125, 500, 250);
  platform::NoteTextDrawn(230, 150, "Save \"failed\"!");
  platform::ShowEntryField(180, 71);
  platform::NoteTextDrawn(180, 71, "B");
  platform::NoteTextDrawn(188, 71, "r");
  const std::string json = platform::ScreenModelJson();
  EXPECT_NE(json.find(R"("rows":[[{"text":"Jo Smithers","x":104,"y":54}],)"
                      R"([{"text":"Jos)"
                      "\xc3\xa9"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("selected":1,)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("notice":["Save \"failed\"!"])"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("entry":{"x":180,"y":71,"text":"Br"})"), std::string::npos) << json;
  platform::CloseEntryField();
  // Once ended, the entry is kept as it ended, for a reader to say whole.
  EXPECT_NE(platform::ScreenModelJson().find(R"("entry":null,"entered":{"count":1,"text":"Br"})"),
            std::string::npos);
  // A new screen takes the notice with the old one.
  platform::ShowScreen({"Next", {}, platform::ScreenPart::kNone, 0, 0, 0, 0, {}, -1, true});
  EXPECT_NE(platform::ScreenModelJson().find(R"("notice":[])"), std::string::npos);
}

}  // namespace
}  // namespace platform_test
