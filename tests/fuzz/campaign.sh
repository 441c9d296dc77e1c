#!/bin/sh
# A bounded fuzzing campaign: seeds from the example games, the test
# fixtures, the real ZX81 files and the regression fixtures, then libFuzzer
# for SECONDS.  Fails on any finding (crash, sanitizer report, timeout);
# each finding is left in build-fuzz/campaign/findings/.
#
# usage: tests/fuzz/campaign.sh SECONDS [TEST_BINARY]
#   TEST_BINARY: a built zandrift_tests, run once to save every fixture it
#   lists as a seed (default build/tests/zandrift_tests, when it exists).
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-180}
tests=${2:-$src/build/tests/zandrift_tests}
fuzzer=$src/build-fuzz/zandrift-fuzz
work=$src/build-fuzz/campaign

cd "$src"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target zandrift-fuzz >/dev/null
rm -rf "$work"
mkdir -p "$work/corpus" "$work/seeds" "$work/findings"

cp examples/*.p tests/fuzz/regressions/* "$work/seeds/" 2>/dev/null || true
if [ -d "$src/../shared/zx81-files" ]; then
    cp "$src"/../shared/zx81-files/*.p "$work/seeds/"
fi
if [ -x "$tests" ]; then
    ZANDRIFT_SEED_DIR=$work/seeds "$tests" >/dev/null 2>&1 || true
fi
echo "seeds: $(ls "$work/seeds" | wc -l) files"

# A timeout here is 60 seconds: the sanitizers and the coverage make the
# listing 50 to 100 times slower than the release program, and each input is
# listed three times (the largest listing built by hand, 105 MB, takes 0.2 s
# in the release program and about 20 s here).  The release program's own bound, one second for any
# file, is what bench/slowest.py checks.
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
status=0
"$fuzzer" -fork="$jobs" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
    -max_len=65536 -dict="$src/tests/fuzz/zandrift.dict" \
    -artifact_prefix="$work/findings/" -print_final_stats=1 \
    "$work/corpus" "$work/seeds" > "$work/log" 2>&1 || status=$?
grep -E '^#[0-9]+' "$work/log" | tail -1   # executions and coverage
findings=$(ls "$work/findings" | wc -l)
echo "corpus: $(ls "$work/corpus" | wc -l) inputs; findings: $findings"
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    tail -60 "$work/log"
    echo "fuzzing found a fault: see $work/findings"
    exit 1
fi

# The tapes' own target, for a third of the time.
"$src/tests/fuzz/tape_campaign.sh" $((seconds / 3 > 30 ? seconds / 3 : 30))
