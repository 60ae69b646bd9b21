#!/usr/bin/env python3
"""Every campaign mission's row played over several seeds, run by hand.

Plays each campaign row of the game test program (test_game) once per seed,
its win and its loss each in a program of its own, with the seed (and the
difficulty, unless the rows' own are asked for) handed to the rows' fixture,
and prints a table: mission, the days the win took (median over the seeds it
was won on), whether it was won on every seed, whether it was lost for its
reason on every seed, and per seed the win's days ("-" not won) and the
loss ("L" lost for its reason, "x" not).

  bench/campaign_sweep.py BUILD_DIR [--seeds 4242,77,2929] [--difficulty 1|row]
                          [--travel row|real|standin] [--missions 1,2,...]
                          [--jobs 3] [--binary PATH]

BUILD_DIR is a configured build folder (tests/test_game built, the data set
generated); --binary names another copy of test_game. Difficulty 1 is Medium;
"row" plays each row on the difficulty it names, as CI does. --travel plays
the rows with watched services on the real travel points or the stand-in one
("row": as each row's half has it in CI).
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


def run_half(binary, a, seed, mission, half, out_dir):
    out = os.path.join(out_dir, f"{seed}_{mission}_{half}.json")
    env = dict(os.environ, BF_CAMPAIGN_SEED=str(seed), BF_CAMPAIGN_HALF=half, SDL_VIDEODRIVER="dummy",
               SDL_AUDIODRIVER="dummy")
    if a.difficulty != "row":
        env["BF_CAMPAIGN_DIFFICULTY"] = a.difficulty
    if a.travel != "row":
        env["BF_CAMPAIGN_TRAVEL"] = a.travel
    subprocess.run([binary, f"--gtest_filter={SUITE}/Mission{mission}", f"--gtest_output=json:{out}"], env=env,
                   cwd=os.path.dirname(binary), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    key = (seed, mission, half)
    try:
        with open(out) as f:
            report = json.load(f)
    except (OSError, ValueError):
        return key, (False, None)  # the program died
    for suite in report.get("testsuites", []):
        for case in suite.get("testsuite", []):
            ok = not case.get("failures")
            if half == "win":
                won = str(case.get("won", "0")) == "1" and ok
                return key, (won, int(case["days"]) if "days" in case else None)
            return key, (str(case.get("lost", "0")) == "1" and ok, None)
    return key, (False, None)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--seeds", default="4242,77,2929")
    ap.add_argument("--difficulty", default="1")
    ap.add_argument("--travel", default="row", choices=["row", "real", "standin"])
    ap.add_argument("--missions", default="")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--binary", default="")
    a = ap.parse_args()
    binary = os.path.abspath(a.binary or os.path.join(a.build, "tests", "test_game"))
    if not os.access(binary, os.X_OK):
        sys.exit(f"no test program at {binary}")
    seeds = [int(s) for s in a.seeds.split(",") if s]
    missions = [int(m) for m in a.missions.split(",") if m] or listed_missions(binary)
    jobs = [(s, m, h) for m in missions for s in seeds for h in ("win", "loss")]
    with tempfile.TemporaryDirectory() as tmp, ThreadPoolExecutor(a.jobs) as pool:
        runs = dict(pool.map(lambda j: run_half(binary, a, *j, tmp), jobs))
    print(f"# difficulty {a.difficulty}, travel points {a.travel}, seeds {','.join(map(str, seeds))}")
    print(f"{'mission':>7} {'days':>6} {'won':>4} {'lost':>4}  per seed: days (- not won) L lost (x not)")
    for m in missions:
        wins = [runs[(s, m, "win")] for s in seeds]
        losses = [runs[(s, m, "loss")][0] for s in seeds]
        won_days = [d for w, d in wins if w and d is not None]
        median = int(statistics.median(won_days)) if won_days else -1
        cells = "  ".join(f"{d if w else '-'} {'L' if l else 'x'}" for (w, d), l in zip(wins, losses))
        print(f"{m:>7} {median:>6} {'yes' if all(w for w, _ in wins) else 'no':>4} "
              f"{'yes' if all(losses) else 'no':>4}  {cells}")


if __name__ == "__main__":
    main()
