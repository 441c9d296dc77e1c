#!/usr/bin/env python3
"""Scans the folder of real ZX81 files as one argument and checks each line
against what the files are, worked out here on their own: the lines in the
byte order of the names, one for each file; each CRC as zlib computes it
of the program's bytes up to E_LINE (or of all there are); each kind (every
real program is a `program`, none being a game of this system; the empty
file and the README are no ZX81 files); the sizes; the notes of the bytes
past E_LINE.

usage: check_real.py ZANDRIFT FOLDER
Exits 0 when every line agrees, 1 otherwise.
"""
import os
import subprocess
import sys
import zlib

VERSN = 16393
E_LINE_AT = 11        # E_LINE's place among the system variables
THROUGH_E_LINE = 13   # the bytes up to E_LINE's high byte


def expected_crc(data):
    need = data[E_LINE_AT] | data[E_LINE_AT + 1] << 8 if len(data) >= THROUGH_E_LINE else 0
    need -= VERSN
    if len(data) >= THROUGH_E_LINE and THROUGH_E_LINE <= need < len(data):
        data = data[:need]
    return f"{zlib.crc32(data):08x}"


def main():
    zandrift, folder = sys.argv[1], sys.argv[2]
    r = subprocess.run([zandrift, "--scan", folder], capture_output=True, timeout=120)
    lines = r.stdout.decode("utf-8").split("\n")
    head = lines[0].split("\t")
    rows = [dict(zip(head, line.split("\t"))) for line in lines[1:] if line]
    names = sorted(os.listdir(folder), key=os.fsencode)
    problems = []
    if r.returncode != 0 or r.stderr:
        problems.append(f"status {r.returncode}, {r.stderr[:200]!r}")
    if [row["file"] for row in rows] != [os.path.join(folder, n) for n in names]:
        problems.append("the lines are not the files in the byte order of their names")
    for row in rows:
        name = os.path.basename(row["file"])
        data = open(row["file"], "rb").read()
        kind = "program" if name.endswith(".p") and data else "not a ZX81 file"
        want = {"bytes": str(len(data)), "crc32": expected_crc(data), "kind": kind}
        if kind == "program":
            need = (data[E_LINE_AT] | data[E_LINE_AT + 1] << 8) - VERSN
            past = len(data) - need
            want["note"] = "" if past == 0 else f"ends {past} byte{'s' if past > 1 else ''} past E_LINE"
        for column, value in want.items():
            if row.get(column) != value:
                problems.append(f"{name}: {column} {row.get(column)!r}, expected {value!r}")
    for p in problems:
        print(p)
    print(f"{len(rows)} lines, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
