#!/usr/bin/env python3
"""Makes the hostile inputs of the memory figures of bench/memory.

  memory_fixture.py empty-elements FILE [BYTES]
      an rFactor 2 results file (its declaration, <rFactorXML>, <RaceResults>, a track) whose
      body is empty elements "<a/>", BYTES long in all (32 MiB, the largest file Lapvault
      reads, by default): the most elements a file of that size can hold.
  memory_fixture.py elements FILE COUNT
      the same file with COUNT empty elements and no more, to measure a file that the count
      of elements lets through.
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


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "empty-elements":
        size = int(sys.argv[3]) if len(sys.argv) > 3 else LARGEST
        write(path, HEAD, "<a/>", (size - len(HEAD) - len(TAIL)) // 4, TAIL)
    elif kind == "elements":
        write(path, HEAD, "<a/>", int(sys.argv[3]), TAIL)
    elif kind == "json-values":
        size = int(sys.argv[3]) if len(sys.argv) > 3 else LARGEST
        write(path, JSON_HEAD, "{},", (size - len(JSON_HEAD) - len(JSON_TAIL)) // 3, JSON_TAIL)
    else:
        sys.exit(__doc__)


main()
