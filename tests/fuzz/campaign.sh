#!/bin/sh
# A bounded fuzzing campaign: each libFuzzer target in turn, for its share
# of SECONDS.  The targets are the listing and its views (listing), the
# exports (export), --apply with a document (apply) and the tapes (tape);
# of all four, they take 3, 2, 3 and 2 tenths of the time, and named ones
# share it in the same proportion.  Fails on any finding (crash, sanitizer
# report, failed check, timeout); each is left in
# build-fuzz/campaign/TARGET/findings/.  For each target it prints the runs
# it made and how many a second each worker made.
#
# usage: tests/fuzz/campaign.sh SECONDS [TARGET...]
# The environment may set ZANDRIFT_FUZZ_JOBS, the workers of each target
# (default: one a processor, at most 8), and ZANDRIFT_TESTS, a built
# zandrift_tests that is run once to save every fixture it lists as a seed
# (default build/tests/zandrift_tests, when it exists).
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-200}
[ $# -gt 0 ] && shift
targets=${*:-listing export apply tape}
tests=${ZANDRIFT_TESTS:-$src/build/tests/zandrift_tests}
work=$src/build-fuzz/campaign
jobs=${ZANDRIFT_FUZZ_JOBS:-$(nproc)}
[ -z "${ZANDRIFT_FUZZ_JOBS:-}" ] && [ "$jobs" -gt 8 ] && jobs=8

weight() {
    case $1 in
    listing|apply) echo 3 ;;
    export|tape) echo 2 ;;
    esac
}
total=0
for t in $targets; do
    case $t in
    listing|export|apply|tape) total=$((total + $(weight "$t"))) ;;
    *) echo "campaign.sh: no target \"$t\" (listing, export, apply, tape)" >&2; exit 2 ;;
    esac
done

cd "$src"
cmake --preset fuzz >/dev/null
for t in $targets; do
    cmake --build --preset fuzz --target "zandrift-fuzz-$t" >/dev/null
done
rm -rf "$work"
mkdir -p "$work/seeds" "$work/tape-seeds"

# The seeds of the .P targets: the example games, the regression fixtures,
# the real ZX81 files and every image the tests list.
cp examples/*.p tests/fuzz/regressions/* "$work/seeds/" 2>/dev/null || true
if [ -d "$src/../shared/zx81-files" ]; then
    cp "$src"/../shared/zx81-files/*.p "$work/seeds/"
fi
if [ -x "$tests" ]; then
    ZANDRIFT_SEED_DIR=$work/seeds "$tests" >/dev/null 2>&1 || true
fi

# The tapes' seeds: the shared TZX, the tapes that the test tool writes of
# the examples and of small real files (a .P81, a TZX, a WAV at 11025 Hz),
# and the regression fixtures in tests/fuzz/tapes.
tape_seeds() {
    seed_tool=$src/build/tests/tape-tool
    if [ ! -x "$seed_tool" ]; then
        cmake --preset default >/dev/null
        cmake --build --preset default --target tape-tool >/dev/null
    fi
    cp tests/fuzz/tapes/* "$work/tape-seeds/" 2>/dev/null || true
    [ -d "$src/../shared/zx81-tapes" ] || return 0
    cp "$src/../shared/zx81-tapes/forest.tzx" "$work/tape-seeds/"
    n=0
    for p in examples/*.p "$src"/../shared/zx81-files/*.p; do
        size=$(wc -c < "$p")
        [ "$size" -ge 13 ] && [ "$size" -le 400 ] || continue
        n=$((n + 1))
        "$seed_tool" convert "$p" "$work/tape-seeds/s$n.p81" 2>/dev/null || true
        "$seed_tool" convert "$p" "$work/tape-seeds/s$n.tzx" 2>/dev/null || true
        [ "$size" -le 64 ] && "$seed_tool" convert "$p" "$work/tape-seeds/s$n.wav" -r 11025 2>/dev/null || true
    done
}
case " $targets " in *" tape "*) tape_seeds ;; esac

# A timeout is 60 seconds: the sanitizers and the coverage make the
# program 50 to 100 times slower than the release one (the largest listing
# built by hand, 105 MB, takes 0.2 s in the release program and about 20 s
# here, and the listing's target lists each input three times).  The
# release program's own bound, one second for any file, is what
# bench/slowest.py checks.
failed=0
for t in $targets; do
    share=$((seconds * $(weight "$t") / total))
    [ "$share" -ge 1 ] || share=1
    dir=$work/$t
    mkdir -p "$dir/corpus" "$dir/findings"
    seeds=$work/seeds dict=$src/tests/fuzz/zandrift.dict
    if [ "$t" = tape ]; then
        seeds=$work/tape-seeds dict=$src/tests/fuzz/tape.dict
    fi
    status=0
    start=$(date +%s)
    "$src/build-fuzz/zandrift-fuzz-$t" -fork="$jobs" -max_total_time="$share" -timeout=60 \
        -rss_limit_mb=2048 -max_len=65536 -dict="$dict" \
        -artifact_prefix="$dir/findings/" -print_final_stats=1 \
        "$dir/corpus" "$seeds" > "$dir/log" 2>&1 || status=$?
    took=$(($(date +%s) - start))
    runs=$(grep -E '^#[0-9]+' "$dir/log" | tail -1 | sed 's/^#\([0-9]*\).*/\1/')
    runs=${runs:-0}
    findings=$(ls "$dir/findings" | wc -l)
    echo "$t: $runs runs in ${took} s by $jobs workers," \
         "$((runs / (took > 0 ? took : 1) / jobs)) a second each;" \
         "seeds $(ls "$seeds" | wc -l), corpus $(ls "$dir/corpus" | wc -l), findings $findings"
    if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
        tail -60 "$dir/log"
        echo "fuzzing the $t target found a fault: see $dir/findings"
        failed=1
    fi
done
exit $failed
