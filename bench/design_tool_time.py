#!/usr/bin/env python3
"""Process time of design studies through the command-line tool.

Runs each case many times and prints the median user + system time of one run, in milliseconds:
    bench/design_tool_time.py [build/default/bin/quendalrix-cli] [runs]
The second case is the one the design goal is stated for: a 5-dimension exact design with its limit
effects on the shipped data; the first is the start-up every command pays, to tell the two apart.
"""
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/default/bin/quendalrix-cli")
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 40
DATA = ["--data", os.path.join(ROOT, "share/SYSTEM")]
FIVE = ["Stature", "Weight", "Sitting height", "Knee height sitting", "Buttock-knee length"]

CASES = {
    # What every command pays before it computes: reading the data set.
    "start-up only (groups)": ["groups"],
    "exact, 5 dimensions, Largest": ["design"] + [a for n in FIVE for a in ("--largest", n + "=95")],
    "exact, 3 + 3 dimensions": ["design"]
    + [a for n in FIVE[:3] for a in ("--smallest", n + "=5")]
    + [a for n in FIVE[:3] for a in ("--largest", n + "=95")],
    "exact, auto search of 3": ["design"]
    + [a for n in FIVE[:3] for a in ("--largest", n + "=auto")]
    + ["--target-largest", "90"],
}


def process_time(args):
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen([TOOL] + DATA + args, stdout=null, stderr=null)
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        raise SystemExit("the tool failed: " + " ".join(args))
    return (usage.ru_utime + usage.ru_stime) * 1000.0


for name, args in CASES.items():
    times = [process_time(args) for _ in range(RUNS)]
    print(f"{name:32} median {statistics.median(times):6.1f} ms  "
          f"min {min(times):6.1f} ms  ({RUNS} runs)")
