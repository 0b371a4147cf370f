// lapvault-live.exe iracing against a game of the test's own: the test makes iRacing's memory
// map and its event under their names, as the game does, and plays a session into them while
// the program runs; the laps come out in Live/.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/iracing_map_image.h"
#include "support/replay_runner.h"

namespace {

namespace fs = std::filesystem;
using namespace test_support;
using Clock = std::chrono::steady_clock;

// Starts the live program first, then creates the shared memory and event it is waiting for, and
// feeds them one tick at a time. The two sides meet only through the map, the event, the program's
// output and the CSV file in Live/, so the test polls the output before each stage and the file
// before stopping the run. Each polling loop has a time limit and gives up silently; a stage that
// never came shows in the later checks. At the end the book is opened to see the lap reach the
// driver file.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that does not exist yet reads as an empty string, which lets the loops below poll
  // before the program has created it.
  text << in.rdbuf();
  return text.str();
}

// DriverCarIdx is 1, so the laps must be credited to Jo Smithers and not to the first driver in
// the list, the pace car.
const std::string kWeekend =
    "---\n"
    "WeekendInfo:\n"
    " TrackName: monza full\n"
    " TrackDisplayName: Autodromo Nazionale Monza\n"
    "SessionInfo:\n"
    " Sessions:\n"
    " - SessionNum: 0\n"
    "   SessionType: Open Qualify\n"
    "DriverInfo:\n"
    " DriverCarIdx: 1\n"
    " Drivers:\n"
    " - CarIdx: 0\n"
    "   UserName: Pace Car\n"
    " - CarIdx: 1\n"
    "   UserName: Jo Smithers\n"
    "...\n";

TEST(LiveIracingTest, LapsOfTheGamesMapGoIntoLive) {
  Book book;
  book.Write("JoSmit.crr", DriverFileBytes("Jo", "Smithers", "", {}));
  const fs::path out = book.Beside("live.out"), err = book.Beside("live.err");
  const std::u8string dir = book.dir().u8string();
  RunningReplay live(LAPVAULT_LIVE, book.dir(),
                     {"--book", std::string(dir.begin(), dir.end()), "iracing"}, out, err);
  // The program waits for the game; then the game starts.
  for (auto until = Clock::now() + std::chrono::seconds(30);
       ReadAll(out).find("waiting for the game") == std::string::npos && Clock::now() < until;)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

  IracingMapImage image(kWeekend);
  const auto size = static_cast<DWORD>(image.Bytes().size());
  // INVALID_HANDLE_VALUE asks for memory backed by the paging file, not by a file on disk. The
  // mapping lasts while a handle or view is open, so both are kept until the program has ended.
  HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size,
                                        L"Local\\IRSDKMemMapFileName");
  ASSERT_NE(mapping, nullptr);
  auto* view = static_cast<char*>(::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, size));
  ASSERT_NE(view, nullptr);
  // An auto-reset event, not set at first: each SetEvent releases a single wait.
  HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, L"Local\\IRSDKDataValidEvent");
  ASSERT_NE(event, nullptr);
  // The map is filled before any tick, so that the program can find the session and report that it
  // is reading; laps played earlier could be missed.
  std::memcpy(view, image.Bytes().data(), size);
  for (auto until = Clock::now() + std::chrono::seconds(30);
       ReadAll(out).find("reading the game's telemetry") == std::string::npos &&
       Clock::now() < until;)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

  std::vector<IbtTick> ticks;
  // The first lap has no time (-1), so the file is expected to start at lap 2 with 108.5 s, or
  // 1:48.500, followed by lap 3 with 107.25 s, or 1:47.250.
  AddIbtLaps(ticks, 0, {-1, 108.5f, 107.25f}, 12, 60);
  // The last state is held for 20 more ticks, so that the end of lap 3 is not gone before the
  // program has looked at it.
  for (int t = 0; t < 20; ++t) ticks.push_back(ticks.back());
  for (const IbtTick& tick : ticks) {
    image.Tick(tick);
    // The data is copied before the event is set, since the event tells the reader that a new tick
    // is there. The size was taken from the first image, so a tick must not make the image larger.
    std::memcpy(view, image.Bytes().data(), size);
    ::SetEvent(event);
    ::Sleep(1);
  }
  std::string file;
  // Lap 3 is the last to be written, so once its time is in the file the earlier lap is there too.
  for (auto until = Clock::now() + std::chrono::seconds(20);
       file.find("1:47.250") == std::string::npos && Clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Live/ may not exist yet; with an error code the iterator is then simply empty instead of
    // throwing.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(book.dir() / "Live", error))
      if (entry.path().extension() == ".csv") file = ReadAll(entry.path());
  }
  live.Signal(2);
  const ReplayOutcome outcome = live.WaitAtMost(20);
  ::UnmapViewOfFile(view);
  ::CloseHandle(mapping);
  ::CloseHandle(event);
  // No --driver was given, so the Book driver column stays empty and the game's own name for the
  // driver stands in Driver.
  EXPECT_EQ(file,
            "Game,Track,Session,Driver,Book driver,Lap,Time,Valid\r\n"
            "iRacing,Autodromo Nazionale Monza,Qualifying,Jo Smithers,,2,1:48.500,yes\r\n"
            "iRacing,Autodromo Nazionale Monza,Qualifying,Jo Smithers,,3,1:47.250,yes\r\n")
      << Trace(outcome) << ReadAll(out);

  // The book takes them at its next start, with the notice of the new best.
  const ReplayOutcome opened = book.Replay("wait 1500\ntype \\r\nwait 300\ntype x\n");
  EXPECT_EQ(opened.code, 0) << Trace(opened);
  // Only the faster lap stays, 107250 ms in the qualifying place of Monza; the name in the Driver
  // column was enough to find Jo's file.
  EXPECT_EQ(book.Read("JoSmit.crr"), DriverFileBytes("Jo", "Smithers", "", {{0, 107250, 0}}));
}

}  // namespace
