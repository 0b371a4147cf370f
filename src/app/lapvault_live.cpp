// lapvault-live [--book DIR] [f1|acc|gt7]: takes every lap of F1 23/24/25, Assetto Corsa
// Competizione and Gran Turismo 7 as it is driven, over the games' UDP telemetry, and keeps each
// session's laps in the book's folder Live/, where Lapvault and lapvault-import take them. It
// never writes a driver file: the book has one writer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "import/live/acc_client.h"
#include "import/live/acc_settings.h"
#include "import/live/capture_file.h"
#include "import/live/f1_decoder.h"
#include "import/live/gt7_decoder.h"
#include "import/live/gt7_packet.h"
#include "import/live/iracing_live.h"
#include "import/live/lap_checks.h"
#include "import/live/live_file.h"
#include "import/live/live_writer.h"
#include "import/results/driver_names.h"
#include "import/results/results_folders.h"
#include "import/results/track_match.h"
#include "platform/backends/headless_backend.h"
#include "platform/cp437.h"
#include "platform/file_names.h"
#include "platform/host/desktop_book.h"
#include "platform/host/documents_folder.h"
#include "platform/host/iracing_map.h"
#include "platform/host/standard_streams.h"
#include "platform/host/stop_signals.h"
#include "platform/host/udp_socket.h"
#include "platform/machine.h"
#include "platform/printable.h"
#include "store/circuits.h"
#include "store/lap_times.h"

namespace {

// Turns telemetry into session lap files. main checks the command line, enters Live/ and hands
// over to Replay, RunGt7, RunIracing or its own loop for F1 and ACC. Each of these passes packets
// or records to a decoder and gives the live::Fed that comes back to Report, which writes the laps
// and prints them. Run carries the writer, the best times, the drop counts and the recording from
// call to call. The working folder is shared state too: the paths of the command line are made
// absolute before EnterLiveFolder changes it.
constexpr int kFailed = 2;
// The defaults for the ports: --port replaces the first when the game is f1 and the second when it
// is acc, and the port in the game's broadcasting.json comes before the second.
constexpr int kF1Port = 20777;
constexpr int kAccPort = 9000;
// Where to listen when --listen is not given: GT7 on every interface, as the console is another
// machine, and F1 on this PC alone. kLocal is also the default for ACC's --host.
constexpr const char* kAnywhere = "0.0.0.0";
constexpr const char* kLocal = "127.0.0.1";
// The largest file --replay reads: hours of packets at the games' highest rate.
constexpr std::uintmax_t kLargestReplay = std::uintmax_t{2} << 30;

// Just --forward is marked repeatable, so each other option stands at most once and Option can
// return its one value. The operand is limited here to one word; main checks that it names a known
// game.
const app::Command kCommand{
    .name = "lapvault-live",
    .operands = "[f1|acc|gt7|iracing]",
    .about =
        "Takes every lap of F1 23, 24 and 25, of Assetto Corsa Competizione and of Gran\n"
        "Turismo 7 as it is driven, from the games' UDP telemetry, and of iRacing from\n"
        "its live memory map on Windows, and keeps each session's laps in the book's\n"
        "folder Live/. Lapvault takes them into the driver files while it is open, or at\n"
        "its next start. Without a game it waits for F1 and ACC; gt7 needs --console\n"
        "and --track.",
    .options = {{"--book", "DIR",
                 std::string("the book folder (default: ") + platform::kDefaultBookShown + ")"},
                {"--driver", "NAME", "the book's driver who drives on this PC (\"First Last\")"},
                {"--port", "PORT", "F1, GT7: listen on it (20777, 33740); ACC: game's (9000)"},
                {"--listen", "ADDR", "take packets on ADDR (F1: 127.0.0.1, GT7: 0.0.0.0 = LAN)"},
                {"--console", "ADDR", "GT7: the PlayStation's address on the LAN"},
                {"--track", "CIRCUIT", "GT7: the circuit, by its number or name in Circuits.dat"},
                {"--kind", "KIND", "GT7: practice, qualifying or race (practice)"},
                {"--host", "ADDR", "ACC: the PC the game runs on (127.0.0.1)"},
                {"--password", "TEXT", "ACC: the connection password of broadcasting.json"},
                {"--all-cars", "", "ACC: every car's laps, not only the focused car's"},
                {"--forward", "HOST:PORT", "F1: re-send every packet there (repeatable)", true},
                {"--record", "FILE", "keep the packets received, with their times, in FILE"},
                {"--replay", "FILE", "play a recording, or a pcap or pcapng capture"},
                {"--verbose", "", "say why each dropped packet was dropped"}},
    .min_operands = 0,
    .max_operands = 1,
    .more =
        "It runs until Ctrl+C. Exit codes: 0 when it was stopped, 2 for a mistake on the\n"
        "command line, a book it cannot use, or a port it cannot open.",
    .manual = "The games' settings and the files: see lapvault-live(1)."};

// Each line reaches a log file or a pipe at once: the program runs until it is stopped.
void Say(const std::string& line) {
  platform::WriteStandardOutput(line + "\n");
  std::fflush(stdout);
}

// Ends the program from any depth with code 2. std::exit does not unwind the stack, so locals such
// as Run are not destroyed; the calls all come before the first packet is played or waited for.
[[noreturn]] void Fail(const std::string& message) {
  platform::WriteStandardError("lapvault-live: " + message + "\n");
  std::exit(kFailed);
}

// An option given with an empty value returns that empty text, not the fallback. --forward may
// hold several values and is read through Values instead.
std::string Option(const app::Arguments& arguments, std::string_view name,
                   const std::string& otherwise = "") {
  const auto found = arguments.options.find(name);
  return found == arguments.options.end() ? otherwise : found->second;
}

// Returns a port from 1 to 65535 or ends the program through Fail; the name in what goes into the
// message.
int PortOf(const std::string& text, std::string_view what) {
  int port = 0;
  for (char c : text) {
    // The range is tested before the next digit is added, so a long number cannot overflow:
    // "700000" stands at 70000 when its sixth digit comes and is refused there. "99999" has no
    // sixth digit and is caught by the test after the loop.
    if (c < '0' || c > '9' || port > 65535) Fail(std::string(what) + " " + text + " is no port");
    port = port * 10 + (c - '0');
  }
  if (text.empty() || port < 1 || port > 65535)
    Fail(std::string(what) + " " + text + " is no port");
  return port;
}

// Enters the book's folder Live/, made when it is missing.
void EnterLiveFolder(const std::filesystem::path& book) {
  std::error_code error;
  if (!std::filesystem::is_directory(book, error))
    Fail("there is no book " + importer::ShownPath(book) +
         "; start Lapvault once to make it, or name the book with --book");
  // From here bare names are looked up in the book, which the search for Circuits.dat needs.
  std::filesystem::current_path(book, error);
  if (error) Fail("cannot open the book " + importer::ShownPath(book) + ": " + error.message());
  if (!platform::FindEntry("Circuits.dat"))
    Fail(importer::ShownPath(book) + " is not a Lapvault book: it has no Circuits.dat");
  const std::filesystem::path live = importer::PathOfUtf8(std::string(live::kLiveFolder));
  // A Live/ folder that exists already is no error for create_directory, so a second run goes
  // straight on. Creating and entering share one error, and either failure ends with the same
  // message.
  std::filesystem::create_directory(live, error);
  if (!error) std::filesystem::current_path(live, error);
  if (error) Fail("cannot use " + importer::ShownPath(book / live) + ": " + error.message());
}

// What the run has received and kept.
struct Run {
  // BookHasDriver opens the book's files by this path while the working folder is Live/, so a
  // relative path would point to the wrong place.
  std::filesystem::path book;  // absolute
  live::LiveWriter writer;
  // Times are in milliseconds and are held in memory alone, so "best so far" means the best since
  // this run began, not the best in the book.
  std::map<std::string, std::int32_t> bests;  // game, track, kind, driver -> best valid lap
  std::map<std::string, int> dropped;         // why -> how many
  bool verbose = false;
  // Null when nothing is recorded, and again after a failed write; Record tests it before anything
  // else.
  std::unique_ptr<std::ofstream> record;
  // A steady clock, so a change of the system's time during a session cannot move the decoders'
  // times backwards or make a tick late.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  // Seconds since the Run was made. Ticks, packets and recording entries of a live run share this
  // scale.
  double Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
};

// Drops the blanks that LapTimeText may put in front, so the time can stand inside a sentence-like
// line.
std::string TimeShown(std::int32_t time_ms) {
  std::string text = lap_times::LapTimeText(time_ms);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// The first lines of a file of the book, at most count of them, as written (code page 437).
std::vector<std::string> FirstLines(const std::filesystem::path& file, int count) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  // A file with fewer lines gives fewer, and one that cannot be opened gives none; the caller
  // checks the count.
  while (static_cast<int>(lines.size()) < count && std::getline(in, line)) {
    // The file is read as binary, so the carriage return of a Windows line ending is still there
    // and would spoil the comparison of names.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line.substr(0, 64));
  }
  return lines;
}

// Whether a lap of that name will find its driver when the book takes it: through Drivers.txt,
// or a driver file of the name. The book is read afresh each time, as drivers are added while
// lapvault-live runs; nothing of it is written.
bool BookHasDriver(const std::filesystem::path& book, const std::string& name) {
  // A missing Drivers.txt reads as empty text, and the search goes on with the driver files.
  std::ifstream names(book / "Drivers.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(names)), std::istreambuf_iterator<char>());
  importer::ReadDriverNames(text);
  const std::string book_name = importer::BookNameOf(name);
  // An empty result means the list gives no other name for this driver, so the name is looked for
  // as the game or --driver gave it.
  const std::string wanted = book_name.empty() ? name : book_name;
  std::error_code error;
  // The iterator is moved with increment(error) instead of ++, so a folder that fails partway ends
  // the search rather than throwing an exception out of the receiving loop.
  for (std::filesystem::directory_iterator it(book, error), end; !error && it != end;
       it.increment(error)) {
    const std::string file = importer::ShownPath(it->path().filename());
    // At least one character must stand before the extension. The length test also comes first
    // because size() - 4 would wrap around for a shorter name.
    if (file.size() < 5 || !platform::SameNameIgnoringCase(file.substr(file.size() - 4), ".crr"))
      continue;
    const std::vector<std::string> lines = FirstLines(it->path(), 2);
    // A driver file begins with the two parts of the name on two lines: "Anna" and "Berg" are
    // compared as "Anna Berg", after conversion from code page 437 to UTF-8.
    if (lines.size() == 2 &&
        importer::SameName(platform::Cp437ToUtf8(lines[0] + " " + lines[1]), wanted))
      return true;
  }
  return false;
}

// Every decoder result ends up here, live or replayed. Laps taken back are handled before new
// laps, so when one result holds both, the old lap is withdrawn before the new one is added. A
// failed write is added to the printed line and does not stop the run.
void Report(Run& run, std::string_view game, live::Fed&& fed) {
  for (const std::string& note : fed.notes) Say(std::string(game) + ": " + note);
  if (!fed.dropped.empty()) {
    // The count goes up without --verbose as well, because SayDropped needs the totals at the end.
    const int count = ++run.dropped[fed.dropped];
    // A flood says itself a few times, then only in the closing count.
    if (run.verbose && count <= 10) Say(std::string(game) + ": dropped " + fed.dropped);
  }
  for (const live::TakenBack& back : fed.taken_back) {
    const std::string error = run.writer.TakeBack(back);
    Say(std::string(game) + ": lap " + std::to_string(back.lap) + " taken back by a flashback" +
        (error.empty() ? "" : "; " + error));
  }
  for (const live::LiveLap& lap : fed.laps) {
    std::string line = lap.game + "  " + lap.track + "  " + live::KindName(lap.kind) + "  lap " +
                       std::to_string(lap.lap) + "  " + TimeShown(lap.time_ms) + "  " +
                       (lap.valid ? "valid" : lap.why_invalid);
    // The line breaks keep neighbouring parts apart, so "ab" with "c" is not the same key as "a"
    // with "bc". Both the game's name for the driver and the book's are in it, which gives each
    // ACC driver a separate best.
    const std::string key = lap.game + '\n' + lap.track + '\n' + live::KindName(lap.kind) + '\n' +
                            lap.driver + '\n' + lap.book_driver;
    if (lap.valid) {
      auto best = run.bests.find(key);
      // The first valid lap of a key counts as best, and a later one must be strictly faster:
      // after 90000 ms another 90000 says nothing, while 89999 does. Invalid laps do not reach
      // this test.
      if (best == run.bests.end() || lap.time_ms < best->second) {
        run.bests[key] = lap.time_ms;
        line += "  best so far";
      }
    }
    // ACC can report several drivers, so its lines name the driver each time; for the other games
    // the name appears when no driver of the book is set.
    if (lap.game == "ACC" || lap.book_driver.empty())
      line += "  (" + (lap.driver.empty() ? std::string("no name") : lap.driver) + ")";
    // Invalid laps go to the writer too, and they carry their own validity. The lap is shown
    // whether or not the write succeeds.
    const std::string error = run.writer.Add(lap);
    if (!error.empty()) line += "\n  not written yet: " + error;
    // An ACC lap without a --driver falls back on the name the game sent. For the other games the
    // name then stays empty, and the hint about Drivers.txt is left out.
    const std::string name =
        lap.book_driver.empty() && lap.game == "ACC" ? lap.driver : lap.book_driver;
    if (!name.empty() && !BookHasDriver(run.book, name)) {
      line += "\n  " + platform::Printable(name) +
              " is no driver of the book: add the driver, "
              "or the line \"" +
              platform::Printable(name) + " = First Last\" to Drivers.txt";
    }
    Say(line);
  }
}

// The loops call this before the decoder sees the packet, so a recording also holds packets the
// decoder drops and can be used to find out why.
void Record(Run& run, live::Game game, const std::vector<std::uint8_t>& bytes) {
  if (!run.record) return;
  // Whole microseconds since the start: a packet at 1.5 seconds is stored with 1500000.
  const auto us = static_cast<std::uint64_t>(run.Now() * 1e6);
  const std::string entry = live::RecordingEntry(game, us, bytes.data(), bytes.size());
  run.record->write(entry.data(), static_cast<std::streamsize>(entry.size()));
  // A full disk costs the recording but not the laps: the stream is closed, and later calls return
  // at the first test.
  if (!*run.record) {
    Say("the recording could not be written on; it ends here");
    run.record.reset();
  }
}

// A --forward target is resolved once at the start, so re-sending a packet needs no name lookup.
struct Forward {
  std::string shown;
  platform::UdpPeer peer;
};

std::vector<Forward> ForwardsOf(const app::Arguments& arguments) {
  std::vector<Forward> forwards;
  for (const std::string& target : arguments.Values("--forward")) {
    // The last colon divides host and port, since an IPv6 host has colons of its own:
    // "[::1]:20778" gives "[::1]" and "20778", and the brackets are taken off below. A target that
    // starts with its only colon has no host and is refused.
    const std::size_t colon = target.rfind(':');
    if (colon == std::string::npos || colon == 0) Fail("--forward " + target + " is not HOST:PORT");
    std::string host = target.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
      host = host.substr(1, host.size() - 2);
    Forward forward{target, {}};
    const std::string error =
        platform::ResolveUdpPeer(host, PortOf(target.substr(colon + 1), "--forward"), forward.peer);
    if (!error.empty()) Fail("--forward " + target + ": " + error);
    forwards.push_back(forward);
  }
  return forwards;
}

// ACC's own settings, where the game keeps them on this PC.
live::AccBroadcasting ReadAccBroadcasting() {
  const std::string documents = platform::DocumentsFolder();
  if (documents.empty()) return {};
  const std::filesystem::path file = importer::PathOfUtf8(documents) /
                                     "Assetto Corsa Competizione" / "Config" / "broadcasting.json";
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return {};
  // A settings file of a few hundred bytes; more is not the game's.
  std::ifstream in(file, std::ios::binary);
  // At most 64 KiB are read. A shorter file leaves the stream in a failed state, which is expected
  // here: gcount still tells how many bytes came, and the text is cut to that length.
  std::string bytes(64 * 1024, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  live::AccBroadcasting found = live::ParseAccBroadcasting(bytes);
  // Settings that cannot be used are reported but do not end the run; main then falls back on its
  // defaults.
  if (!found.fault.empty()) {
    Say("ACC: " + importer::ShownPath(file) + " is not used: " + found.fault);
    return {};
  }
  // This is a notice alone: the settings are still returned, and the run goes on.
  if (found.off) {
    Say("ACC: the game does not listen: its updListenerPort is 0 in " + importer::ShownPath(file) +
        "; set it to 9000 there and start the game again");
  }
  return found;
}

// Declared early because RunGt7, RunIracing and Replay close with it and stand above its
// definition.
void SayDropped(const Run& run);

// The circuit of --track, by its number or its name as the import matches names (Tracks.txt
// too), as the name Circuits.dat gives it: the laps then go to that circuit when merged.
std::string Gt7Track(const std::filesystem::path& book, const std::string& given) {
  std::error_code error;
  // The circuits and aliases are loaded with the book as the working folder, so the present one is
  // remembered and restored before the return.
  const std::filesystem::path here = std::filesystem::current_path(error);
  std::filesystem::current_path(book, error);
  // A book that is none is refused by EnterLiveFolder, with the reason.
  if (error || !platform::FindEntry("Circuits.dat")) return given;
  circuits::LoadCircuits();
  importer::LoadTrackAliases();
  int circuit = 0;
  // Text of digits alone is taken as a number and not tried as a name.
  if (!given.empty() && given.find_first_not_of("0123456789") == std::string::npos) {
    // More than two digits become 0 and fail the range test, which keeps std::stoi from throwing
    // on a very long number: "7" and "07" give circuit 7, "123" is refused.
    circuit = given.size() <= 2 ? std::stoi(given) : 0;
    if (circuit < 1 || circuit > circuits::kCircuits)
      Fail("--track " + given + ": Circuits.dat numbers its circuits 1 to 16");
  } else {
    const importer::TrackMatch match = importer::MatchTrack({given});
    // Circuits count from 1, which leaves 0 free to mean that no circuit matched; the fault says
    // why.
    if (match.circuit == 0) Fail("--track: " + match.fault);
    circuit = match.circuit;
  }
  std::filesystem::current_path(here, error);
  return platform::Cp437ToUtf8(circuits::Circuits[circuit].view());
}

live::SessionKind Gt7Kind(const std::string& given) {
  if (given.empty() || given == "practice") return live::SessionKind::kPractice;
  if (given == "qualifying") return live::SessionKind::kQualifying;
  if (given == "race") return live::SessionKind::kRace;
  // Fail does not return, so no value is needed after it.
  Fail("--kind is practice, qualifying or race, not " + platform::Printable(given));
}

// The console's address for the heartbeat: ADDR, or ADDR:PORT for a console that is not on the
// game's port (a relay, a test).
platform::UdpPeer ConsolePeer(const std::string& given) {
  std::string host = given;
  int port = live::kGt7HeartbeatPort;
  const std::size_t colon = given.rfind(':');
  const bool bracketed = given.starts_with('[');
  // A single colon, or an opening bracket, marks a port after the last colon: "relay:40000"
  // becomes host "relay" and port 40000. Several colons without brackets are a bare IPv6 address,
  // which stays whole and keeps the default heartbeat port.
  if (colon != std::string::npos && (bracketed || given.find(':') == colon)) {
    host = given.substr(0, colon);
    port = PortOf(given.substr(colon + 1), "--console");
  }
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  platform::UdpPeer peer;
  if (const std::string error = platform::ResolveUdpPeer(host, port, peer); !error.empty())
    Fail("--console " + given + ": " + error);
  return peer;
}

// GT7 on the LAN: the heartbeat to the console, its packets back on one socket, until Ctrl+C.
int RunGt7(Run& run, live::Gt7Decoder& gt7, const platform::UdpPeer& console,
           const std::string& shown_console, const std::string& listen, int port) {
  platform::UdpSocket socket;
  platform::UdpFault fault = platform::UdpFault::kNone;
  const std::string failure = socket.Open(listen, port, fault);
  // A port in use is tested first because it gets a plainer message than the general failure
  // below.
  if (fault == platform::UdpFault::kInUse)
    Fail("UDP port " + std::to_string(port) + " is in use by another program");
  if (!failure.empty()) Fail(failure);
  Say("GT7: asking the console at " + shown_console + " for its telemetry, on UDP " + listen + ":" +
      std::to_string(port));
  std::vector<platform::UdpSocket*> sockets{&socket};
  std::vector<std::uint8_t> bytes;
  // Replies leave through the socket that also receives, so the console sees them come from the
  // port on which its telemetry is awaited. The list is emptied once sent, before Report gets the
  // result.
  auto send = [&](live::Fed& fed) {
    for (const live::Bytes& reply : fed.replies) socket.SendTo(console, reply);
    fed.replies.clear();
  };
  // Far in the past, so the first turn ticks at once and the first heartbeat does not wait.
  double last_tick = -1e9;
  while (!platform::StopRequested()) {
    const double now = run.Now();
    // Ticks are at least a quarter of a second apart; as a turn may wait up to 200 ms for packets,
    // the real gap can be somewhat longer.
    if (now - last_tick >= 0.25) {
      last_tick = now;
      live::Fed fed = gt7.Tick(now);
      send(fed);
      Report(run, "GT7", std::move(fed));
    }
    platform::UdpPeer from;
    // The limit of 2000 packets a turn brings the loop back to the stop request and the tick even
    // when packets come without a pause.
    for (int i = 0; i < 2000 && socket.Receive(bytes, from); ++i) {
      Record(run, live::Game::kGt7, bytes);
      live::Fed fed = gt7.Feed(bytes, run.Now());
      send(fed);
      Report(run, "GT7", std::move(fed));
    }
    // Flushed once a turn rather than for each packet, so an abrupt end loses little without a
    // disk write per datagram.
    if (run.record) run.record->flush();
    platform::WaitForDatagrams(sockets, 200);
  }
  run.record.reset();
  SayDropped(run);
  return 0;
}

// iRacing on this PC: its memory map, looked at on each record the game signals, until Ctrl+C;
// a game not running yet is waited for.
int RunIracing(Run& run, live::IracingLive& iracing) {
  platform::IracingMap map;
  bool not_running = false;
  std::string failure = map.Open(not_running);
  // A game that is not running is no failure, as the loop below waits for it; another reason ends
  // the program.
  if (!failure.empty() && !not_running) Fail(failure);
  Say(map.IsOpen() ? "iRacing: reading the game's telemetry"
                   : "iRacing: waiting for the game to start");
  double last_look = run.Now();
  while (!platform::StopRequested()) {
    if (!map.IsOpen()) {
      // With no sockets to watch, this is simply the pause of up to half a second between two
      // attempts to open the map.
      platform::WaitForDatagrams({}, 500);
      if (map.Open(not_running).empty()) Say("iRacing: reading the game's telemetry");
      continue;
    }
    // The short wait lets the loop notice a stop request while the game sends nothing.
    if (!map.WaitForRecord(200)) {
      // A game that has gone leaves its map for a while; after some seconds without a record it
      // is looked for again.
      if (run.Now() - last_look > 5) {
        // What the decoder still holds is reported before the map is closed; the next turn finds
        // the map closed and starts looking for the game again.
        Report(run, "iRacing", iracing.Finish());
        map.Close();
      }
      continue;
    }
    last_look = run.Now();
    Report(run, "iRacing", iracing.Take(map.Bytes()));
  }
  Report(run, "iRacing", iracing.Finish());
  SayDropped(run);
  return 0;
}

// Without a game on the command line, F1 and ACC both pass.
bool Takes(const std::string& game, std::string_view which) {
  return game.empty() || game == which;
}

// Plays a capture through the same decoders and Report as a live run, so its laps are written to
// Live/ too. The decoders get the times stored in the capture instead of the clock, and so the
// result does not depend on how fast the file is played.
int Replay(Run& run, const std::filesystem::path& file, const std::string& game,
           live::F1Decoder& f1, live::AccClient& acc, live::Gt7Decoder* gt7, int f1_port,
           int acc_port) {
  std::ifstream in(file, std::ios::binary);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!in || error) Fail("cannot read " + importer::ShownPath(file));
  // The size is checked before the buffer is made, because the whole file is read into memory at
  // once.
  if (size > kLargestReplay) Fail(importer::ShownPath(file) + " is larger than any recording");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  std::vector<live::CapturedDatagram> datagrams;
  if (const std::string fault = live::ReadCapture(bytes, datagrams); !fault.empty())
    Fail(importer::ShownPath(file) + ": " + fault);
  int played = 0;
  double last_tick = 0;
  for (const live::CapturedDatagram& datagram : datagrams) {
    // A game number in the datagram decides when there is one: 0 for F1, 1 for ACC, 2 for GT7. A
    // negative number means the capture names no game, and the ports decide instead.
    const bool to_gt7 = datagram.game >= 0 ? datagram.game == 2
                                           : datagram.destination_port == live::kGt7TelemetryPort;
    // With a GT7 decoder the replay is for that game alone: other datagrams are skipped and do not
    // count as played.
    if (gt7 != nullptr) {
      if (!to_gt7) continue;
      live::Fed fed = gt7->Feed(datagram.bytes, datagram.time_s);
      fed.replies.clear();  // no console to answer
      Report(run, "GT7", std::move(fed));
      ++played;
      continue;
    }
    // F1 sends to the port listened on, so its packets are known by their destination; ACC answers
    // from the game's port, so its packets are known by their source. A capture made on other
    // ports needs the matching --port.
    const bool to_f1 =
        datagram.game >= 0 ? datagram.game == 0 : datagram.destination_port == f1_port;
    const bool from_acc =
        datagram.game >= 0 ? datagram.game == 1 : datagram.source_port == acc_port;
    // Recorded time drives the ticks: after one at 10.0 seconds, the next comes with the first
    // datagram at 11.0 or later.
    if (datagram.time_s - last_tick >= 1.0) {
      last_tick = datagram.time_s;
      if (Takes(game, "f1")) Report(run, "F1", f1.Tick(datagram.time_s));
    }
    if (to_f1 && Takes(game, "f1")) {
      Report(run, "F1", f1.Feed(datagram.bytes, datagram.time_s));
      ++played;
    } else if (from_acc && Takes(game, "acc")) {
      live::Fed fed = acc.Feed(datagram.bytes, datagram.time_s);
      fed.replies.clear();  // no game to answer
      Report(run, "ACC", std::move(fed));
      ++played;
    }
  }
  // Lets the F1 decoder hand over what it still holds once the last datagram has been fed.
  Report(run, "F1", f1.Finish());
  Say("played " + std::to_string(played) + " of the " + std::to_string(datagrams.size()) +
      " datagrams of " + importer::ShownPath(file));
  SayDropped(run);
  return 0;
}

void SayDropped(const Run& run) {
  int total = 0;
  for (const auto& [why, count] : run.dropped) total += count;
  // A run without drops closes without a word about them.
  if (total == 0) return;
  Say(std::to_string(total) + " packets dropped" + (run.verbose ? ":" : " (--verbose says why)"));
  if (run.verbose)
    for (const auto& [why, count] : run.dropped) Say("  " + std::to_string(count) + " x " + why);
}

}  // namespace

int main(int argc, char** argv) {
  platform::UseBinaryStandardStreams();
  platform::CatchStopSignals();
  app::Arguments arguments;
  if (auto code = app::HandleCommandLine(kCommand, argc, argv, arguments)) return *code;
  const std::string game = arguments.operands.empty() ? "" : arguments.operands[0];
  if (!game.empty() && game != "f1" && game != "acc" && game != "gt7" && game != "iracing")
    Fail("the game is f1, acc, gt7 or iracing, not " + platform::Printable(game));
  // iRacing is read from a memory map and not from packets, so options about ports and recordings
  // have nothing to act on and are refused instead of ignored.
  if (game == "iracing") {
    for (std::string_view udp_only : {"--port", "--listen", "--record", "--replay"}) {
      if (arguments.Has(udp_only))
        Fail(std::string(udp_only) +
             " is not for iracing: the game keeps its own recording, the telemetry file, which "
             "lapvault-import reads");
    }
  }
  for (std::string_view gt7_only : {"--console", "--track", "--kind"}) {
    if (game != "gt7" && arguments.Has(gt7_only)) Fail(std::string(gt7_only) + " is for gt7 alone");
  }
  // A replay has no console to ask and may do without the address, but it needs --track as much as
  // a live run does.
  if (game == "gt7" && !arguments.Has("--replay") && !arguments.Has("--console"))
    Fail("gt7 needs --console, the PlayStation's address");
  if (game == "gt7" && !arguments.Has("--track"))
    Fail("gt7 needs --track: the game names no track");
  // Without a game two protocols are waited for on different ports, and one number could not say
  // which is meant.
  if (game.empty() && arguments.Has("--port"))
    Fail("--port names the port of one game: give f1 or acc too");
  const std::string driver = live::CleanName(Option(arguments, "--driver"));

  std::filesystem::path book;
  if (arguments.Has("--book")) {
    book = importer::PathOfUtf8(Option(arguments, "--book"));
  } else {
    const std::string folder = platform::DefaultBookFolder();
    if (folder.empty()) Fail("no default book folder is known; name the book with --book");
    book = importer::PathOfUtf8(folder);
  }
  // The files of the command line are named from where the user stands.
  std::error_code error;
  // An option that was not given yields an empty path, which the code below reads as no replay or
  // no recording.
  auto absolute = [&](std::string_view option) {
    const std::string name = Option(arguments, option);
    return name.empty() ? std::filesystem::path()
                        : std::filesystem::absolute(importer::PathOfUtf8(name), error);
  };
  const std::filesystem::path replay = absolute("--replay");
  const std::filesystem::path record = absolute("--record");
  const std::vector<Forward> forwards = ForwardsOf(arguments);

  // --port counts for F1 just when f1 is named; PortOf ends the program on a bad number before any
  // socket is opened.
  const int f1_port = game == "f1" && arguments.Has("--port")
                          ? PortOf(Option(arguments, "--port"), "--port")
                          : kF1Port;
  live::AccSettings settings;
  settings.book_driver = driver;
  settings.all_cars = arguments.Has("--all-cars");
  const live::AccBroadcasting found =
      game == "f1" ? live::AccBroadcasting{} : ReadAccBroadcasting();
  // The command line wins over the game's own settings file.
  settings.password =
      arguments.Has("--password") ? Option(arguments, "--password") : found.password;
  // First --port with acc, then the port found in the game's settings, then 9000. A found port of
  // 0 or less counts as none.
  const int acc_port = game == "acc" && arguments.Has("--port")
                           ? PortOf(Option(arguments, "--port"), "--port")
                           : (found.port > 0 ? found.port : kAccPort);
  const std::string acc_host = Option(arguments, "--host", kLocal);

  // No display: the Live/ files are written through the same steps as the book's own.
  static platform::HeadlessBackend backend;
  // The backend is handed over by address and is therefore static: it still exists when Fail ends
  // the program through std::exit.
  platform::InstallBackend(&backend);
  platform::PowerOn();
  // Gt7Track and EnterLiveFolder both change the working folder, after which a relative book path
  // would mean another place.
  book = std::filesystem::absolute(book, error);
  // Filled for gt7 alone, so whether it holds a decoder also tells the code below which loop to
  // run.
  std::optional<live::Gt7Decoder> gt7;
  platform::UdpPeer console;
  if (game == "gt7") {
    const live::SessionKind kind = Gt7Kind(Option(arguments, "--kind"));
    gt7.emplace(Gt7Track(book, Option(arguments, "--track")), kind, driver);
    // May be missing in a replay; the peer then stays unset, and Replay does not use it.
    if (arguments.Has("--console")) console = ConsolePeer(Option(arguments, "--console"));
  }
  EnterLiveFolder(book);
  Run run;
  run.book = book;
  run.verbose = arguments.Has("--verbose");
  live::F1Decoder f1(driver);
  live::AccClient acc(settings);
  // A replay returns before the recording is opened, so --record beside --replay creates no file.
  if (!replay.empty())
    return Replay(run, replay, game, f1, acc, gt7 ? &*gt7 : nullptr, f1_port, acc_port);

  if (!record.empty()) {
    // An existing file of that name is emptied. The recording's opening mark goes in first, ahead
    // of the entries Record appends.
    run.record = std::make_unique<std::ofstream>(record, std::ios::binary | std::ios::trunc);
    run.record->write(live::kRecordingMagic.data(),
                      static_cast<std::streamsize>(live::kRecordingMagic.size()));
    if (!*run.record) Fail("cannot write the recording " + importer::ShownPath(record));
  }

  if (game == "iracing") {
    live::IracingLive iracing(driver);
    return RunIracing(run, iracing);
  }
  if (gt7) {
    const int port = arguments.Has("--port") ? PortOf(Option(arguments, "--port"), "--port")
                                             : live::kGt7TelemetryPort;
    return RunGt7(run, *gt7, console, Option(arguments, "--console"),
                  Option(arguments, "--listen", kAnywhere), port);
  }

  // A socket for a game that was not chosen is left closed, and the loop below asks IsOpen instead
  // of looking at the game again.
  platform::UdpSocket f1_socket;
  platform::UdpSocket acc_socket;
  platform::UdpSocket forward_socket;
  platform::UdpPeer acc_peer;
  if (Takes(game, "f1")) {
    const std::string listen = Option(arguments, "--listen", kLocal);
    platform::UdpFault fault = platform::UdpFault::kNone;
    const std::string failure = f1_socket.Open(listen, f1_port, fault);
    if (fault == platform::UdpFault::kInUse) {
      Fail("UDP port " + std::to_string(f1_port) +
           " is in use by another program: give the game and lapvault-live another with "
           "--port, or let that program forward the packets to Lapvault");
    }
    if (!failure.empty()) Fail(failure);
    Say("F1: waiting for F1 23, 24 or 25 on UDP " + listen + ":" + std::to_string(f1_port) +
        " (in the game: Settings, Telemetry Settings, UDP Telemetry On, port " +
        std::to_string(f1_port) + ")");
    if (driver.empty())
      Say("F1: no --driver given: the laps are kept in Live/, but F1 names no person, so they "
          "go into no driver's file; name the book's driver with --driver \"First Last\"");
    if (!forwards.empty()) {
      platform::UdpFault ignored;
      // Port 0 lets the system pick a free one, as this socket sends and is not read from.
      const std::string opened = forward_socket.Open("", 0, ignored);
      if (!opened.empty()) Fail("--forward: " + opened);
    }
  }
  if (Takes(game, "acc")) {
    const std::string resolved = platform::ResolveUdpPeer(acc_host, acc_port, acc_peer);
    if (!resolved.empty()) Fail("--host " + acc_host + ": " + resolved);
    platform::UdpFault fault = platform::UdpFault::kNone;
    const bool local = acc_host == kLocal || acc_host == "localhost";
    // For a game on this PC the socket is bound to the loopback address, so packets from the
    // network do not reach it.
    const std::string failure = acc_socket.Open(local ? kLocal : "", 0, fault);
    if (!failure.empty()) Fail(failure);
    Say("ACC: registering with the game at " + acc_host + ":" + std::to_string(acc_port) +
        (found.port > 0 ? " (from broadcasting.json)" : ""));
  }

  std::vector<platform::UdpSocket*> sockets;
  if (f1_socket.IsOpen()) sockets.push_back(&f1_socket);
  if (acc_socket.IsOpen()) sockets.push_back(&acc_socket);
  std::vector<std::uint8_t> bytes;
  double last_tick = -1e9;
  // Just ACC has replies to send here; they go to the registered peer from the socket that
  // receives its answers.
  auto send = [&](live::Fed& fed) {
    for (const live::Bytes& reply : fed.replies) acc_socket.SendTo(acc_peer, reply);
    fed.replies.clear();
  };
  while (!platform::StopRequested()) {
    // Waits for either game for up to 200 ms, so a stop request is noticed soon even when both are
    // silent.
    platform::WaitForDatagrams(sockets, 200);
    const double now = run.Now();
    // Ticks come at most every half second and run without packets too, which is what lets ACC's
    // first messages go out before the game has sent anything.
    if (now - last_tick >= 0.5) {
      last_tick = now;
      if (f1_socket.IsOpen()) Report(run, "F1", f1.Tick(now));
      if (acc_socket.IsOpen()) {
        live::Fed fed = acc.Tick(now);
        send(fed);
        Report(run, "ACC", std::move(fed));
      }
    }
    platform::UdpPeer from;
    // A bounded number a turn, so that a flood of one game leaves time for the other.
    for (int i = 0; i < 2000 && f1_socket.IsOpen() && f1_socket.Receive(bytes, from); ++i) {
      // Forwarded first and unchanged, so the other program gets the packets this decoder drops as
      // well.
      for (const Forward& forward : forwards) forward_socket.SendTo(forward.peer, bytes);
      Record(run, live::Game::kF1, bytes);
      Report(run, "F1", f1.Feed(bytes, run.Now()));
    }
    for (int i = 0; i < 2000 && acc_socket.IsOpen() && acc_socket.Receive(bytes, from); ++i) {
      // Only the game we registered with speaks for it.
      if (!platform::SamePeer(from, acc_peer)) {
        // Counted here without going through Report, so it shows in the closing count and not as a
        // line of its own.
        ++run.dropped["a datagram from another address than the game's"];
        continue;
      }
      Record(run, live::Game::kAcc, bytes);
      live::Fed fed = acc.Feed(bytes, run.Now());
      send(fed);
      Report(run, "ACC", std::move(fed));
    }
    if (run.record) run.record->flush();
  }
  // The F1 decoder hands over what it still holds before the recording is closed and the drops are
  // summed up, so drops from this last step are counted too.
  Report(run, "F1", f1.Finish());
  run.record.reset();
  SayDropped(run);
  return 0;
}
