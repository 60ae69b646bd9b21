#!/usr/bin/env python3
"""Every campaign mission's row played over several seeds, run by hand.

Runs the campaign rows of the game test program (test_game) once per seed,
with the seed and the difficulty handed to the rows' fixture, and prints a
table: mission, the days the win took (median over the seeds it was won on),
and whether it was won on every seed.

  bench/campaign_sweep.py BUILD_DIR [--seeds 4242,77,2929] [--difficulty 1]
                          [--missions 1,2,...] [--jobs 3] [--binary PATH]

BUILD_DIR is a configured build folder (tests/test_game built, the data set
generated); --binary names another copy of test_game. Difficulty 1 is Medium.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor


def run_seed(binary, seed, difficulty, missions, out_dir):
    out = os.path.join(out_dir, f"seed_{seed}.json")
    if missions:
        filt = ":".join(f"Campaign/CampaignMission.*/Mission{m}" for m in missions)
    else:
        filt = "Campaign/CampaignMission.*"
    env = dict(os.environ, BF_CAMPAIGN_SEED=str(seed), BF_CAMPAIGN_DIFFICULTY=str(difficulty),
               SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run([binary, f"--gtest_filter={filt}", f"--gtest_output=json:{out}"], env=env,
                   cwd=os.path.dirname(binary), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    results = {}
    try:
        with open(out) as f:
            report = json.load(f)
    except (OSError, ValueError):
        return seed, results
    for suite in report.get("testsuites", []):
        for case in suite.get("testsuite", []):
            name = case.get("name", "")
            mission = int(name.rsplit("Mission", 1)[1]) if "Mission" in name else -1
            won = str(case.get("won", "0")) == "1"
            days = int(case["days"]) if "days" in case else None
            results[mission] = (won, days, not case.get("failures"))
    return seed, results


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--seeds", default="4242,77,2929")
    ap.add_argument("--difficulty", type=int, default=1)
    ap.add_argument("--missions", default="")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--binary", default="")
    a = ap.parse_args()
    binary = os.path.abspath(a.binary or os.path.join(a.build, "tests", "test_game"))
    if not os.access(binary, os.X_OK):
        sys.exit(f"no test program at {binary}")
    seeds = [int(s) for s in a.seeds.split(",") if s]
    missions = [int(m) for m in a.missions.split(",") if m]
    with tempfile.TemporaryDirectory() as tmp, ThreadPoolExecutor(a.jobs) as pool:
        runs = dict(pool.map(lambda s: run_seed(binary, s, a.difficulty, missions, tmp), seeds))
    levels = sorted({m for r in runs.values() for m in r})
    print(f"# difficulty {a.difficulty}, seeds {','.join(map(str, seeds))}")
    print(f"{'mission':>7} {'days':>6} {'won':>4} {'row':>4}  per seed (days, - not won)")
    for m in levels:
        per = [runs[s].get(m, (False, None, False)) for s in seeds]
        won_days = [d for w, d, _ in per if w and d is not None]
        median = int(statistics.median(won_days)) if won_days else -1
        every = all(w for w, _, _ in per)
        rows_pass = all(p for _, _, p in per)
        cells = " ".join(str(d) if w else "-" for w, d, _ in per)
        print(f"{m:>7} {median:>6} {'yes' if every else 'no':>4} {'ok' if rows_pass else 'fail':>4}  {cells}")


if __name__ == "__main__":
    main()
