/*
 * Plays the game's side of the ACC broadcasting exchange against an AccClient, with built messages
 * and a clock of its own, so nothing waits or touches a network. Tick lets the client act on the
 * passing of time, as when it asks for registration, while Feed hands it a message; both return a
 * Fed, whose replies, notes, laps and dropped the tests inspect. Laps need a registration, a known
 * track and a running session first, which Start provides. The last test covers reading the game's
 * own settings file.
 */
#include "import/live/acc_client.h"

#include <gtest/gtest.h>

#include "import/live/acc_settings.h"
#include "live/packet_builders.h"

namespace {

using live::AccClient;
using live::Fed;
using live::SessionKind;
using namespace live_test;

// Small enough for one byte, so the expected replies can spell the four-byte id as 7, 0, 0, 0.
constexpr int kConnection = 7;
constexpr int kPractice = 0, kQualifying = 4, kRace = 10, kHotlap = 11, kReplay = 14;

class AccGame {
 public:
  explicit AccGame(bool all_cars = false) : client_(Settings(all_cars)) {}

  static live::AccSettings Settings(bool all_cars) {
    live::AccSettings settings;
    settings.password = "asd";
    settings.book_driver = "";
    settings.all_cars = all_cars;
    return settings;
  }
  // Moves the clock on by a quarter of a second before feeding, so that no two messages share a
  // time. Laps are gathered in laps_ across calls, while replies, notes and dropped are seen only
  // in the returned Fed.
  Fed Send(const Bytes& message) {
    now_s_ += 0.25;
    Fed fed = client_.Feed(message, now_s_);
    for (auto& lap : fed.laps) laps_.push_back(lap);
    return fed;
  }
  // Registered, with two cars, at Monza, in a session of that type with car 1 in focus.
  void Start(int session_type) {
    // The client asks for registration on a Tick, so this comes before the game's answer.
    client_.Tick(now_s_);
    Send(AccRegistrationResult(kConnection, true, ""));
    Send(AccEntryList(kConnection, {1, 2}));
    Send(AccEntryCar(1, "Lena", "Vogt"));
    Send(AccEntryCar(2, "Marco", "Bellini"));
    Send(AccTrack(kConnection, "Monza"));
    Send(AccRealtime(1, 0, session_type, 1));
  }

  AccClient client_;
  // Seconds, moved only by Send: a Tick given its own time leaves it as it is.
  double now_s_ = 0;
  std::vector<live::LiveLap> laps_;
};

TEST(AccClient, RegistersWithThePasswordAndAsksForTheEntryListAndTheTrack) {
  AccGame game;
  const Fed first = game.client_.Tick(0);
  ASSERT_EQ(first.replies.size(), 1u);
  EXPECT_EQ(first.replies[0], live::AccRegistration("Lapvault", "asd", 250));
  const Bytes& registration = first.replies[0];
  EXPECT_EQ(registration[0], 1);
  EXPECT_EQ(registration[1], 4) << "protocol version 4";
  EXPECT_TRUE(game.client_.Tick(1.0).replies.empty()) << "the game has a moment to answer";
  EXPECT_EQ(game.client_.Tick(2.5).replies.size(), 1u) << "a game not yet running is asked again";

  const Fed answered = game.Send(AccRegistrationResult(kConnection, true, ""));
  ASSERT_EQ(answered.replies.size(), 2u);
  // One byte of message type, then the connection id, low byte first: 10 asks for the entry list,
  // 11 for the track.
  EXPECT_EQ(answered.replies[0], (Bytes{10, kConnection, 0, 0, 0}));
  EXPECT_EQ(answered.replies[1], (Bytes{11, kConnection, 0, 0, 0}));
  EXPECT_TRUE(game.client_.Registered());
}

TEST(AccClient, ARefusalIsToldInTheGamesWordsOnceAndAskedAgainLater) {
  AccGame game;
  game.client_.Tick(0);
  const Fed refused = game.Send(AccRegistrationResult(-1, false, "Wrong connection password"));
  ASSERT_EQ(refused.notes.size(), 1u);
  EXPECT_EQ(refused.notes[0], "ACC refused the registration: \"Wrong connection password\"");
  EXPECT_TRUE(
      game.Send(AccRegistrationResult(-1, false, "Wrong connection password")).notes.empty());
  // Refused at 0.25 s, the client is still quiet at 5 s and asks again by 11 s, a longer wait than
  // after no answer, where 2.5 s was enough.
  EXPECT_TRUE(game.client_.Tick(5).replies.empty());
  EXPECT_EQ(game.client_.Tick(11).replies.size(), 1u);
  EXPECT_FALSE(game.client_.Registered());
  // Nothing before a registration counts.
  EXPECT_FALSE(game.Send(AccCarUpdate(1, 3, {80000})).dropped.empty());
}

TEST(AccClient, GivesTheFocusedCarsLapsByTheLapCountOrTheEvent) {
  AccGame game;
  game.Start(kQualifying);
  game.Send(AccCarUpdate(1, 0, {}));                           // first seen: no lap
  game.Send(AccCarUpdate(1, 1, {120000, false, true, true}));  // the out lap
  game.Send(AccCarUpdate(2, 0, {}));
  game.Send(AccCarUpdate(2, 1, {99000}));  // another car, not in focus
  // The event tells of the lap while the car's count still stands at 1, so the next update yields
  // lap 2. When the count then reaches 2 it must not yield that lap again.
  game.Send(AccLapCompleted(1));
  game.Send(AccCarUpdate(1, 1, {108123}));               // counted by the event, before the count
  game.Send(AccCarUpdate(1, 2, {108123}));               // the count follows: the same lap
  game.Send(AccCarUpdate(1, 3, {107900, true, false}));  // invalid
  ASSERT_EQ(game.laps_.size(), 2u);
  const live::LiveLap& lap = game.laps_[0];
  EXPECT_EQ(lap.game, "ACC");
  EXPECT_EQ(lap.track, "Monza");
  EXPECT_EQ(lap.driver, "Lena Vogt");
  EXPECT_EQ(lap.kind, SessionKind::kQualifying);
  EXPECT_EQ(lap.lap, 2);
  EXPECT_EQ(lap.time_ms, 108123);
  EXPECT_TRUE(lap.valid);
  EXPECT_EQ(game.laps_[1].lap, 3);
  EXPECT_FALSE(game.laps_[1].valid);
}

TEST(AccClient, ALapBeforeTheTrackIsKnownIsNotTakenAndTheTrackIsAskedAgain) {
  AccGame game;
  game.client_.Tick(0);
  game.Send(AccRegistrationResult(kConnection, true, ""));
  game.Send(AccEntryList(kConnection, {1}));
  game.Send(AccRealtime(1, 0, kPractice, 1));
  game.Send(AccCarUpdate(1, 0, {}));
  // With the track known, this rise from 0 to 1 would be a lap; here it brings only a new request
  // for the track.
  const Fed fed = game.Send(AccCarUpdate(1, 1, {99000}));
  EXPECT_TRUE(game.laps_.empty());
  ASSERT_EQ(fed.replies.size(), 1u);
  EXPECT_EQ(fed.replies[0][0], 11);
}

TEST(AccClient, AllCarsTakesEveryCarAndAReplayNone) {
  AccGame everyone(true);
  everyone.Start(kRace);
  // The first update of a car sets where its count starts, so 4 gives no lap and 5 gives one. Car
  // 1 has the focus, so car 2's lap counts only because all cars are taken.
  everyone.Send(AccCarUpdate(2, 4, {}));
  everyone.Send(AccCarUpdate(2, 5, {99000}));
  ASSERT_EQ(everyone.laps_.size(), 1u);
  EXPECT_EQ(everyone.laps_[0].driver, "Marco Bellini");
  EXPECT_EQ(everyone.laps_[0].kind, SessionKind::kRace);

  AccGame replay(true);
  replay.Start(kReplay);
  replay.Send(AccCarUpdate(1, 4, {}));
  replay.Send(AccCarUpdate(1, 5, {99000}));
  EXPECT_TRUE(replay.laps_.empty());
}

TEST(AccClient, SessionKinds) {
  const std::pair<int, SessionKind> kinds[] = {
      {kPractice, SessionKind::kPractice}, {kHotlap, SessionKind::kPractice},
      {12, SessionKind::kPractice},        {kQualifying, SessionKind::kQualifying},
      {9, SessionKind::kQualifying},       {kRace, SessionKind::kRace}};
  for (const auto& [type, kind] : kinds) {
    AccGame game;
    game.Start(type);
    game.Send(AccCarUpdate(1, 0, {}));
    game.Send(AccCarUpdate(1, 1, {99000}));
    ASSERT_EQ(game.laps_.size(), 1u) << type;
    EXPECT_EQ(game.laps_[0].kind, kind) << type;
  }
}

TEST(AccClient, ANewSessionCountsItsLapsAfresh) {
  AccGame game;
  game.Start(kPractice);
  game.Send(AccCarUpdate(1, 3, {}));
  game.Send(AccCarUpdate(1, 4, {99000}));
  game.Send(AccRealtime(1, 1, kQualifying, 1));
  // The count falls from 4 to 0 with the new session. It has to start again from there for the
  // next update to be lap 1.
  game.Send(AccCarUpdate(1, 0, {}));
  game.Send(AccCarUpdate(1, 1, {98000}));
  ASSERT_EQ(game.laps_.size(), 2u);
  EXPECT_NE(game.laps_[0].session, game.laps_[1].session);
  EXPECT_EQ(game.laps_[1].lap, 1);
}

// Each message breaks in its own way: cut short by 5 bytes, a name longer than what is left, a
// list claiming 65535 cars but holding one, no bytes at all, and an unknown type. All must be
// reported in dropped.
TEST(AccClient, BrokenMessagesAreDropped) {
  AccGame game;
  game.Start(kPractice);
  Bytes update = AccCarUpdate(1, 3, {});
  update.resize(update.size() - 5);
  Bytes entry = AccEntryCar(1, "Lena", "Vogt");
  entry[entry.size() - 13] = 0xFF;  // the last name's length far past the end
  Bytes list = AccEntryList(kConnection, {1});
  list[5] = 0xFF;
  list[6] = 0xFF;
  const std::vector<Bytes> messages = {update, entry, list, Bytes{}, Bytes{99}};
  for (std::size_t i = 0; i < messages.size(); ++i)
    EXPECT_FALSE(game.Send(messages[i]).dropped.empty()) << "message " << i;
}

TEST(AccClient, TheGameGoneSilentIsRegisteredWithAgain) {
  AccGame game;
  game.Start(kPractice);
  EXPECT_TRUE(game.client_.Tick(game.now_s_ + 1).replies.empty());
  // One second of silence is borne, but after six the client gives up its registration and asks
  // for a new one, which may come with another connection id.
  const Fed later = game.client_.Tick(game.now_s_ + 6);
  EXPECT_EQ(later.replies.size(), 1u);
  EXPECT_FALSE(game.client_.Registered());
  // The game in its menus answers again and again: it is not announced each time.
  EXPECT_TRUE(game.Send(AccRegistrationResult(kConnection + 1, true, "")).notes.empty());
  EXPECT_TRUE(game.client_.Registered());
}

TEST(AccSettings, ReadsTheGamesUtf16FileAndRefusesWhatIsNotIt) {
  const std::string json =
      "{\n    \"updListenerPort\": 9232,\n    \"connectionPassword\": \"p\xC3\xA4ss\",\n    "
      "\"commandPassword\": \"\"\n}";
  // The game's own form: UTF-16 LE with its byte order mark.
  std::string utf16 = "\xFF\xFE";
  const std::u16string wide =
      u"{\n    \"updListenerPort\": 9232,\n    \"connectionPassword\": \"p\u00e4ss\",\n    "
      u"\"commandPassword\": \"\"\n}";
  for (char16_t unit : wide) {
    utf16 += static_cast<char>(unit & 0xFF);
    utf16 += static_cast<char>(unit >> 8);
  }
  for (const std::string& bytes : {utf16, utf16.substr(2), json}) {
    const live::AccBroadcasting read = live::ParseAccBroadcasting(bytes);
    EXPECT_EQ(read.fault, "");
    EXPECT_EQ(read.port, 9232);
    EXPECT_EQ(read.password, "p\xC3\xA4ss");
  }
  // A port has 16 bits, so 70000 is past the highest, 65535.
  EXPECT_NE(live::ParseAccBroadcasting("{\"updListenerPort\": 70000}").fault, "");
  EXPECT_NE(live::ParseAccBroadcasting("[1,2").fault, "");
}

}  // namespace
