#!/usr/bin/env python3
"""Checks what installing zandrift puts where, and its three packages.

usage: check_packages.py install BUILD_DIR
       check_packages.py deb BUILD_DIR [static|shared]
       check_packages.py zip BUILD_DIR (win32|dos)

install: `cmake --install` into a fresh folder gives the program, the manual
page, the completion and the documents in their places, and the installed
program lists the installed example.
deb: CPack's Debian package has the package's fields (section utils, no
dependencies for the static program, the C library among those of a shared
one, such as the sanitizers' build; Graphviz and the completion suggested;
no homepage) and the same files, the copyright file in Debian's format.
zip: the Windows or DOS build's .zip holds the program as built, the licence
and its texts with CR LF (8.3 names for DOS); the Windows one the schema and
the manual page as text too.
Exits 0 when all is as it should be, 1 otherwise, 77 when a tool is missing
(1 under ZANDRIFT_CI).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

EXAMPLES = ["demo.p", "tower.p", "demo.lst", "demo-v.lst", "demo.json", "demo.dot",
            "demo-basic.txt", "demo-vars.txt", "tower.lst", "tower-v.lst", "tower.json",
            "tower.dot", "tower-basic.txt", "tower-vars.txt"]
INSTALLED = ["bin/zandrift", "share/man/man1/zandrift.1",
             "share/bash-completion/completions/zandrift",
             "share/doc/zandrift/README.md", "share/doc/zandrift/zandrift.schema.json",
             "share/doc/zandrift/copyright", "share/doc/zandrift/docs/demo-map.svg"] + \
            ["share/doc/zandrift/examples/" + e for e in EXAMPLES]

faults = []


def need(tool):
    if not shutil.which(tool):
        print(tool + " is not installed")
        sys.exit(1 if os.environ.get("ZANDRIFT_CI") else 77)


def files_below(root):
    found = []
    for folder, _, names in os.walk(root):
        found += [os.path.relpath(os.path.join(folder, n), root) for n in names]
    return sorted(found)


def check_tree(root, what):
    got = files_below(root)
    if got != sorted(INSTALLED):
        faults.append("%s holds %s" % (what, got))
        return
    check_copyright(os.path.join(root, "share/doc/zandrift/copyright"), what)
    exe = os.path.join(root, "bin/zandrift")
    demo = os.path.join(root, "share/doc/zandrift/examples/demo.p")
    r = subprocess.run([exe, "-v", demo], capture_output=True)
    golden = open(os.path.join(root, "share/doc/zandrift/examples/demo-v.lst"), "rb").read()
    if r.returncode != 0 or r.stdout != golden:
        faults.append("%s: the installed program does not list the installed example" % what)


def check_copyright(path, what):
    """The copyright file in Debian's machine-readable format: its header,
    and one paragraph for every file, with the licence's whole text."""
    paragraphs = open(path, encoding="utf-8").read().split("\n\n")
    licence = open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8").read()
    terms = licence.split("\n\n", 2)[2].strip()
    header = dict(l.split(": ", 1) for l in paragraphs[0].splitlines())
    if header.get("Format") != "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
            or header.get("Upstream-Name") != "zandrift":
        faults.append("%s: the copyright file's header is %r" % (what, header))
    files = paragraphs[1].splitlines() if len(paragraphs) > 1 else []
    text = "\n".join("" if l == " ." else l[1:] for l in files[3:])
    if files[:3] != ["Files: *", "Copyright: 2026 The zandrift developers", "License: Expat"] \
            or text.strip() != terms:
        faults.append("%s: the copyright file's paragraph is %r" % (what, files[:3]))


def install(build):
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                       check=True, capture_output=True)
        check_tree(prefix, "cmake --install")


def deb(build, linked="static"):
    need("dpkg-deb")
    with tempfile.TemporaryDirectory() as out:
        subprocess.run(["cpack", "-G", "DEB", "-B", out], cwd=build, check=True,
                       capture_output=True)
        debs = [n for n in os.listdir(out) if n.endswith(".deb")]
        if len(debs) != 1:
            faults.append("cpack made %s" % debs)
            return
        path = os.path.join(out, debs[0])
        fields = subprocess.run(["dpkg-deb", "-f", path], capture_output=True,
                                text=True, check=True).stdout
        for want in ("Package: zandrift", "Section: utils", "Architecture: amd64",
                     "Suggests: graphviz, bash-completion",
                     "Description: list and export the database of ZX81 text adventures"):
            if want not in fields:
                faults.append("the package lacks %r" % want)
        if "Homepage:" in fields:
            faults.append("the package names a homepage it does not have: %r" % fields)
        if linked == "static" and "Depends:" in fields:
            faults.append("the static program's package depends on %r" % fields)
        if linked != "static" and "libc6" not in fields:
            faults.append("the package does not name the C library it needs: %r" % fields)
        root = os.path.join(out, "root")
        subprocess.run(["dpkg-deb", "-x", path, root], check=True)
        check_tree(os.path.join(root, "usr"), debs[0])
        print("%s: %d bytes" % (debs[0], os.path.getsize(path)))


def crlf_text(data):
    return b"\n" in data and data.count(b"\r\n") == data.count(b"\n")


def zip_package(build, kind):
    with tempfile.TemporaryDirectory() as out:
        subprocess.run(["cpack", "-G", "ZIP", "-B", out], cwd=build, check=True,
                       capture_output=True)
        name = "zandrift-%s-%s.zip" % (version(build), kind)
        path = os.path.join(out, name)
        if not os.path.exists(path):
            faults.append("cpack made %s, not %s" % (os.listdir(out), name))
            return
        with zipfile.ZipFile(path) as z:
            names = sorted(n for n in z.namelist() if not n.endswith("/"))
            if kind == "dos":
                want = ["DEMO.P", "LICENSE.TXT", "TOWER.P", "ZANDRIFT.COM", "ZANDRIFT.TXT"]
                program, texts = "ZANDRIFT.COM", ["LICENSE.TXT", "ZANDRIFT.TXT"]
                built = os.path.join(build, "ZANDRIFT.COM")
            else:
                top = "zandrift-%s-win32/" % version(build)
                want = sorted([top + "README.txt", top + "LICENSE.txt", top + "zandrift.exe",
                               top + "zandrift.schema.json", top + "zandrift.txt"] +
                              [top + "examples/" + e for e in EXAMPLES])
                program = top + "zandrift.exe"
                texts = [n for n in want if not n.endswith((".exe", ".p"))]
                built = stripped(build, os.path.join(build, "zandrift.exe"), out)
            if names != want:
                faults.append("%s holds %s" % (name, names))
                return
            for t in texts:
                if not crlf_text(z.read(t)):
                    faults.append("%s: %s does not end its lines with CR LF" % (name, t))
            if kind != "dos":
                check_windows_texts(z, top, name)
            if built and z.read(program) != open(built, "rb").read():
                faults.append("%s: %s is not the program built" % (name, program))
            for n in names:
                base = os.path.basename(n)
                stem, _, ext = base.partition(".")
                if kind == "dos" and (len(stem) > 8 or len(ext) > 3 or base != base.upper()):
                    faults.append("%s: %s is no DOS name" % (name, n))
        print("%s: %d bytes, %s" % (name, os.path.getsize(path), ", ".join(names)))


def check_windows_texts(z, top, name):
    """The schema is the schema, and the manual page is plain text: the
    page's sections, no formatting codes."""
    schema = z.read(top + "zandrift.schema.json").replace(b"\r\n", b"\n")
    if schema != open(os.path.join(SOURCE, "docs/zandrift.schema.json"), "rb").read():
        faults.append("%s: the schema differs from docs/zandrift.schema.json" % name)
    manual = z.read(top + "zandrift.txt").decode("ascii", "replace")
    for heading in ("NAME", "SYNOPSIS", "OPTIONS", "MODES", "EXIT STATUS"):
        if "\r\n" + heading + "\r\n" not in manual:
            faults.append("%s: the manual page as text lacks %s" % (name, heading))
    if "\b" in manual or "\\f" in manual or ".TH" in manual:
        faults.append("%s: the manual page as text holds formatting codes" % name)


def cached(build, name):
    for line in open(os.path.join(build, "CMakeCache.txt")):
        if line.startswith(name + ":"):
            return line.split("=", 1)[1].strip()
    return None


def version(build):
    return cached(build, "CMAKE_PROJECT_VERSION") or "?"


def stripped(build, program, folder):
    """The program as built, stripped as the package's install strips it."""
    out = os.path.join(folder, os.path.basename(program))
    subprocess.run([cached(build, "CMAKE_STRIP"), "-o", out, program], check=True)
    return out


def main():
    step, build = sys.argv[1], os.path.abspath(sys.argv[2])
    if step == "install":
        install(build)
    elif step == "deb":
        deb(build, sys.argv[3] if len(sys.argv) > 3 else "static")
    else:
        if not os.path.exists(os.path.join(build, "CPackConfig.cmake")):
            print(build + " is not built")
            return 1 if os.environ.get("ZANDRIFT_CI") else 77
        zip_package(build, sys.argv[3])
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
