#!/usr/bin/env python3
"""Runs ZANDRIFT.COM under DOSBox on the example games and a set of
fixtures, plain, verbose, as JSON, as a map and with -o, and checks each
output and exit status
against zandrift-dos16 given the same arguments.  DOSBox's shell cannot
redirect standard error, so the messages themselves are left to the
zandrift-dos16 tests.

usage: dosbox.py --com ZANDRIFT.COM --dos16 zandrift-dos16
                 [--fixtures-from zandrift_tests] [--keep DIR]

A ZANDRIFT.COM built with -DZANDRIFT_STACK_REPORT=ON measures its stack:
the deepest is printed.

Exits 0 when every case agrees, 1 otherwise.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SHARED = os.path.join(os.path.dirname(SOURCE), "shared")

CONF = """[sdl]
fullscreen=false
output=surface
[dosbox]
memsize=16
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "{work}"
c:
call RUN.BAT
exit
"""


def fixtures(test_binary, folder):
    """The images the robustness and section tests list, as seeds."""
    with tempfile.TemporaryDirectory() as seeds:
        env = dict(os.environ, ZANDRIFT_SEED_DIR=seeds)
        subprocess.run([test_binary, "--gtest_filter=*Damaged*:Cond*:Vocab*:Objects*:Conn*:Texts*:Analyse*:Examples*:"
                        "Program.*:Variables.*:Check.*:Scan.*:Json.*:Dot.*"],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        names = []
        for i, name in enumerate(sorted(os.listdir(seeds))):
            if os.path.getsize(os.path.join(seeds, name)) > 49143:
                continue
            dos = f"F{i:03d}.P"
            shutil.copy(os.path.join(seeds, name), os.path.join(folder, dos))
            names.append(dos)
        return names


def cases(games, fixture_names):
    c = []
    for g in games:
        c.append(([g], []))
        c.append((["-v", g], []))
        c.append((["-V", "-SO", "-sc", g], []))
        c.append((["-o", "OUT.LST", "-v", g], ["OUT.LST"]))
        c.append((["-oONE.LST", g, "-o", "TWO.LST"], ["ONE.LST", "TWO.LST"]))
        c.append((["--json", g], []))
        c.append((["--dot", g], []))
        c.append((["--json", "-sv", "-o", "OUT.JSN", g], ["OUT.JSN"]))
        c.append((["--basic", g], []))
        c.append((["--vars", g], []))
        c.append((["--check", g], []))
    c += [
        ([], []), (["-h"], []), (["-x", "DEMO.P"], []), (["-o"], []),
        (["DEMO.P", "TOWER.P"], []), (["NOSUCH.P"], []),
        (["-o", "OUT.LST", "NOSUCH.P"], ["OUT.LST"]),
        (["-o", "DEMO.P", "DEMO.P"], ["DEMO.P"]),
        (["-o", ".\\TOWER.P", "TOWER.P"], ["TOWER.P"]),
        (["-sc", "-sl", "-sm", "-sn", "-so", "-ss", "-sv", "-sw", "DEMO.P"], []),
        # A run that reads nothing makes no file; after --scan every
        # argument is a file; no program is no program.
        (["-o", "OUT.LST"], ["OUT.LST"]), (["-o", "OUT.LST", "-h"], ["OUT.LST"]),
        (["--json", "-o", "OUT.JSN"], ["OUT.JSN"]),
        (["--scan", "-O", "DEMO.P"], ["DEMO.P", "-O"]),
        (["--basic", "EMPTY.P"], []), (["--vars", "EMPTY.P"], []),
    ]
    # Tapes: the .P81 reader in every mode, several programs on one tape, a
    # program the structure's witness finds odd, a refusal; and the forms
    # and modes the DOS program leaves out, refused.
    for mode in ([], ["-v"], ["--json"], ["--dot"], ["--basic"], ["--vars"],
                 ["--check"]):
        c.append((mode + ["FOREST.P81"], []))
    c += [
        (["TWO.P81"], []), (["--program", "2", "TWO.P81"], []),
        (["--program", "attic", "-v", "TWO.P81"], []), (["--program=ISLAND", "TWO.P81"], []),
        (["--program", "3", "TWO.P81"], []), (["--program", "NONE", "TWO.P81"], []),
        (["--program", "all", "TWO.P81"], []), (["--program", "0", "TWO.P81"], []),
        (["ODD.P81"], []), (["--vars", "ODD.P81"], []),
        (["-o", "OUT.LST", "CUT.P81"], ["OUT.LST"]), (["CUT.P81"], []),
        (["--scan", "TWO.P81", "FOREST.P81", "ODD.P81", "CUT.P81", "DEMO.P"], []),
        (["--program", "2", "--scan", "TWO.P81", "FOREST.P81"], []),
        (["FOREST.TZX"], []), (["FOREST.WAV"], []),
        (["--scan", "FOREST.TZX", "FOREST.WAV", "TWO.P81"], []),
        # A folder is not walked: DOS refuses to open it (the flavour reads
        # it, and Linux says what it is).
        (["--scan", "GAMES", "DEMO.P"], [], "folder"),
        (["--convert", "FOREST.P81", "-o", "NEW.P"], ["NEW.P"]),
        (["--rate", "22050", "--name", "X", "DEMO.P"], []),
    ]
    for f in fixture_names:
        for mode in ([], ["-v"], ["--json"], ["--dot"], ["--basic"], ["--vars"],
                     ["--check"]):
            c.append((mode + [f], []))
    # A scan of every fixture at once, its wildcard expanded by DOS: the
    # same lines as the flavour gives for the names in order.
    if fixture_names:
        c.append((["--scan", "F*.P", "TOWER.P"], [], "scan"))
    return c


def zx_name(text):
    """A name as a ZX81 sends it: letters and digits as its codes, the last
    with bit 7 set."""
    codes = [38 + ord(ch) - ord("A") if ch.isalpha() else 28 + int(ch) for ch in text]
    codes[-1] |= 0x80
    return bytes(codes)


def tapes(folder):
    """.P81 tapes of the shared games, and a TZX and a WAV, which the DOS
    program does not read."""
    shared = os.path.join(SHARED, "zx81-tapes")
    game = {n: open(os.path.join(shared, n.lower() + ".p"), "rb").read()
            for n in ("FOREST", "ISLAND", "ATTIC")}
    odd = bytearray(game["ATTIC"])
    odd[-1] = 0   # the end marker before E_LINE is no longer 128
    for name, data in (("FOREST.P81", zx_name("FOREST") + game["FOREST"]),
                       ("TWO.P81", zx_name("ISLAND") + game["ISLAND"]
                        + zx_name("ATTIC") + game["ATTIC"]),
                       ("ODD.P81", zx_name("ODD") + bytes(odd)),
                       ("CUT.P81", zx_name("CUT") + game["FOREST"][:1000])):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    shutil.copy(os.path.join(shared, "forest.tzx"), os.path.join(folder, "FOREST.TZX"))
    shutil.copy(os.path.join(shared, "forest-clean.wav"), os.path.join(folder, "FOREST.WAV"))


def setup(folder, args, fixture_dir):
    """The example games, the tapes, and the fixtures the arguments name."""
    for game in ("demo", "tower"):
        shutil.copy(os.path.join(SOURCE, "examples", game + ".p"),
                    os.path.join(folder, game.upper() + ".P"))
    if any(a.endswith((".P81", ".TZX", ".WAV")) for a in args):
        tapes(folder)
    open(os.path.join(folder, "EMPTY.P"), "wb").close()
    shutil.copy(os.path.join(SOURCE, "examples", "tower.p"), os.path.join(folder, "-O"))
    if "GAMES" in args:
        os.makedirs(os.path.join(folder, "GAMES"), exist_ok=True)
        shutil.copy(os.path.join(SOURCE, "examples", "demo.p"), os.path.join(folder, "GAMES", "IN.P"))
    for a in args:
        for name in fixture_matches(a, fixture_dir):
            shutil.copy(os.path.join(fixture_dir, name), folder)


def fixture_matches(arg, fixture_dir):
    """The fixtures an argument names: itself, or all for F*.P."""
    if arg == "F*.P":
        return sorted(n for n in os.listdir(fixture_dir) if n.startswith("F"))
    return [arg] if os.path.exists(os.path.join(fixture_dir, arg)) else []


def reference(dos16, args, keep, fixture_dir):
    with tempfile.TemporaryDirectory() as ref:
        setup(ref, args, fixture_dir)
        if any("*" in a for a in args):
            return scan_reference(dos16, args, ref, fixture_dir)
        r = subprocess.run([dos16] + [a.replace("\\", "/") for a in args], cwd=ref,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60)
        files = {}
        for f in keep:
            p = os.path.join(ref, f.replace(".\\", ""))
            files[f] = open(p, "rb").read() if os.path.exists(p) else None
        return r.returncode, r.stdout, files


def scan_reference(dos16, args, ref, fixture_dir):
    """A scan whose wildcard DOS expands: the flavour has no DOS to expand
    it, and takes 28 arguments at most, so it scans the names in groups."""
    names = []
    for a in args[1:]:
        names += fixture_matches(a, fixture_dir) if "*" in a else [a]
    out, status = b"", 0
    for start in range(0, len(names), 20):
        r = subprocess.run([dos16, "--scan"] + names[start:start + 20], cwd=ref,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60)
        lines = r.stdout.split(b"\r\n")
        out += (b"" if start else lines[0] + b"\r\n") + b"\r\n".join(lines[1:])
        status |= r.returncode
    return status, out, {}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--com", required=True)
    ap.add_argument("--dos16", required=True)
    ap.add_argument("--fixtures-from")
    ap.add_argument("--keep")
    opts = ap.parse_args()
    opts.com = os.path.abspath(opts.com)
    opts.dos16 = os.path.abspath(opts.dos16)
    if opts.fixtures_from:
        opts.fixtures_from = os.path.abspath(opts.fixtures_from)

    work = opts.keep or tempfile.mkdtemp(prefix="zandrift-dosbox-")
    os.makedirs(work, exist_ok=True)
    fixture_dir = tempfile.mkdtemp(prefix="zandrift-fixtures-")
    names = fixtures(opts.fixtures_from, fixture_dir) if opts.fixtures_from else []
    all_cases = cases(["DEMO.P", "TOWER.P"], names)

    # One DOSBox session runs every case, each in a folder of its own so that
    # -o files and inputs start fresh.
    batch = []
    for i, (args, keep, *_) in enumerate(all_cases):
        d = os.path.join(work, f"C{i:03d}")
        os.makedirs(d, exist_ok=True)
        setup(d, args, fixture_dir)
        batch += [f"cd \\C{i:03d}",
                  f"\\ZANDRIFT.COM {' '.join(args)} > OUT.TXT",
                  "IF ERRORLEVEL 1 ECHO 1 > ST1.TXT",
                  "IF NOT ERRORLEVEL 1 ECHO 0 > ST0.TXT"]
    # Too little memory for the image: LOADFIX holds all but about 70 KB.
    mem = os.path.join(work, "MEM")
    os.makedirs(mem, exist_ok=True)
    setup(mem, [], fixture_dir)
    batch += ["cd \\MEM", "LOADFIX -560", "\\ZANDRIFT.COM DEMO.P > OUT.TXT",
              "IF ERRORLEVEL 1 ECHO 1 > ST1.TXT",
              "IF NOT ERRORLEVEL 1 ECHO 0 > ST0.TXT", "LOADFIX -f", "cd \\"]
    shutil.copy(opts.com, os.path.join(work, "ZANDRIFT.COM"))
    with open(os.path.join(work, "RUN.BAT"), "w", newline="\r\n") as f:
        f.write("\n".join(batch) + "\n")
    conf = os.path.join(work, "dosbox.conf")
    with open(conf, "w") as f:
        f.write(CONF.format(work=work))
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    with open(os.path.join(work, "dosbox.log"), "wb") as log:
        subprocess.run(["dosbox", "-conf", conf], env=env, stdin=subprocess.DEVNULL,
                       stdout=log, stderr=subprocess.STDOUT, timeout=600)

    failed = passed = 0
    for i, (args, keep, *kind) in enumerate(all_cases):
        d = os.path.join(work, f"C{i:03d}")
        problems = []
        status = exit_status(d)
        out = open(os.path.join(d, "OUT.TXT"), "rb").read() if os.path.exists(os.path.join(d, "OUT.TXT")) else None
        want_status, want_out, want_files = reference(opts.dos16, args, keep, fixture_dir)
        if status != want_status:
            problems.append(f"status {status}, zandrift-dos16 gives {want_status}")
        if kind == ["folder"] and want_out is not None:   # DOS's word for a folder's refusal
            want_out = want_out.replace(b": Is a directory\t", b": Access denied\t")
        elif kind and out is not None:   # a scan: DOS finds files in its own order
            out = sorted_lines(out)
            want_out = sorted_lines(want_out)
        if out != want_out:
            problems.append("the output differs")
        for f in keep:
            p = os.path.join(d, f.replace(".\\", ""))
            got = open(p, "rb").read() if os.path.exists(p) else None
            if got != want_files[f]:
                problems.append(f"file {f} differs")
        report(" ".join(args) or "(no arguments)", problems)
        failed += bool(problems)
        passed += not problems

    problems = []
    status = exit_status(mem)
    if status != 1:
        problems.append(f"status {status} with too little memory, expected 1")
    if open(os.path.join(mem, "OUT.TXT"), "rb").read():
        problems.append("a listing with too little memory")
    report("too little memory for the image", problems)
    failed += bool(problems)
    passed += not problems

    deepest = deepest_stack(work, all_cases)
    if deepest:
        print(f"deepest stack: {deepest[0]} bytes, in {deepest[1]}")
    print(f"{passed} passed, {failed} failed")
    if not opts.keep:
        shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(fixture_dir, ignore_errors=True)
    return 1 if failed else 0


def deepest_stack(work, all_cases):
    """What a ZANDRIFT.COM built with ZANDRIFT_STACK_REPORT measured: the
    most stack any case used, and that case's arguments."""
    deepest = None
    for i, (args, *_) in enumerate(all_cases):
        p = os.path.join(work, f"C{i:03d}", "STACK.TXT")
        if os.path.exists(p):
            used = int(open(p).read().split()[0])
            if not deepest or used > deepest[0]:
                deepest = (used, " ".join(args) or "(no arguments)")
    return deepest


def sorted_lines(text):
    lines = text.split(b"\r\n")
    return lines[:1] + sorted(lines[1:])


def exit_status(folder):
    """What the batch file's ERRORLEVEL tests wrote.  DOSBox's shell opens a
    redirection before it looks at the IF, so each outcome has a file of
    its own, and only the true one holds text."""
    for status, name in ((1, "ST1.TXT"), (0, "ST0.TXT")):
        p = os.path.join(folder, name)
        if os.path.exists(p) and open(p, "rb").read().strip():
            return status
    return None


def report(name, problems):
    print(("ok     " if not problems else "FAILED ") + name)
    for p in problems:
        print("       " + p)


if __name__ == "__main__":
    sys.exit(main())
