#!/bin/sh
# The Windows console program: build it, check what it imports, and run the
# command-line cases and golden listings through it under Wine.
#
# usage: windows.sh build SOURCE
#        windows.sh imports SOURCE
#        windows.sh wine SOURCE PYTHON REFERENCE_ZANDRIFT
#
# Without the cross compiler or Wine the step is skipped (status 77), unless
# ZANDRIFT_CI is set, as in CI: then it fails.
set -eu
step=$1
src=$2
exe=$src/build/windows/zandrift.exe

need() {
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "$1 is not installed"
        if [ -n "${ZANDRIFT_CI:-}" ]; then exit 1; fi
        exit 77
    fi
}

case $step in
build)
    need i686-w64-mingw32-g++
    cd "$src"
    cmake --preset windows >/dev/null
    cmake --build --preset windows
    ;;
imports)
    need i686-w64-mingw32-objdump
    dlls=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u | tr '\n' ' ')
    echo "zandrift.exe imports: $dlls"
    i686-w64-mingw32-objdump -f "$exe" | grep -q 'file format pei-i386' || { echo "not a PE32 program"; exit 1; }
    i686-w64-mingw32-objdump -p "$exe" | grep -q 'Subsystem.*(Windows CUI)' || { echo "not a console program"; exit 1; }
    [ "$dlls" = "KERNEL32.dll msvcrt.dll " ] || { echo "it may import only KERNEL32.dll and msvcrt.dll"; exit 1; }
    ;;
wine)
    need wine
    python=$3
    reference=$4
    WINEPREFIX=$src/build/windows/wine
    WINEDEBUG=-all
    export WINEPREFIX WINEDEBUG
    mkdir -p "$WINEPREFIX"
    wineserver -p   # one server for all the runs: each start is then quick
    # The first run sets the prefix up and starts Wine's own services; they
    # must not hold the pipes of the cases open.
    wine "$exe" -h >/dev/null 2>&1 </dev/null || true
    status=0
    # Wine takes the arguments' bytes as UTF-8 only in a UTF-8 locale.
    LC_ALL=C.UTF-8 "$python" "$src/tests/targets/cross_check.py" --reference "$reference" \
        --crlf --wildcards --apply --tapes wine "$exe" || status=$?
    wineserver -k || true
    exit $status
    ;;
esac
