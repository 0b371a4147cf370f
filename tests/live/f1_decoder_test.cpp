#include "import/live/f1_decoder.h"

#include <gtest/gtest.h>

#include "import/live/f1_tables.h"
#include "live/packet_builders.h"

namespace {

using live::F1Decoder;
using live::Fed;
using live::SessionKind;
using namespace live_test;

// Drives a session in the player's car frame by frame, with the clock of the run.
class Drive {
 public:
  explicit Drive(int format = 2024) { frame_.format = format; }

  Fed Send(const Bytes& packet) {
    Fed fed = decoder_.Feed(packet, now_s_);
    for (auto& lap : fed.laps) laps_.push_back(lap);
    for (auto& back : fed.taken_back) taken_back_.push_back(back);
    if (!fed.dropped.empty()) dropped_.push_back(fed.dropped);
    return fed;
  }
  // The next frame: time goes on a tenth of a second.
  F1Frame& Next() {
    ++frame_.frame;
    frame_.time_s += 0.1f;
    now_s_ += 0.1;
    return frame_;
  }
  void Lap(const CarLap& car) { Send(F1LapData(Next(), car)); }
  void History(const std::vector<HistoryLap>& laps) {
    Send(F1History(Next(), frame_.player, laps));
  }
  void Wait(double seconds) {
    now_s_ += seconds;
    Fed fed = decoder_.Tick(now_s_);
    for (auto& lap : fed.laps) laps_.push_back(lap);
  }

  F1Frame frame_;
  F1Decoder decoder_{"Ann Example"};
  double now_s_ = 0;
  std::vector<live::LiveLap> laps_;
  std::vector<live::TakenBack> taken_back_;
  std::vector<std::string> dropped_;
};

class F1Years : public ::testing::TestWithParam<int> {};

// An out lap, a valid lap confirmed by the history, a lap invalid on the frame before its end
// that the history confirms invalid: in each year's layout.
TEST_P(F1Years, GivesThePlayersTimedLapsWithTheHistorysValidity) {
  Drive s(GetParam());
  s.Send(F1Session(s.Next(), 5, 7));  // Q1 at Silverstone
  s.Send(F1Participants(s.Next(), "Player"));
  s.Lap({0, 1, false, 3});      // leaves the garage: an out lap
  s.Lap({95000, 2, false, 1});  // the out lap's end is no timed lap
  s.Lap({95000, 2, false, 1});
  s.Lap({87012, 3, false, 1});  // lap 2 ended
  EXPECT_TRUE(s.laps_.empty()) << "held until the history tells its validity";
  s.History({{95000, false}, {87013, true}});
  ASSERT_EQ(s.laps_.size(), 1u);
  const live::LiveLap& lap = s.laps_[0];
  EXPECT_EQ(lap.game, "F1 " + std::to_string(GetParam() - 2000));
  EXPECT_EQ(lap.track, "Silverstone");
  EXPECT_EQ(lap.kind, SessionKind::kQualifying);
  EXPECT_EQ(lap.driver, "Player");
  EXPECT_EQ(lap.book_driver, "Ann Example");
  EXPECT_EQ(lap.lap, 2);
  EXPECT_EQ(lap.time_ms, 87013) << "the history's time";
  EXPECT_TRUE(lap.valid);

  s.Lap({87012, 3, true, 1});  // a corner cut on lap 3
  s.Lap({88500, 4, false, 1});
  s.History({{95000, false}, {87013, true}, {88500, false}});
  ASSERT_EQ(s.laps_.size(), 2u);
  EXPECT_EQ(s.laps_[1].lap, 3);
  EXPECT_FALSE(s.laps_[1].valid);
  EXPECT_TRUE(s.dropped_.empty()) << s.dropped_.front();
}

INSTANTIATE_TEST_SUITE_P(Formats, F1Years, ::testing::Values(2023, 2024, 2025));

TEST(F1Decoder, TheHistoryOverrulesTheFrameAndSilenceLeavesTheFrames) {
  Drive s;
  s.Send(F1Session(s.Next(), 1, 11));
  s.Lap({0, 1, false, 1});
  s.Lap({81000, 2, false, 1});  // valid on the frame before
  s.History({{81000, false}});  // but the history says not
  s.Lap({81000, 2, true, 1});
  s.Lap({82000, 3, false, 1});  // invalid on the frame before, and no history comes
  s.Wait(1.0);
  EXPECT_EQ(s.laps_.size(), 1u) << "the history is waited for";
  s.Wait(3.0);
  ASSERT_EQ(s.laps_.size(), 2u);
  EXPECT_FALSE(s.laps_[0].valid);
  EXPECT_EQ(s.laps_[1].lap, 2);
  EXPECT_FALSE(s.laps_[1].valid);
  EXPECT_EQ(s.laps_[0].kind, SessionKind::kPractice);
}

TEST(F1Decoder, AFlashbackTakesBackTheLapsItRewinds) {
  Drive s;
  s.Send(F1Session(s.Next(), 15, 10));  // the race at Spa
  s.Lap({0, 1, false, 1});
  s.Lap({105000, 2, false, 1});
  const float ended_at = s.frame_.time_s;
  s.History({{105000, true}});
  ASSERT_EQ(s.laps_.size(), 1u);
  // A crash just after the line, flashed back to before it.
  s.Send(F1Flashback(s.Next(), 1, ended_at - 0.5f));
  ASSERT_EQ(s.taken_back_.size(), 1u);
  EXPECT_EQ(s.taken_back_[0].lap, 1);
  s.Lap({0, 1, false, 1});
  s.Lap({104500, 2, false, 1});  // driven again, faster
  s.History({{104500, true}});
  ASSERT_EQ(s.laps_.size(), 2u);
  EXPECT_EQ(s.laps_[1].lap, 1);
  EXPECT_EQ(s.laps_[1].time_ms, 104500);
  EXPECT_EQ(s.laps_[1].kind, SessionKind::kRace);
}

TEST(F1Decoder, RepeatedAndLatePacketsGiveNoLap) {
  Drive s;
  s.Send(F1Session(s.Next(), 1, 0));
  s.Lap({0, 1, false, 1});
  F1Frame early = s.frame_;
  s.Lap({80000, 2, false, 1});
  const Bytes end_of_lap = F1LapData(s.frame_, {80000, 2, false, 1});
  s.Send(end_of_lap);                          // the network repeats it
  s.Send(F1LapData(early, {0, 1, false, 1}));  // and delivers an older one late
  s.Lap({80000, 2, false, 1});
  s.History({{80000, true}});
  EXPECT_EQ(s.laps_.size(), 1u);
  EXPECT_EQ(s.dropped_, (std::vector<std::string>{"a repeated Lap Data packet",
                                                  "a Lap Data packet out of order"}));
}

TEST(F1Decoder, LostPacketsAtTheLineNeedTheHistorysWord) {
  Drive s;
  s.Send(F1Session(s.Next(), 1, 0));
  s.Lap({0, 1, false, 1});
  s.Lap({80000, 3, false, 1});  // lap 2 ended and lap 3 too while packets were lost
  s.Wait(4.0);
  ASSERT_EQ(s.laps_.size(), 1u);
  EXPECT_EQ(s.laps_[0].lap, 2);
  EXPECT_FALSE(s.laps_[0].valid) << "a lap whose end was not seen does not count unconfirmed";
}

TEST(F1Decoder, SpectatingGivesNoLaps) {
  Drive s;
  s.Send(F1Session(s.Next(), 1, 0));
  s.frame_.player = 255;
  s.Lap({0, 1, false, 1});
  s.Lap({80000, 2, false, 1});
  s.frame_.player = 0;
  s.Send(F1Session(s.Next(), 1, 0, true));
  s.Lap({0, 1, false, 1});
  s.Lap({80000, 2, false, 1});
  s.Wait(4.0);
  EXPECT_TRUE(s.laps_.empty());
}

TEST(F1Decoder, ASessionChangeLetsTheOldSessionsLapGoAndStartsAnew) {
  Drive s;
  s.Send(F1Session(s.Next(), 5, 7));
  s.Lap({0, 1, false, 1});
  s.Lap({86000, 2, false, 1});
  s.frame_.session = 42;  // the race after qualifying
  s.Send(F1Session(s.Next(), 15, 7));
  ASSERT_EQ(s.laps_.size(), 1u);
  EXPECT_EQ(s.laps_[0].kind, SessionKind::kQualifying);
  s.Lap({0, 1, false, 1});
  s.Lap({90000, 2, false, 1});
  s.History({{90000, true}});
  ASSERT_EQ(s.laps_.size(), 2u);
  EXPECT_EQ(s.laps_[1].kind, SessionKind::kRace);
  EXPECT_EQ(s.laps_[1].lap, 1);
  EXPECT_NE(s.laps_[0].session, s.laps_[1].session);
}

TEST(F1Decoder, BrokenPacketsAreDroppedAndCounted) {
  Drive s;
  s.Send(F1Session(s.Next(), 1, 0));
  Bytes short_lap_data = F1LapData(s.Next(), {0, 1, false, 1});
  short_lap_data.pop_back();
  Bytes year_2022 = F1LapData(s.Next(), {0, 1, false, 1});
  year_2022[0] = 0xE6;  // 2022
  const Bytes header_only(10, 0xFF);
  Bytes short_flashback = F1Flashback(s.Next(), 1, 0);
  short_flashback.resize(36);
  for (const Bytes& broken : {short_lap_data, year_2022, header_only, short_flashback})
    s.Send(broken);
  EXPECT_EQ(s.dropped_.size(), 4u);
  // An absurd time ends a lap but gives none.
  s.Lap({0, 1, false, 1});
  s.Lap({2 * 60 * 60 * 1000, 2, false, 1});
  s.History({{2 * 60 * 60 * 1000, true}});
  s.Wait(4.0);
  EXPECT_TRUE(s.laps_.empty());
}

TEST(F1Decoder, AnEventIsReadByItsCodeWhateverItsLength) {
  Drive s;
  s.Send(F1Session(s.Next(), 1, 0));
  s.Lap({0, 1, false, 1});
  s.Lap({80000, 2, false, 1});
  s.History({{80000, true}});
  Bytes longer = F1Flashback(s.Next(), 1, 0.05f);
  longer.resize(longer.size() + 16, 0);
  s.Send(longer);
  EXPECT_EQ(s.taken_back_.size(), 1u);
  s.Send(F1Event(s.Next(), "SPTP"));  // events it has no use for pass quietly
  EXPECT_TRUE(s.dropped_.empty());
}

TEST(F1Tables, SessionKindsFollowTheNumberingOfEachYear) {
  struct Case {
    int format, type;
    std::optional<SessionKind> kind;
  };
  const Case cases[] = {{2023, 1, SessionKind::kPractice},
                        {2023, 9, SessionKind::kQualifying},
                        {2023, 10, SessionKind::kRace},
                        {2023, 13, SessionKind::kPractice},
                        {2024, 10, SessionKind::kQualifying},
                        {2024, 14, SessionKind::kQualifying},
                        {2024, 15, SessionKind::kRace},
                        {2025, 17, SessionKind::kRace},
                        {2025, 18, SessionKind::kPractice},
                        {2024, 0, std::nullopt},
                        {2023, 14, std::nullopt},
                        {2025, 19, std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(live::F1SessionKind(c.format, c.type), c.kind) << c.format << " " << c.type;
  EXPECT_EQ(live::F1TrackName(39), "Silverstone (Reverse)");
  EXPECT_EQ(live::F1TrackName(3), "Sakhir (Bahrain)");
  EXPECT_EQ(live::F1TrackName(35), "track 35");
  EXPECT_EQ(live::F1TrackName(-1), "track -1");
}

}  // namespace
