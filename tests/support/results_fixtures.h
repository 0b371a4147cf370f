// Results files of the games, made by the tests: the server JSON of Assetto Corsa Competizione
// and of Assetto Corsa, and the XML of rFactor 2 / Le Mans Ultimate, with what their writers
// put in that the book does not read (splits, car models, timestamps), in the order they write
// it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// As the servers' JSON writers write a string: control characters as \u00XX.
inline std::string JsonText(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
    // count as below 32 and be escaped. With it, bytes from 0x80 up pass through unchanged, so the
    // text keeps its encoding.
    if (static_cast<unsigned char>(c) < 32) {
      constexpr std::string_view kHex = "0123456789abcdef";
      quoted += "\\u00";
      quoted += kHex[static_cast<unsigned char>(c) >> 4];
      quoted += kHex[c & 15];
      continue;
    }
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

struct AccDriver {
  std::string first;
  std::string last;
  std::string short_name;
};

// A car's position in the list passed to AccJson gives its race number, while laps refer to it by
// id. Cars that keep the default id all share 1001, so a test with several cars sets the ids
// itself.
struct AccCar {
  int id = 1001;
  std::string team;
  // The order counts: AccLap::driver is an index from 0 into this list.
  std::vector<AccDriver> drivers;
  long long best = 2147483647;  // the server's "no time"
};

// Nothing checks a lap against the cars, so a test can also write a lap of a car or driver that
// the leaderboard lacks. The defaults point at the first driver of a car with the default id.
struct AccLap {
  int car = 1001;
  int driver = 0;
  long long ms = 0;
  bool valid = true;
};

inline std::string AccJson(std::string_view track, std::string_view type,
                           const std::vector<AccCar>& cars, const std::vector<AccLap>& laps) {
  // Only the type, track, cars and laps vary. The session's own best lap and splits stay at the
  // "no time" value whatever laps are given.
  std::string json = "{\n  \"sessionType\": " + JsonText(type) +
                     ",\n  \"trackName\": " + JsonText(track) +
                     ",\n  \"sessionIndex\": 1,\n  \"raceWeekendIndex\": 0,\n  \"metaData\": "
                     "\"\",\n  \"serverName\": \"League night\",\n  \"sessionResult\": {\n"
                     "    \"bestlap\": 2147483647,\n    \"bestSplits\": [2147483647, "
                     "2147483647, 2147483647],\n    \"isWetSession\": 0,\n    \"type\": 1,\n"
                     "    \"leaderBoardLines\": [";
  for (std::size_t c = 0; c < cars.size(); ++c) {
    const AccCar& car = cars[c];
    // The comma goes before every entry but the first, so an empty list still gives valid JSON.
    // The std::string wrapper is needed because two plain character pointers cannot be added.
    json += std::string(c ? "," : "") + "\n      {\"car\": {\"carId\": " + std::to_string(car.id) +
            ", \"raceNumber\": " + std::to_string(c + 1) +
            ", \"carModel\": 30, \"cupCategory\": 0, \"carGroup\": \"GT3\", \"teamName\": " +
            JsonText(car.team) + ", \"nationality\": 0, \"drivers\": [";
    for (std::size_t d = 0; d < car.drivers.size(); ++d) {
      // The player id ends in car position times ten plus driver position: the third driver of the
      // second car gets 12. Ids stay distinct only up to ten drivers a car, since an eleventh in
      // the first car would share 10 with the next car's first.
      json += std::string(d ? ", " : "") + "{\"firstName\": " + JsonText(car.drivers[d].first) +
              ", \"lastName\": " + JsonText(car.drivers[d].last) +
              ", \"shortName\": " + JsonText(car.drivers[d].short_name) +
              ", \"playerId\": \"S7656119" + std::to_string(c * 10 + d) + "\"}";
    }
    // The best lap is the one set on the car, not worked out from the laps, so a test can make the
    // two disagree.
    json +=
        "]},\n       \"currentDriverIndex\": 0, \"timing\": {\"lastLap\": 2147483647, "
        "\"lastSplits\": [], \"bestLap\": " +
        std::to_string(car.best) +
        ", \"bestSplits\": [], \"totalTime\": 4294967295, \"lapCount\": 0, "
        "\"lastSplitId\": 0}, \"missingMandatoryPitstop\": 0, \"driverTotalTimes\": []}";
  }
  json += "\n    ]\n  },\n  \"laps\": [";
  for (std::size_t l = 0; l < laps.size(); ++l) {
    // The splits are fixed and do not add up to the lap time given.
    json += std::string(l ? "," : "") + "\n    {\"carId\": " + std::to_string(laps[l].car) +
            ", \"driverIndex\": " + std::to_string(laps[l].driver) +
            ", \"laptime\": " + std::to_string(laps[l].ms) +
            ", \"isValidForBest\": " + (laps[l].valid ? "true" : "false") +
            ", \"splits\": [31000, 35000, 36000]}";
  }
  return json + "\n  ],\n  \"penalties\": [],\n  \"post_race_penalties\": []\n}\n";
}

// UTF-8 text as the server writes it: UTF-16 LE, without a byte-order mark.
inline std::string Utf16Le(std::string_view utf8) {
  // The result holds raw bytes, with a zero after each ASCII character, so it must be handled by
  // its size and not as a C string.
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t cp = lead;
    std::size_t length = 1;
    // The tests run from the highest lead byte down, because a four-byte lead also passes the
    // lower limits. Each mask keeps the payload bits of the lead.
    if (lead >= 0xF0) {
      cp = lead & 0x07, length = 4;
    } else if (lead >= 0xE0) {
      cp = lead & 0x0F, length = 3;
    } else if (lead >= 0xC0) {
      cp = lead & 0x1F, length = 2;
    }
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9. The input must be
    // well-formed UTF-8, as continuation bytes are read unchecked.
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    i += length;
    auto unit = [&bytes](char32_t u) {
      bytes += static_cast<char>(u & 0xFF);
      bytes += static_cast<char>(u >> 8);
    };
    // Code points beyond 16 bits become a surrogate pair: U+1F3C1 less 0x10000 is 0xF3C1, which
    // splits into D83C and DFC1, written as 3C D8 C1 DF.
    if (cp >= 0x10000) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return bytes;
}

struct AcDriver {
  std::string name;
  std::string guid;
  std::string team;
};

// A lap carries its driver's name and guid itself, so it can differ from the entry of the car it
// names.
struct AcLap {
  std::string name;
  std::string guid;
  long long ms = 0;
  int cuts = 0;
  int car = 0;
};

// Cars with one driver each (an empty name and guid is an empty slot), the result rows of the
// drivers given, and the laps.
inline std::string AcJson(std::string_view track, std::string_view layout, std::string_view type,
                          const std::vector<AcDriver>& cars,
                          const std::vector<std::pair<AcDriver, long long>>& result,
                          const std::vector<AcLap>& laps) {
  std::string json = "{\n  \"TrackName\": " + JsonText(track) +
                     ",\n  \"TrackConfig\": " + JsonText(layout) +
                     ",\n  \"Type\": " + JsonText(type) +
                     ",\n  \"DurationSecs\": 600,\n  \"RaceLaps\": 0,\n  \"Cars\": [";
  for (std::size_t c = 0; c < cars.size(); ++c) {
    // The id is the position from 0, which is what AcLap::car refers to.
    json += std::string(c ? "," : "") + "\n    {\"CarId\": " + std::to_string(c) +
            ", \"Driver\": {\"Name\": " + JsonText(cars[c].name) +
            ", \"Team\": " + JsonText(cars[c].team) +
            ", \"Nation\": \"\", \"Guid\": " + JsonText(cars[c].guid) +
            ", \"GuidsList\": null}, \"Model\": \"ks_ferrari_488_gt3\", \"Skin\": \"00_official\","
            " \"BallastKG\": 0, \"Restrictor\": 0}";
  }
  json += "\n  ],\n  \"Result\": [";
  for (std::size_t r = 0; r < result.size(); ++r) {
    // The id here is the row's own position, so it agrees with the car list only when the results
    // are in the same order.
    json +=
        std::string(r ? "," : "") + "\n    {\"DriverName\": " + JsonText(result[r].first.name) +
        ", \"DriverGuid\": " + JsonText(result[r].first.guid) +
        ", \"CarId\": " + std::to_string(r) +
        ", \"CarModel\": \"ks_ferrari_488_gt3\", \"BestLap\": " + std::to_string(result[r].second) +
        ", \"TotalTime\": 0, \"BallastKG\": 0}";
  }
  json += "\n  ],\n  \"Laps\": [";
  for (std::size_t l = 0; l < laps.size(); ++l) {
    // Timestamps rise by one from 1000, in the order the laps are given.
    json += std::string(l ? "," : "") + "\n    {\"DriverName\": " + JsonText(laps[l].name) +
            ", \"DriverGuid\": " + JsonText(laps[l].guid) +
            ", \"CarId\": " + std::to_string(laps[l].car) +
            ", \"CarModel\": \"ks_ferrari_488_gt3\", \"Timestamp\": " + std::to_string(1000 + l) +
            ", \"LapTime\": " + std::to_string(laps[l].ms) +
            ", \"Sectors\": [30000, 35000, 36000], \"Cuts\": " + std::to_string(laps[l].cuts) +
            ", \"BallastKG\": 0, \"Tyre\": \"HR\", \"Restrictor\": 0}";
  }
  return json + "\n  ],\n  \"Events\": []\n}\n";
}

struct RfDriver {
  std::string name;  // in the bytes the file is to hold (UTF-8, or Latin-1)
  std::string team;
  std::string best;               // BestLapTime, seconds
  std::vector<std::string> laps;  // the text of each Lap: seconds, or "--.----"
};

struct RfSession {
  // Used for both the opening and the closing tag, so it must be a valid element name without
  // attributes.
  std::string element;  // Practice1, Qualify, Warmup, Race...
  std::vector<RfDriver> drivers;
};

inline std::string RfactorXml(std::string_view venue, std::string_view course,
                              std::string_view event, const std::vector<RfSession>& sessions) {
  // Unlike the JSON writers, this one escapes nothing: a caller who wants an ampersand in a name
  // passes it as an entity. The declaration says utf-8 even when the names are given in Latin-1.
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rFactorXML version=\"1.0\">\n"
      "<RaceResults>\n<Setting>Multiplayer</Setting>\n<TrackVenue>" +
      std::string(venue) + "</TrackVenue>\n<TrackCourse>" + std::string(course) +
      "</TrackCourse>\n<TrackEvent>" + std::string(event) +
      "</TrackEvent>\n<TrackLength>6019.3</TrackLength>\n";
  for (const RfSession& session : sessions) {
    xml += "<" + session.element + ">\n<DateTime>1703500000</DateTime>\n<Laps>10</Laps>\n";
    for (const RfDriver& driver : session.drivers) {
      xml += "<Driver>\n<Name>" + driver.name +
             "</Name>\n<VehFile>car.veh</VehFile>\n"
             "<TeamName>" +
             driver.team + "</TeamName>\n";
      for (std::size_t l = 0; l < driver.laps.size(); ++l) {
        // Laps count from 1 and the elapsed time is 100 times that number, so lap 3 has 300.0
        // whatever its own text says.
        xml += "<Lap num=\"" + std::to_string(l + 1) + "\" p=\"1\" et=\"" +
               std::to_string(100 * (l + 1)) +
               ".0\" s1=\"30.1234\" s2=\"35.0000\" s3=\"--.----\" fuel=\"0.5\">" + driver.laps[l] +
               "</Lap>\n";
      }
      xml += "<BestLapTime>" + driver.best +
             "</BestLapTime>\n<FinishStatus>Finished "
             "Normally</FinishStatus>\n</Driver>\n";
    }
    xml += "</" + session.element + ">\n";
  }
  return xml + "</RaceResults>\n</rFactorXML>\n";
}

}  // namespace test_support
