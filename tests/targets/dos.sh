#!/bin/sh
# The real DOS program: build ZANDRIFT.COM, and run it under DOSBox against
# zandrift-dos16.
#
# usage: dos.sh build SOURCE
#        dos.sh dosbox SOURCE PYTHON ZANDRIFT_DOS16 ZANDRIFT_TESTS
#
# Without DOSBox the run is skipped (status 77), unless
# ZANDRIFT_CI is set, as in CI: then it fails.
set -eu
step=$1
src=$2

case $step in
build)
    cd "$src"
    cmake --preset dos >/dev/null
    cmake --build --preset dos
    size=$(wc -c < build/dos/ZANDRIFT.COM)
    end=$(sed -n 's/^ *0x0*\([0-9a-f]*\) *__bss_end = \.$/\1/p' build/dos/ZANDRIFT.COM.map)
    echo "ZANDRIFT.COM: $size bytes; code, data and BSS end at ${end}h of its segment"
    ;;
dosbox)
    if ! command -v dosbox >/dev/null 2>&1; then
        echo "dosbox is not installed"
        if [ -n "${ZANDRIFT_CI:-}" ]; then exit 1; fi
        exit 77
    fi
    exec "$3" "$src/tests/targets/dosbox.py" --com "$src/build/dos/ZANDRIFT.COM" \
        --dos16 "$4" --fixtures-from "$5"
    ;;
esac
