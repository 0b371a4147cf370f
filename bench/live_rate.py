#!/usr/bin/env python3
# bench/live_rate.py LAPVAULT_LIVE BOOK RATE SECONDS: plays F1 24's packet sizes into a running
# lapvault-live over UDP on this machine at RATE packets a second for SECONDS, and prints the
# processor use of lapvault-live over that time (percent of one core, from /proc/PID/stat) and
# its resident memory at the start and at the end (kB).
import os
import socket
import struct
import subprocess
import sys
import time

live, book, rate, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])

probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()
proc = subprocess.Popen([live, "--book", book, "--port", str(port), "--driver", "Bench Driver", "f1"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(0.5)

# The sizes F1 24 sends, in the shares of its 120 Hz setting.
SIZES = [(0, 1349), (2, 1285), (6, 1352), (7, 1239), (13, 237)]


def packet(packet_id, size, frame):
    header = struct.pack("<HBBBBBQfIIBB", 2024, 24, 1, 5, 1, packet_id, 0x1234, frame / 120.0,
                         frame, frame, 0, 255)
    return header + bytes(size - len(header))


def ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def resident(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
hz = os.sysconf("SC_CLK_TCK")
start_ticks, start_rss = ticks(proc.pid), resident(proc.pid)
begun = time.monotonic()
sent = 0
frame = 0
while time.monotonic() - begun < seconds:
    frame += 1
    for packet_id, size in SIZES:
        sender.sendto(packet(packet_id, size, frame), ("127.0.0.1", port))
        sent += 1
    if frame % 24 == 0:
        sender.sendto(packet(1, 753, frame), ("127.0.0.1", port))
        sent += 1
    # Keep to the rate.
    ahead = sent / rate - (time.monotonic() - begun)
    if ahead > 0:
        time.sleep(ahead)
elapsed = time.monotonic() - begun
used = (ticks(proc.pid) - start_ticks) / hz
end_rss = resident(proc.pid)
proc.terminate()
proc.wait()
print(f"{100 * used / elapsed:.2f} {start_rss} {end_rss} {sent / elapsed:.0f}")
