#!/usr/bin/env python3
"""Makes the hostile inputs of the memory figures of bench/memory.

  memory_fixture.py empty-elements FILE [BYTES]
      an rFactor 2 results file (its declaration, <rFactorXML>, <RaceResults>, a track) whose
      body is empty elements "<a/>", BYTES long in all (32 MiB, the largest file Lapvault
      reads, by default): the most elements a file of that size can hold.
  memory_fixture.py elements FILE COUNT
      the same file with COUNT empty elements and no more, to measure a file that the count
      of elements lets through.
  memory_fixture.py day-race FILE
      an rFactor 2 file of the largest kind games write: a day's race of 60 drivers, 380 laps
      each with the attributes Le Mans Ultimate writes of a lap, and the stream of three timing
      points a lap of each driver (some 12 MB, 640,000 elements and attributes).
  memory_fixture.py json-values FILE [BYTES]
      an Assetto Corsa Competizione results file in UTF-8 whose "laps" list holds empty
      objects "{}", BYTES long in all (32 MiB by default).
"""
import sys

HEAD = ('<?xml version="1.0" encoding="utf-8"?>\n<rFactorXML version="1.0">\n<RaceResults>\n'
        '<TrackVenue>Monza</TrackVenue>\n<Race>\n')
TAIL = '</Race>\n</RaceResults>\n</rFactorXML>\n'
JSON_HEAD = '{"sessionType": "R", "trackName": "monza", "laps": ['
JSON_TAIL = '{}]}\n'
LARGEST = 32 * 1024 * 1024


def write(path, head, unit, count, tail):
    with open(path, "w", newline="") as f:
        f.write(head)
        block = unit * 65536
        for _ in range(count // 65536):
            f.write(block)
        f.write(unit * (count % 65536))
        f.write(tail)


def day_race(path):
    out = [HEAD.replace("<Race>\n", "<Race>\n<Stream>")]
    for lap in range(380):
        for driver in range(60):
            for point in range(3):
                out.append('<Score et="%d.0">Driver %d(%d) lap=%d point=%d t=30.1</Score>'
                           % (lap * 100, driver, driver, lap, point))
    out.append("</Stream>")
    for driver in range(60):
        out += ["<Driver>", "<Name>Driver%02d Long</Name>" % driver, "<TeamName>Team</TeamName>"]
        for lap in range(380):
            out.append('<Lap num="%d" p="1" et="%.4f" s1="30.1" s2="30.2" s3="30.3" '
                       'topspeed="280.0" fuel="0.100" fuelUsed="0.020" ve="0.950" '
                       'veUsed="0.050" twfl="0.990" twfr="0.990" twrl="0.990" twrr="0.990" '
                       'fcompound="0,Medium" rcompound="0,Medium" FL="0,Medium" FR="0,Medium" '
                       'RL="0,Medium" RR="0,Medium">%.4f</Lap>'
                       % (lap + 1, lap * 95.0, 90 + (lap * 7 + driver) % 50 / 10))
        out += ["<BestLapTime>90.0</BestLapTime>", "</Driver>"]
    with open(path, "w", newline="") as f:
        f.write("\n".join(out) + "\n" + TAIL)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "empty-elements":
        size = int(sys.argv[3]) if len(sys.argv) > 3 else LARGEST
        write(path, HEAD, "<a/>", (size - len(HEAD) - len(TAIL)) // 4, TAIL)
    elif kind == "elements":
        write(path, HEAD, "<a/>", int(sys.argv[3]), TAIL)
    elif kind == "day-race":
        day_race(path)
    elif kind == "json-values":
        size = int(sys.argv[3]) if len(sys.argv) > 3 else LARGEST
        write(path, JSON_HEAD, "{},", (size - len(JSON_HEAD) - len(JSON_TAIL)) // 3, JSON_TAIL)
    else:
        sys.exit(__doc__)


main()
