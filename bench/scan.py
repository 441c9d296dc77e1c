#!/usr/bin/env python3
"""Times one `zandrift --scan` over many files against the floor: one `cat`
reading the same files to /dev/null.  Runs the two alternately and prints
the medians and their ratio.  A folder stands for its .P files, given to
both by name; with --walk, zandrift is given the folder itself to walk,
and `cat` every file in it.

usage: bench/scan.py [--runs N] [--walk] ZANDRIFT FILE_OR_FOLDER...
"""
import argparse
import os
import statistics
import subprocess
import time


def timed(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=21)
    ap.add_argument("--walk", action="store_true",
                    help="give zandrift the folders, to walk them itself")
    ap.add_argument("zandrift")
    ap.add_argument("paths", nargs="+")
    args = ap.parse_args()
    files = []
    for p in args.paths:
        if os.path.isdir(p):
            files += sorted(os.path.join(p, n) for n in os.listdir(p)
                            if args.walk or n.lower().endswith(".p"))
        else:
            files.append(p)
    scan = [args.zandrift, "--scan"] + (args.paths if args.walk else files)
    floor = ["cat"] + files
    ours, cats = [], []
    for _ in range(args.runs):   # alternate, so drift hits both
        ours.append(timed(scan))
        cats.append(timed(floor))
    mo, mc = statistics.median(ours), statistics.median(cats)
    size = sum(os.path.getsize(f) for f in files)
    print(f"{len(files)} files, {size} bytes: zandrift --scan {mo * 1000:.2f}ms, "
          f"cat {mc * 1000:.2f}ms, ratio {mo / mc:.2f}")


if __name__ == "__main__":
    main()
