#!/bin/sh
# The program's own TZX against fuse-emulator-utils, as an independent
# check: tzxlist lists its blocks, and tape2wav renders it as WAVs at
# several rates that the reader gives back byte for byte.
#
# usage: check_fuse.sh TAPE_TOOL SHARED_DIR EXAMPLES_DIR
#
# Without the tools the check is skipped (status 77), unless ZANDRIFT_CI is
# set, as in CI: then it fails.
set -eu
tool=$1
shared=$2
examples=$3
if ! command -v tape2wav >/dev/null 2>&1 || ! command -v tzxlist >/dev/null 2>&1; then
    echo "fuse-emulator-utils is not installed (Debian: apt-get install fuse-emulator-utils)"
    if [ -n "${ZANDRIFT_CI:-}" ]; then exit 1; fi
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=$shared/zx81-files
checked=0
for p in "$examples"/*.p "$shared"/zx81-tapes/*.p \
         "$files/chernandezba__zesarux-extras__extras_media_zx81_tests_ClckFreq.p" \
         "$files/AdrianPilko__ZX81-1K-Experiments__tetris16K.p"; do
    name=$(basename "$p" .p)
    "$tool" convert "$p" "$work/$name.tzx" 2>/dev/null
    tzxlist "$work/$name.tzx" > "$work/list"
    grep -q "Block type 0x19 (Generalised Data)" "$work/list" || {
        echo "$name.tzx: tzxlist does not list a generalised data block:"; cat "$work/list"; exit 1; }
    for rate in 11025 22050 44100 96000; do
        tape2wav -r $rate "$work/$name.tzx" "$work/$name.wav"
        "$tool" convert "$work/$name.wav" "$work/back.p" 2>/dev/null
        cmp "$p" "$work/back.p" || { echo "$name: tape2wav at $rate Hz read back differs"; exit 1; }
    done
    checked=$((checked + 1))
done
# Two programs in one TZX: two blocks, and two programs in tape2wav's WAV.
"$tool" convert "$shared/zx81-tapes/island-then-attic.wav" "$work/two.tzx" -p all
[ "$(tzxlist "$work/two.tzx" | grep -c 'Generalised Data')" = 2 ]
tape2wav "$work/two.tzx" "$work/two.wav"
"$tool" list "$work/two.wav" | cut -f1,2,6 > "$work/programs"
printf '1\tISLAND\tsound\n2\tATTIC\tsound\n' | cmp - "$work/programs"
echo "$checked tapes and one of two programs: tzxlist lists them, tape2wav's WAVs read back byte for byte"
