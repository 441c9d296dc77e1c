#!/bin/sh
# Builds the program and the benchmark games, then times every game in each
# mode, and a scan of the real ZX81 files and a thousand generated games.
# usage: bench/bench.sh [RUNS]
set -eu
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target zandrift mkbench >/dev/null
mkdir -p build/bench/many
build/bench/mkbench build/bench >/dev/null
build/bench/mkbench build/bench/many --many 1000
python3 bench/run.py --runs "${1:-31}" --modes listing,json,dot,apply build/zandrift examples/*.p build/bench/*.p
real=../shared/zx81-files
[ -d "$real" ] || real=
python3 bench/scan.py --runs "${1:-31}" build/zandrift build/bench/many $real
