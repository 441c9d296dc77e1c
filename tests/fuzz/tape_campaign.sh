#!/bin/sh
# A bounded fuzzing campaign for the tapes: seeds from the shared TZX, the
# tapes the test tool writes of the examples and of small real files (a
# .P81, a TZX, a WAV at 11025 Hz), and the regression fixtures in
# tests/fuzz/tapes, then libFuzzer for SECONDS.  Fails on any finding;
# each is left in build-fuzz/tape-campaign/findings/.
#
# usage: tests/fuzz/tape_campaign.sh SECONDS
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-120}
fuzzer=$src/build-fuzz/zandrift-tape-fuzz
work=$src/build-fuzz/tape-campaign

cd "$src"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target zandrift-tape-fuzz >/dev/null
rm -rf "$work"
mkdir -p "$work/corpus" "$work/seeds" "$work/findings"

# The seeds are written by the test tool of the default build.
seed_tool=$src/build/tests/tape-tool
if [ ! -x "$seed_tool" ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default --target tape-tool >/dev/null
fi
cp tests/fuzz/tapes/* "$work/seeds/" 2>/dev/null || true
if [ -d "$src/../shared/zx81-tapes" ]; then
    cp "$src/../shared/zx81-tapes/forest.tzx" "$work/seeds/"
    n=0
    for p in examples/*.p "$src"/../shared/zx81-files/*.p; do
        size=$(wc -c < "$p")
        [ "$size" -ge 13 ] && [ "$size" -le 400 ] || continue
        n=$((n + 1))
        "$seed_tool" convert "$p" "$work/seeds/s$n.p81" 2>/dev/null || true
        "$seed_tool" convert "$p" "$work/seeds/s$n.tzx" 2>/dev/null || true
        [ "$size" -le 64 ] && "$seed_tool" convert "$p" "$work/seeds/s$n.wav" -r 11025 2>/dev/null || true
    done
fi
echo "seeds: $(ls "$work/seeds" | wc -l) files"

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
status=0
"$fuzzer" -fork="$jobs" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
    -max_len=65536 -dict="$src/tests/fuzz/tape.dict" \
    -artifact_prefix="$work/findings/" -print_final_stats=1 \
    "$work/corpus" "$work/seeds" > "$work/log" 2>&1 || status=$?
grep -E '^#[0-9]+' "$work/log" | tail -1
findings=$(ls "$work/findings" | wc -l)
echo "corpus: $(ls "$work/corpus" | wc -l) inputs; findings: $findings"
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    tail -60 "$work/log"
    echo "fuzzing found a fault: see $work/findings"
    exit 1
fi
