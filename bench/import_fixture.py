#!/usr/bin/env python3
"""Makes the fixture of the import figure of bench/run.

  import_fixture.py BOOK CSV ROWS
      writes 25 driver files into BOOK (a full book: every driver with all 48 times) and an
      import file CSV of ROWS rows in the columns of report.csv, times written "1:23.456".

The rows go round the 25 drivers, the 16 circuits and a few more drivers the book lacks, so
that the import improves some times, leaves most alone and refuses the drivers beyond the
25th, as a season's results file would. The numbers come from a fixed seed: every run of the
bench imports the same file.
"""
import os
import random
import sys

book, csv_path, rows = sys.argv[1], sys.argv[2], int(sys.argv[3])
rng = random.Random(17)
drivers = [("Dr%02d" % i, "Book%02d" % i) for i in range(1, 26)]
outsiders = [("New%02d" % i, "Face%02d" % i) for i in range(1, 6)]


def driver_file(first, last):
    lines = [first, last, "Bench Racing"]
    for _ in range(16):
        lines.append("".join("%8d" % rng.randint(80000, 95000) for _ in range(3)))
    return "".join(line + "\r\n" for line in lines)


def typed(ms):
    return "%d:%02d.%03d" % (ms // 60000, ms // 1000 % 60, ms % 1000)


for first, last in drivers:
    with open(os.path.join(book, first[:4] + last[:4] + ".crr"), "w", newline="") as f:
        f.write(driver_file(first, last))

with open(csv_path, "w", newline="") as f:
    f.write("First name,Last name,Team,Circuit number,Circuit,Practice ms,Practice,"
            "Qualifying ms,Qualifying,Race ms,Race\r\n")
    everyone = drivers + outsiders
    for row in range(rows):
        first, last = everyone[row % len(everyone)]
        times = [rng.randint(79000, 96000) for _ in range(3)]
        f.write("%s,%s,Bench Racing,%d,,%d,%s,%d,%s,%d,%s\r\n" % (
            first, last, row // len(everyone) % 16 + 1,
            times[0], typed(times[0]), times[1], typed(times[1]), times[2], typed(times[2])))
