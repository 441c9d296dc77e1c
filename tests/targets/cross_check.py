#!/usr/bin/env python3
"""Runs one table of command lines through the host zandrift (the reference)
and through another build of the same sources (the target: the Windows
program under Wine, the DOS flavour), and checks that the target behaves the
same: the same exit status, the same listing and messages byte for byte but
for its line ends, the same files left behind.  The example games' listings
are checked against their golden files too.

usage: cross_check.py --reference ZANDRIFT --examples DIR [--crlf]
                      [--wildcards] [--apply] [--tapes] -- TARGET_COMMAND...

--wildcards: the target expands wildcards itself (the Windows program);
--apply: it has --apply, which is checked too, also on a full disk;
--tapes: it reads TZX files and recordings and has --convert;
--no-rem-titles: its scan takes no title from a REM (the DOS program's),
so the reference's titles of programs without a name on their tape are
left out of what it must write.

Exits 0 when every case agrees, 1 otherwise.
"""
import argparse
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Each case: a name, the arguments, the files it leaves that are compared.
CASES = [
    ("no arguments", [], []),
    ("-h", ["-h"], []),
    ("-?", ["-?"], []),
    ("-HELP after a file", ["demo.p", "-HELP"], []),
    ("unknown option", ["-x", "demo.p"], []),
    ("lone hyphen", ["-"], []),
    ("-s alone", ["-s"], []),
    ("-s with a letter outside the table", ["-sq", "demo.p"], []),
    ("-o without a name", ["demo.p", "-o"], []),
    ("two file names", ["demo.p", "tower.p"], []),
    ("input that will not open", ["nosuch.p"], []),
    ("-o before an input that will not open", ["-o", "out.lst", "nosuch.p"], ["out.lst"]),
    ("listing", ["demo.p"], []),
    ("verbose listing", ["-v", "demo.p"], []),
    ("packed vocabulary, verbose", ["tower.p", "-V"], []),
    ("skip options", ["-sc", "-SO", "-sconn", "-v", "demo.p"], []),
    ("all sections skipped", ["-sc", "-sl", "-sm", "-sn", "-so", "-ss", "-sv", "-sw", "demo.p"], []),
    ("-o file", ["-o", "out.lst", "-v", "demo.p"], ["out.lst"]),
    ("-o attached, two -o", ["-oone.lst", "demo.p", "-O", "two.lst"], ["one.lst", "two.lst"]),
    ("-o named -v", ["demo.p", "-o", "-v"], ["-v"]),
    ("-output", ["-output", "demo.p"], ["utput"]),
    ("-o is the input", ["-o", "demo.p", "demo.p"], ["demo.p"]),
    ("-o is the input, spelled differently", ["-o", "./tower.p", "tower.p"], ["tower.p"]),
    ("a game without line 4310", ["broken.p"], []),
    ("a game without line 4310, -o", ["-o", "out.lst", "broken.p"], ["out.lst"]),
    ("refused: no -o file made", ["-o", "out.lst", "demo.p", "tower.p"], ["out.lst"]),
    ("refused: -o names an input yet to be made", ["-o", "new.p", "new.p"], ["new.p"]),
    ("JSON export", ["--json", "tower.p"], []),
    ("JSON export to -o, skips", ["--json", "-sc", "-sv", "-o", "out.json", "demo.p"], ["out.json"]),
    ("JSON export of a failure", ["--json", "broken.p"], []),
    ("map", ["--dot", "demo.p"], []),
    ("map of a failure", ["-o", "out.dot", "--dot", "broken.p"], ["out.dot"]),
    ("unknown long option", ["--jsn", "demo.p"], []),
    ("two modes", ["--json", "--dot", "demo.p"], []),
    ("the program", ["--basic", "demo.p"], []),
    ("the program of a damaged file", ["--basic", "broken.p"], []),
    ("the variables", ["--vars", "tower.p"], []),
    ("a scan", ["--scan", "demo.p", "broken.p", "nosuch.p", "tower.p"], []),
    ("a scan to -o", ["-o", "scan.txt", "--scan", "tower.p", "demo.p"], ["scan.txt"]),
    ("a check", ["--check", "demo.p"], []),
    ("a check of no game", ["--check", "broken.p"], []),
    ("a folder as the input", ["games"], []),
    ("a folder as the -o file", ["-o", "games", "demo.p"], []),
    ("the usage text makes no -o file", ["-o", "out.lst"], ["out.lst"]),
    ("-h makes no -o file", ["-o", "keep.dat", "-h"], ["keep.dat"]),
    ("a mode without its file", ["--json", "-o", "keep.dat"], ["keep.dat"]),
    ("--apply without its game", ["--apply", "demo.json", "-o", "tower.p"], ["tower.p"]),
    ("after --scan every argument is a file", ["--scan", "-o", "demo.p", "-ox.p"], ["demo.p"]),
    ("--basic of an empty file", ["--basic", "empty.p"], []),
    # .P81 tapes, which every build reads: the program --program names, a
    # scan, and one cut short, which makes no file.
    ("a .P81", ["-v", "forest.p81"], []),
    ("a .P81's program", ["--basic", "forest.p81"], []),
    ("a .P81's second program", ["--program", "2", "two.p81"], []),
    ("a .P81's program by name", ["--json", "--program=Attic", "two.p81"], []),
    ("a .P81's program that is not there", ["--program", "3", "two.p81"], []),
    ("a scan of .P81 tapes", ["--scan", "two.p81", "forest.p81", "cut.p81", "demo.p"], []),
    ("a .P81 cut short", ["-o", "out.lst", "cut.p81"], ["out.lst"]),
]

# The other tapes, which the DOS program does not read, and --convert,
# which it has not: each form in every mode, the program --program names, a
# scan of them, each form written, and a refused recording, which makes no
# file.
TAPE_CASES = [
    ("a recording", ["forest.wav"], []),
    ("a recording, verbose, to -o", ["-v", "-o", "out.lst", "forest.wav"], ["out.lst"]),
    ("a TZX", ["forest.tzx"], []),
    ("a recording as JSON", ["--json", "forest.wav"], []),
    ("a TZX's map", ["--dot", "forest.tzx"], []),
    ("a recording's variables", ["--vars", "forest.wav"], []),
    ("a check of a tape", ["--check", "forest.tzx"], []),
    ("the second program", ["--program", "2", "two.wav"], []),
    ("a program by name", ["--program=attic", "-v", "two.wav"], []),
    ("a program that is not there", ["--program", "3", "two.wav"], []),
    ("a scan of tapes", ["--scan", "two.wav", "forest.tzx", "forest.p81", "bad.wav"], []),
    ("a refused recording", ["-o", "out.lst", "bad.wav"], ["out.lst"]),
    ("--program all for a listing", ["--program", "all", "two.wav"], []),
    ("--convert to .p", ["--convert", "forest.wav", "-o", "new.p"], ["new.p"]),
    ("--convert a cassette", ["--convert", "mine.wav", "-o", "new.p"], ["new.p"]),
    ("--convert the second program", ["--convert", "--program", "2", "two.wav", "-o", "new.p"],
     ["new.p"]),
    ("--convert to .p81", ["--convert", "forest.tzx", "-o", "new.p81"], ["new.p81"]),
    ("--convert to .tzx", ["--convert", "demo.p", "-o", "new.tzx"], ["new.tzx"]),
    ("--convert to .wav", ["--convert", "--rate", "22050", "forest.p81", "-o", "new.wav"],
     ["new.wav"]),
    ("--convert every program", ["--convert", "--program", "all", "two.wav", "-o", "both.wav"],
     ["both.wav"]),
    ("--convert a refused recording", ["--convert", "bad.wav", "-o", "new.p"], ["new.p"]),
    ("--convert to no form", ["--convert", "demo.p", "-o", "new.txt"], ["new.txt"]),
]

# --apply, which the DOS program has not: the new game is compared byte
# for byte.
APPLY_CASES = [
    ("--apply", ["--apply", "demo.json", "demo.p", "-o", "new.p"], ["new.p"]),
    ("--apply over a game", ["--apply", "demo.json", "demo.p", "-o", "tower.p"], ["tower.p"]),
    ("--apply refused", ["--apply", "tower.json", "demo.p", "-o", "tower.p"], ["tower.p"]),
    ("--apply to a tape", ["--apply", "demo.json", "demo.p", "--name", "BEACON", "-o", "new.wav"],
     ["new.wav"]),
]

USAGE_LINE = re.compile(rb"Syntax: (.*) \{options\} filename\r?\n")


def crlf(data):
    return data.replace(b"\n", b"\r\n")


SHARED_TAPES = os.path.join(os.path.dirname(SOURCE), "shared", "zx81-tapes")


def zx_name(text):
    """A name of capitals as the ZX81 sends it: the last with bit 7 set."""
    codes = [38 + ord(c) - ord("A") for c in text]
    return bytes(codes[:-1] + [codes[-1] | 0x80])


def tapes(folder):
    """The shared recordings and TZX, a .P81, and a recording with a silence
    inside the program, which is refused."""
    for name, to in (("forest-clean.wav", "forest.wav"), ("forest.tzx", "forest.tzx"),
                     ("island-then-attic.wav", "two.wav"), ("mine-cassette.wav", "mine.wav")):
        shutil.copy(os.path.join(SHARED_TAPES, name), os.path.join(folder, to))
    forest = open(os.path.join(SHARED_TAPES, "forest.p"), "rb").read()
    with open(os.path.join(folder, "forest.p81"), "wb") as f:
        f.write(zx_name("FOREST") + forest)
    with open(os.path.join(folder, "cut.p81"), "wb") as f:
        f.write(zx_name("CUT") + forest[:1000])
    with open(os.path.join(folder, "two.p81"), "wb") as f:
        for game in ("island", "attic"):
            f.write(zx_name(game.upper())
                    + open(os.path.join(SHARED_TAPES, game + ".p"), "rb").read())
    wav = bytearray(open(os.path.join(SHARED_TAPES, "forest-clean.wav"), "rb").read())
    middle = len(wav) // 2
    wav[middle:middle + 2000] = bytes([128]) * 2000   # 8-bit silence, 90 ms
    with open(os.path.join(folder, "bad.wav"), "wb") as f:
        f.write(wav)


def setup(folder, examples):
    for name in ("demo.p", "tower.p", "demo.json", "tower.json"):
        shutil.copy(os.path.join(examples, name), folder)
    tapes(folder)
    with open(os.path.join(folder, "broken.p"), "wb") as f:
        f.write(bytes(200))   # no BASIC line 4310
    open(os.path.join(folder, "empty.p"), "wb").close()
    for name in ("notes.txt", "keep.dat"):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(b"the user's notes\n")
    os.mkdir(os.path.join(folder, "games"))


def full_disk():
    """In the child: no file may grow past 1000 bytes, as on a full disk;
    a write past that fails instead of ending the process."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (1000, 1000))


def run(command, args, folder, argv0=None, limited=False):
    cmd = command + args
    kwargs = {"preexec_fn": full_disk} if limited else {}
    if argv0 is not None:   # the reference under the name the target shows
        kwargs["executable"] = command[0]
        cmd = [argv0] + cmd[1:]
    r = subprocess.run(cmd, cwd=folder, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                       timeout=120, **kwargs)
    return r


def files(folder, names):
    out = {}
    for n in names:
        p = os.path.join(folder, n)
        out[n] = open(p, "rb").read() if os.path.exists(p) else None
    return out


def expected_text(data, line_ends):
    return crlf(data) if line_ends else data


NAME_COLUMN, TITLE_COLUMN = 12, 13   # a scan's columns, from 0


def without_rem_titles(data):
    """A scan's lines with the titles that a REM gave left empty."""
    lines = data.split(b"\n")
    if not lines or not lines[0].startswith(b"file\tbytes\t"):
        return data
    for i in range(1, len(lines)):
        cols = lines[i].split(b"\t")
        if len(cols) > TITLE_COLUMN and not cols[NAME_COLUMN]:
            cols[TITLE_COLUMN] = b""
            lines[i] = b"\t".join(cols)
    return b"\n".join(lines)


def check_case(ref, target, name, args, keep, examples, opts):
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        setup(a, examples)
        setup(b, examples)
        got = run(target, args, b)
        argv0 = None
        m = USAGE_LINE.match(got.stderr)
        if m:
            argv0 = m.group(1).decode("latin-1")
        want = run(ref, args, a, argv0=argv0 if argv0 else "")
        if opts.no_rem_titles and "--scan" in args:
            want.stdout = without_rem_titles(want.stdout)
            for n in keep:
                p = os.path.join(a, n)
                if os.path.exists(p):
                    data = open(p, "rb").read()
                    open(p, "wb").write(without_rem_titles(data))
        problems = []
        if got.returncode != want.returncode:
            problems.append(f"status {got.returncode}, expected {want.returncode}")
        if got.stdout != expected_text(want.stdout, opts.crlf):
            problems.append("standard output differs")
        want_err = expected_text(want.stderr, opts.crlf)
        if got.stderr != want_err:
            problems.append(f"standard error {got.stderr[:200]!r}, expected {want_err[:200]!r}")
        got_files, want_files = files(b, keep), files(a, keep)
        for n in keep:
            w = want_files[n]
            # The listing files are text: CR LF in the target; the games are
            # input, unchanged.
            if w is not None and n.endswith((".lst", ".json", ".dot", ".txt")) or n in ("-v", "utput"):
                w = expected_text(w, opts.crlf) if w is not None else None
            if got_files[n] != w:
                problems.append(f"file {n} differs")
        return problems


def check_golden(target, examples, opts):
    problems = []
    for game in ("demo", "tower"):
        for flag, name in (([], ".lst"), (["-v"], "-v.lst"), (["--json"], ".json"),
                           (["--dot"], ".dot")):
            with tempfile.TemporaryDirectory() as b:
                setup(b, examples)
                got = run(target, flag + [game + ".p"], b)
                golden = open(os.path.join(examples, game + name), "rb").read()
                if got.returncode != 0 or got.stdout != expected_text(golden, opts.crlf):
                    problems.append(f"{game}{name} differs")
    return problems


def check_wildcards(ref, target, examples, opts):
    """The target expands wildcards in the names of its inputs: two matches
    are two names; never in -o's value.  Every name the user can type
    opens."""
    problems = []
    golden = expected_text(open(os.path.join(examples, "demo-v.lst"), "rb").read(), opts.crlf)
    with tempfile.TemporaryDirectory() as b:
        setup(b, examples)
        got = run(target, ["*.p"], b)
        if got.returncode != 1 or not USAGE_LINE.match(got.stderr):
            problems.append(f"*.p: status {got.returncode}, {got.stderr[:80]!r}")
        got = run(target, ["-v", "d*.p"], b)
        if got.returncode != 0 or got.stdout != golden:
            problems.append("d*.p does not list demo.p")
        got = run(target, ["demo.p", "-o", "*.txt"], b)
        if got.returncode != 1 or open(os.path.join(b, "notes.txt"), "rb").read() != b"the user's notes\n":
            problems.append(f"-o *.txt: status {got.returncode}, notes.txt overwritten")
        got = run(target, ["-o", "list.tsv", "--scan", "*mo.p", "t*.p"], b)
        rows = sorted(open(os.path.join(b, "list.tsv"), "rb").read().split(b"\r\n")[1:-1])
        if got.returncode != 0 or [r.split(b"\t")[0] for r in rows] != [b"demo.p", b"tower.p"]:
            problems.append(f"--scan *mo.p t*.p: status {got.returncode}, rows {rows!r}")
        unicode = "\u00c4dventure_\u0436\u0443\u043a.p"
        shutil.copy(os.path.join(b, "demo.p"), os.path.join(b, unicode))
        got = run(target, ["-v", unicode, "-o", "\u00dcbersicht.lst"], b)
        listed = os.path.join(b, "\u00dcbersicht.lst")
        if got.returncode != 0 or not os.path.exists(listed) or open(listed, "rb").read() != golden:
            problems.append(f"{unicode}: status {got.returncode}, {got.stderr[:80]!r}")
    return problems


def check_walk(ref, target, examples, opts):
    """--scan of a folder: its names in byte order, wide ones too, its
    folders walked in their places, as the reference walks them (the
    target's separator, a backslash, read as a slash)."""
    problems = []
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        for folder in (a, b):
            setup(folder, examples)
            tree = os.path.join(folder, "tree")
            os.makedirs(os.path.join(tree, "sub", "deeper"))
            for name, source in (("b.p", "demo.p"), ("Z.txt", "demo.json"),
                                 ("sub/deeper/c.p", "tower.p"), ("sub-1.p", "tower.p"),
                                 ("\u00e9t\u00e9.p", "demo.p"), ("a.game", "tower.p")):
                shutil.copy(os.path.join(examples, source), os.path.join(tree, name))
        got = run(target, ["--scan", "tree", "demo.p"], b)
        want = run(ref, ["--scan", "tree", "demo.p"], a)
        if got.returncode != want.returncode:
            problems.append(f"status {got.returncode}, expected {want.returncode}")
        if got.stdout.replace(b"\\", b"/") != expected_text(want.stdout, opts.crlf):
            problems.append(f"--scan tree: {got.stdout[:600]!r}, expected {want.stdout[:600]!r}")
    return problems


def check_full_disk(target, examples, opts):
    """On a disk that fills, --apply leaves no file and an existing game as
    it was, and every output says so with status 1."""
    problems = []
    with tempfile.TemporaryDirectory() as b:
        setup(b, examples)
        tower = open(os.path.join(b, "tower.p"), "rb").read()
        for args in (["--apply", "demo.json", "demo.p", "-o", "new.p"],
                     ["--apply", "demo.json", "demo.p", "-o", "tower.p"],
                     ["-v", "demo.p", "-o", "out.lst"],
                     ["--json", "demo.p", "-o", "out.json"]):
            got = run(target, args, b, limited=True)
            left = sorted(n for n in os.listdir(b) if n.startswith(".") or n == "new.p")
            if got.returncode != 1 or not got.stderr.startswith(args[-1].encode() + b": "):
                problems.append(f"{' '.join(args)}: status {got.returncode}, {got.stderr[:80]!r}")
            if left or open(os.path.join(b, "tower.p"), "rb").read() != tower:
                problems.append(f"{' '.join(args)}: left {left}, tower.p changed")
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--reference", required=True)
    ap.add_argument("--examples", default=os.path.join(SOURCE, "examples"))
    ap.add_argument("--crlf", action="store_true")
    ap.add_argument("--wildcards", action="store_true")
    ap.add_argument("--apply", action="store_true", help="the target has --apply")
    ap.add_argument("--tapes", action="store_true",
                    help="the target reads TZX files and recordings, and converts")
    ap.add_argument("--no-rem-titles", action="store_true",
                    help="the target's scan takes no title from a REM")
    ap.add_argument("target", nargs="+")
    opts = ap.parse_args()
    ref = [os.path.abspath(opts.reference)]
    target = [os.path.abspath(t) if os.path.exists(t) else t for t in opts.target]
    failed = passed = 0
    for name, args, keep in (CASES + (TAPE_CASES if opts.tapes else [])
                             + (APPLY_CASES if opts.apply else [])):
        problems = check_case(ref, target, name, args, keep, opts.examples, opts)
        report(name, problems)
        failed += bool(problems)
        passed += not problems
    for name, check in (("golden listings", lambda: check_golden(target, opts.examples, opts)),
                        ("wildcards", lambda: check_wildcards(ref, target, opts.examples, opts)),
                        ("a folder walked", lambda: check_walk(ref, target, opts.examples, opts)),
                        ("full disk", lambda: check_full_disk(target, opts.examples, opts))):
        if name in ("wildcards", "a folder walked") and not opts.wildcards:
            continue   # the DOS program walks no folder
        if name == "full disk" and not opts.apply:
            continue
        problems = check()
        report(name, problems)
        failed += bool(problems)
        passed += not problems
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


def report(name, problems):
    print(("ok     " if not problems else "FAILED ") + name)
    for p in problems:
        print("       " + p)


if __name__ == "__main__":
    sys.exit(main())
