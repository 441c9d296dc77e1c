#!/usr/bin/env python3
"""Times zandrift on each benchmark game in each mode (the listing with -v,
the JSON export, the map, and --apply of the game's own export) against the
floor: `cat` writing the same output to /dev/null, or for --apply reading
the document and the game.  Runs the two alternately, prints the medians,
their ratio and the peak memory of each.

usage: bench/run.py [--runs N] [--modes listing,json,dot,apply] ZANDRIFT GAME.p...
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def timed(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def peak_kb(cmd):
    """Peak resident memory of cmd in KB, from /usr/bin/time."""
    r = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       text=True)
    return int(r.stderr.strip().splitlines()[-1])


MODES = {"listing": ["-v"], "json": ["--json"], "dot": ["--dot"]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=31)
    ap.add_argument("--modes", default="listing,json,dot")
    ap.add_argument("zandrift")
    ap.add_argument("games", nargs="+")
    args = ap.parse_args()
    if not os.path.exists("/usr/bin/time"):
        sys.exit("bench: needs /usr/bin/time (Debian package time)")

    print(f"{'game':<22} {'mode':<8} {'bytes':>6} {'output':>8} {'zandrift':>10} "
          f"{'cat':>10} {'ratio':>6} {'peak KB':>8} {'cat KB':>7}")
    with tempfile.TemporaryDirectory() as tmp:
        for game, mode in [(g, m) for g in args.games
                           for m in args.modes.split(",")]:
            listing = os.path.join(tmp, "listing")
            if mode == "apply":
                doc = os.path.join(tmp, "game.json")
                with open(doc, "wb") as out:
                    subprocess.run([args.zandrift, "--json", game], stdout=out)
                run = [args.zandrift, "--apply", doc, game, "-o", listing]
                subprocess.run(run, stderr=subprocess.DEVNULL)
                floor = ["cat", doc, game]
            else:
                run = [args.zandrift] + MODES[mode] + [game]
                with open(listing, "wb") as out:
                    subprocess.run(run, stdout=out, stderr=subprocess.DEVNULL)
                floor = ["cat", listing]
            ours, cats = [], []
            for _ in range(args.runs):   # alternate, so drift hits both
                ours.append(timed(run))
                cats.append(timed(floor))
            mo, mc = statistics.median(ours), statistics.median(cats)
            print(f"{os.path.basename(game):<22} {mode:<8} {os.path.getsize(game):>6} "
                  f"{os.path.getsize(listing):>8} {mo * 1000:>8.2f}ms "
                  f"{mc * 1000:>8.2f}ms {mo / mc:>6.2f} {peak_kb(run):>8} "
                  f"{peak_kb(floor):>7}")


if __name__ == "__main__":
    main()
