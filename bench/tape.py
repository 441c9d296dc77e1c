#!/usr/bin/env python3
"""Times the tape library through the test tool and through the program
itself (zandrift --convert): decoding each recording against the floor of
one band-pass biquad over the same samples (bench/tape_floor.cc), writing a
WAV against `cat` writing the same bytes to a new file, and the peak memory
of decoding recordings of every length.  The runs of each row alternate;
the medians are printed.

usage: bench/tape.py [--runs N] BUILD_DIR
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

SHARED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared")


def timed(cmd, out=subprocess.DEVNULL):
    start = time.perf_counter()
    subprocess.run(cmd, stdout=out, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def peak_kb(cmd):
    r = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, text=True)
    return int(r.stderr.strip().splitlines()[-1])


def medians(runs, *timers):
    times = [[] for _ in timers]
    for _ in range(runs):
        for t, timer in zip(times, timers):
            t.append(timer())
    return [statistics.median(t) for t in times]


def minutes(path):
    with open(path, "rb") as f:
        h = f.read(44)
    rate = int.from_bytes(h[24:28], "little")
    frame = int.from_bytes(h[32:34], "little")
    return (os.path.getsize(path) - 44) / frame / rate / 60


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("build")
    args = ap.parse_args()
    tool = os.path.join(args.build, "tests", "tape-tool")
    zandrift = os.path.join(args.build, "zandrift")
    floor = os.path.join(args.build, "bench", "tape-floor")
    mkbench = os.path.join(args.build, "bench", "mkbench")
    if not os.path.exists("/usr/bin/time"):
        sys.exit("bench: needs /usr/bin/time (Debian package time)")
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([mkbench, tmp], check=True, stdout=subprocess.DEVNULL)
        games = [os.path.join(SHARED, "zx81-tapes", "attic.p"),
                 os.path.join(SHARED, "zx81-tapes", "forest.p"),
                 os.path.join(tmp, "realistic.p")]
        wavs = []
        for g in games:
            w = os.path.join(tmp, os.path.basename(g)[:-2] + ".wav")
            subprocess.run([tool, "convert", g, w], check=True)
            wavs.append(w)
        wavs += [os.path.join(SHARED, "zx81-tapes", n)
                 for n in ("mine-cassette.wav", "island-then-attic.wav")]

        read = lambda w: [zandrift, "--convert", "--program", "all", w, "-o",
                          os.path.join(tmp, "back.p81")]
        print(f"{'recording':<24} {'minutes':>7} {'MB':>6} {'decode':>9} {'zandrift':>9} "
              f"{'biquad':>9} {'ratio':>6} {'peak KB':>8}")
        for w in wavs:
            d, z, f = medians(args.runs, lambda: timed([tool, "list", w]),
                              lambda: timed(read(w)), lambda: timed([floor, w]))
            print(f"{os.path.basename(w):<24} {minutes(w):7.1f} {os.path.getsize(w) / 1e6:6.1f} "
                  f"{d * 1000:7.1f}ms {z * 1000:7.1f}ms {f * 1000:7.1f}ms {z / f:6.2f} "
                  f"{peak_kb(read(w)):8}")

        print()
        print(f"{'written':<24} {'MB':>6} {'write':>9} {'zandrift':>9} {'cat':>9} {'ratio':>6} "
              f"{'peak KB':>8}")
        for g, w in zip(games, wavs):
            out = os.path.join(tmp, "out.wav")
            copy = os.path.join(tmp, "copy.wav")

            def write():   # each to a new file: no old one to truncate
                if os.path.exists(out):
                    os.remove(out)
                return timed([tool, "convert", g, out])

            def convert():
                if os.path.exists(out):
                    os.remove(out)
                return timed([zandrift, "--convert", g, "-o", out])

            def cat():
                if os.path.exists(copy):
                    os.remove(copy)
                with open(copy, "wb") as o:
                    return timed(["cat", w], out=o)
            t, z, c = medians(args.runs, write, convert, cat)
            print(f"{os.path.basename(w):<24} {os.path.getsize(w) / 1e6:6.1f} {t * 1000:7.1f}ms "
                  f"{z * 1000:7.1f}ms {c * 1000:7.1f}ms {z / c:6.2f} "
                  f"{peak_kb([zandrift, '--convert', g, '-o', out]):8}")


if __name__ == "__main__":
    main()
