#!/usr/bin/env python3
"""Runs zandrift in every mode (`-v`, `--json`, `--dot`, `--basic`,
`--vars`, `--check`) over every file in the folders given (the fuzzing
corpus, the test fixtures saved as seeds, the real ZX81 files) and prints
the slowest runs and their times.  Every input of up to 49,143 bytes must
be done within a second in every mode.

usage: bench/slowest.py [--top N] ZANDRIFT FOLDER...
"""
import argparse
import os
import subprocess
import sys
import time

LIMIT = 1.0   # seconds, for any file a ZX81 could have saved
MODES = ["-v", "--json", "--dot", "--basic", "--vars", "--check"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--top", type=int, default=5)
    ap.add_argument("zandrift")
    ap.add_argument("folders", nargs="+")
    args = ap.parse_args()
    times = []
    for folder in args.folders:
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                continue
            for mode in MODES:
                start = time.perf_counter()
                subprocess.run([args.zandrift, mode, path], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, timeout=60)
                times.append((time.perf_counter() - start, os.path.getsize(path),
                              mode + " " + path))
    times.sort(reverse=True)
    print(f"{len(times)} inputs; the slowest:")
    for t, size, path in times[:args.top]:
        print(f"  {t * 1000:8.1f} ms  {size:6} bytes  {path}")
    over = [x for x in times if x[0] > LIMIT and x[1] <= 49143]
    if over:
        print(f"{len(over)} inputs of at most 49,143 bytes took over {LIMIT} s")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
