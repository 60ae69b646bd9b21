#!/usr/bin/env python3
"""Every campaign mission's row played over several seeds, run by hand.

Plays each campaign row of the game test program (test_game) once per seed,
each in a program of its own as CTest runs it, with the seed (and the
difficulty, unless the rows' own are asked for) handed to the rows' fixture,
and prints a table: mission, the days the win took (median over the seeds it
was won on), whether it was won on every seed, whether it was lost for its
reason on every seed, whether the whole row passed on every seed, and per
seed the win's days ("-" not won) and the loss ("L" lost for its reason, "x"
not, "?" not played after a failed win).

  bench/campaign_sweep.py BUILD_DIR [--seeds 4242,77,2929] [--difficulty 1|row]
                          [--travel real|standin] [--missions 1,2,...]
                          [--jobs 3] [--binary PATH]

BUILD_DIR is a configured build folder (tests/test_game built, the data set
generated); --binary names another copy of test_game. Difficulty 1 is Medium;
"row" plays each row on the difficulty it names, as CI does. --travel standin
plays the rows that name the watched services with the stand-in travel point
in place of the real ones that CI plays them with.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

SUITE = "Campaign/CampaignMission.IsWonThroughItsObjectivesAndLostForItsReason"


def listed_missions(binary):
    out = subprocess.run([binary, f"--gtest_filter={SUITE}/*", "--gtest_list_tests"], cwd=os.path.dirname(binary),
                         capture_output=True, text=True, check=False).stdout
    return sorted(int(line.split("/Mission", 1)[1].split()[0]) for line in out.splitlines()
                  if line.startswith("  ") and "/Mission" in line)


def run_row(binary, a, seed, mission, out_dir):
    out = os.path.join(out_dir, f"{seed}_{mission}.json")
    env = dict(os.environ, BF_CAMPAIGN_SEED=str(seed), SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    if a.difficulty != "row":
        env["BF_CAMPAIGN_DIFFICULTY"] = a.difficulty
    if a.travel == "standin":
        env["BF_CAMPAIGN_TRAVEL"] = a.travel
    subprocess.run([binary, f"--gtest_filter={SUITE}/Mission{mission}", f"--gtest_output=json:{out}"], env=env,
                   cwd=os.path.dirname(binary), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    key = (seed, mission)
    try:
        with open(out) as f:
            report = json.load(f)
    except (OSError, ValueError):
        return key, (False, None, None, False)  # the program died
    for suite in report.get("testsuites", []):
        for case in suite.get("testsuite", []):
            won = str(case.get("won", "0")) == "1"
            days = int(case["days"]) if "days" in case else None
            lost = str(case["lost"]) == "1" if "lost" in case else None  # None: the loss was not played
            return key, (won, days, lost, not case.get("failures"))
    return key, (False, None, None, False)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--seeds", default="4242,77,2929")
    ap.add_argument("--difficulty", default="1")
    ap.add_argument("--travel", default="real", choices=["real", "standin"])
    ap.add_argument("--missions", default="")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--binary", default="")
    a = ap.parse_args()
    binary = os.path.abspath(a.binary or os.path.join(a.build, "tests", "test_game"))
    if not os.access(binary, os.X_OK):
        sys.exit(f"no test program at {binary}")
    seeds = [int(s) for s in a.seeds.split(",") if s]
    missions = [int(m) for m in a.missions.split(",") if m] or listed_missions(binary)
    jobs = [(s, m) for m in missions for s in seeds]
    with tempfile.TemporaryDirectory() as tmp, ThreadPoolExecutor(a.jobs) as pool:
        runs = dict(pool.map(lambda j: run_row(binary, a, *j, tmp), jobs))
    print(f"# difficulty {a.difficulty}, travel points {a.travel}, seeds {','.join(map(str, seeds))}")
    print(f"{'mission':>7} {'days':>6} {'won':>4} {'lost':>4} {'row':>4}  "
          "per seed: days (- not won), L lost (x not, ? not played), * the row failed")
    for m in missions:
        per = [runs[(s, m)] for s in seeds]
        won_days = [d for w, d, _, _ in per if w and d is not None]
        median = int(statistics.median(won_days)) if won_days else -1
        cells = "  ".join(f"{d if w else '-'} {'?' if l is None else 'L' if l else 'x'}{'' if ok else '*'}"
                          for w, d, l, ok in per)
        print(f"{m:>7} {median:>6} {'yes' if all(p[0] for p in per) else 'no':>4} "
              f"{'yes' if all(p[2] for p in per) else 'no':>4} {'ok' if all(p[3] for p in per) else 'fail':>4}  {cells}")


if __name__ == "__main__":
    main()
