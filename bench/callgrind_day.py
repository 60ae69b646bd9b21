#!/usr/bin/env python3
"""Instructions a game step takes, counted by callgrind, run by hand.

Runs one game-day benchmark of bench_world under callgrind for a fixed
number of days (each repetition one day, so the count does not depend on how
fast the machine is), counts only what runs inside SyncStep, and prints the
instructions per sub-tick, per walker and sub-tick, and the functions that
take the most of them.

  bench/callgrind_day.py BUILD_DIR [--benchmark BM_GameDay] [--days 40]
                         [--top 15] [--keep OUT_FILE]

BUILD_DIR is a build folder configured with -DBF_BENCH=ON (bench/bench_world
built, the data set generated); RelWithDebInfo gives the figures the project
quotes.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile


def calls_of(lines, name):
    """The calls callgrind recorded to the named function."""
    ids = {}
    for line in lines:
        m = re.match(r"c?fn=\((\d+)\) (.*)", line)
        if m:
            ids[m.group(2)] = m.group(1)
    fid = ids.get(name)
    if fid is None:
        return 0
    total = 0
    for i, line in enumerate(lines):
        if re.match(r"cfn=\(%s\)" % fid, line) and i + 1 < len(lines):
            m = re.match(r"calls=(\d+)", lines[i + 1])
            if m:
                total += int(m.group(1))
    return total


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("build")
    ap.add_argument("--benchmark", default="BM_GameDay")
    ap.add_argument("--days", type=int, default=40)
    ap.add_argument("--top", type=int, default=15)
    ap.add_argument("--keep", help="keep the callgrind output in this file")
    a = ap.parse_args()

    binary = os.path.join(a.build, "bench", "bench_world")
    if not os.path.exists(binary):
        sys.exit(f"no {binary}: configure with -DBF_BENCH=ON and build bench_world")
    out = a.keep or tempfile.mktemp(prefix="callgrind_day.")
    cmd = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
           "--toggle-collect=SyncStep(int)", binary,
           f"--benchmark_filter=^{a.benchmark}$", "--benchmark_min_time=0",
           f"--benchmark_repetitions={a.days}", "--benchmark_report_aggregates_only=true"]
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(run.stderr[-2000:])
    counters = [l for l in run.stdout.splitlines() if l.startswith(a.benchmark + "_median")]

    lines = open(out).read().splitlines()
    total = next(int(l.split()[1]) for l in lines if l.startswith(("summary:", "totals:")))
    subticks = calls_of(lines, "ProcessNME()")
    walkers = None
    for c in counters:
        m = re.search(r"walkers=(\d+)", c)
        if m:
            walkers = int(m.group(1))
    if walkers is None and a.benchmark == "BM_GameDay":
        walkers = 300
    print(f"{a.benchmark}: {a.days} days, {subticks} sub-ticks, {total:,} instructions")
    if subticks:
        print(f"instructions per sub-tick: {total // subticks:,}")
        if walkers:
            print(f"per walker and sub-tick:   {total / subticks / walkers:.1f} ({walkers} walkers)")
    top = subprocess.run(["callgrind_annotate", "--inclusive=no", out], capture_output=True, text=True).stdout
    rows = [l for l in top.splitlines() if re.match(r"\s*[\d,]+ \(\s*[\d.]+%\)\s+\S", l)
            and "PROGRAM TOTALS" not in l]
    print("self instructions, top functions (file:function, in line code by its header):")
    for l in rows[:a.top]:
        print("  " + re.sub(r"\S*?\.\./src/", "src/", re.sub(r" \[[^]]*\]$", "", l)))
    if not a.keep:
        os.unlink(out)


if __name__ == "__main__":
    main()
