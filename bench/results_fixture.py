#!/usr/bin/env python3
"""Makes the fixture of the results-import figure of bench/run.

  results_fixture.py BOOK FOLDER FILES
      writes 25 driver files into BOOK (a full book: every driver with all 48 times) and FILES
      results files of 30 drivers and 20 laps each into FOLDER and the folders in it: a third
      of them Assetto Corsa Competizione server files (UTF-16 LE without a byte-order mark, as
      the server writes them), a third Assetto Corsa server files, a third rFactor 2 XML.

The 30 drivers are the book's 25 and 5 it lacks (refused: the book is full); the tracks go
round the circuits under the names the games give them; lap times come from a fixed seed, so
every run of the bench imports the same files.
"""
import json
import os
import random
import sys

book, folder, files = sys.argv[1], sys.argv[2], int(sys.argv[3])
rng = random.Random(25)
drivers = [("Dr%02d" % i, "Book%02d" % i) for i in range(1, 26)]
drivers += [("New%02d" % i, "Face%02d" % i) for i in range(1, 6)]
tracks = ["monza", "spa", "ks_silverstone", "suzuka", "monaco", "nurburgring_2019", "interlagos",
          "imola", "hockenheim", "zandvoort", "barcelona", "hungaroring", "brands_hatch",
          "laguna_seca", "montreal", "watkins_glen"]

for first, last in drivers[:25]:
    lines = [first, last, "Bench Racing"]
    for _ in range(16):
        lines.append("".join("%8d" % rng.randint(80000, 95000) for _ in range(3)))
    with open(os.path.join(book, first[:4] + last[:4] + ".crr"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


def laps():
    return [rng.randint(78000, 99000) for _ in range(20)]


def acc(track, kind):
    cars, all_laps = [], []
    for n, (first, last) in enumerate(drivers):
        cars.append({"car": {"carId": 1000 + n, "raceNumber": n + 1, "carModel": 30,
                             "teamName": "Bench Racing",
                             "drivers": [{"firstName": first, "lastName": last,
                                          "shortName": last[:3].upper(), "playerId": "S%d" % n}]},
                     "currentDriverIndex": 0,
                     "timing": {"lastLap": 2147483647, "lastSplits": [], "bestLap": 2147483647,
                                "bestSplits": [], "totalTime": 4294967295, "lapCount": 20}})
        for ms in laps():
            all_laps.append({"carId": 1000 + n, "driverIndex": 0, "laptime": ms,
                             "isValidForBest": rng.random() > 0.1,
                             "splits": [ms // 3, ms // 3, ms - 2 * (ms // 3)]})
    document = {"sessionType": kind, "trackName": track, "sessionIndex": 0,
                "sessionResult": {"bestlap": 2147483647, "leaderBoardLines": cars},
                "laps": all_laps, "penalties": []}
    return json.dumps(document, indent=2).encode("utf-16-le")


def ac(track, kind):
    kinds = {"FP": "PRACTICE", "Q": "QUALIFY", "R": "RACE"}
    cars = [{"CarId": n, "Driver": {"Name": first + " " + last, "Team": "Bench Racing",
                                    "Guid": "7656%04d" % n}} for n, (first, last) in enumerate(drivers)]
    all_laps = [{"DriverName": first + " " + last, "DriverGuid": "7656%04d" % n, "CarId": n,
                 "LapTime": ms, "Cuts": 1 if rng.random() < 0.1 else 0, "Sectors": [1, 2, 3]}
                for n, (first, last) in enumerate(drivers) for ms in laps()]
    document = {"TrackName": track, "TrackConfig": "", "Type": kinds[kind], "Cars": cars,
                "Result": [], "Laps": all_laps, "Events": []}
    return json.dumps(document, indent=2).encode("utf-8")


def rfactor(track, kind):
    element = {"FP": "Practice1", "Q": "Qualify", "R": "Race"}[kind]
    out = ['<?xml version="1.0" encoding="utf-8"?>', '<rFactorXML version="1.0">', "<RaceResults>",
           "<TrackVenue>%s</TrackVenue>" % track, "<TrackEvent>%s [Bench]</TrackEvent>" % track,
           "<%s>" % element]
    for first, last in drivers:
        out += ["<Driver>", "<Name>%s %s</Name>" % (first, last), "<TeamName>Bench Racing</TeamName>"]
        for n, ms in enumerate(laps()):
            out.append('<Lap num="%d" p="1" et="%d.0">%.4f</Lap>' % (n + 1, n * 90, ms / 1000))
        out += ["<BestLapTime>99.0000</BestLapTime>", "</Driver>"]
    out += ["</%s>" % element, "</RaceResults>", "</rFactorXML>", ""]
    return "\n".join(out).encode("utf-8")


writers = [(acc, "json"), (ac, "json"), (rfactor, "xml")]
for n in range(files):
    writer, extension = writers[n % 3]
    season = os.path.join(folder, "season%d" % (n // 250))
    os.makedirs(season, exist_ok=True)
    data = writer(tracks[n % 16], ["FP", "Q", "R"][n // 3 % 3])
    with open(os.path.join(season, "%04d.%s" % (n, extension)), "wb") as f:
        f.write(data)
