#!/usr/bin/env python3
"""Processor use and wakeups of processes over one interval, for the idle figures of bench/run.

  proc_use.py SECONDS PID...
      prints one line per PID: "PID PERCENT WAKEUPS", the share of one core used over the
      interval (from the run time of all its threads in /proc/PID/task/*/schedstat, counted in
      nanoseconds) and the times a second its threads went to sleep and were woken again (their
      voluntary and involuntary context switches in /proc/PID/task/*/status).

All PIDs are sampled over the same interval, so that a program and its reference share the same
moment of a shared machine.
"""
import os
import sys
import time


def totals(pid):
    run_ns = 0
    switches = 0
    base = "/proc/%d/task" % pid
    try:
        tasks = os.listdir(base)
    except FileNotFoundError:
        return 0, 0  # the process has ended
    for task in tasks:
        try:
            with open("%s/%s/schedstat" % (base, task)) as f:
                run_ns += int(f.read().split()[0])
            with open("%s/%s/status" % (base, task)) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return run_ns, switches


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    seconds = float(sys.argv[1])
    pids = [int(p) for p in sys.argv[2:]]
    before = [totals(p) for p in pids]
    t0 = time.monotonic()
    time.sleep(seconds)
    after = [totals(p) for p in pids]
    span = time.monotonic() - t0
    for pid, b, a in zip(pids, before, after):
        print("%d %.3f %.1f" % (pid, 100 * (a[0] - b[0]) / 1e9 / span, (a[1] - b[1]) / span))


main()
