#!/bin/sh
# Builds the program and the benchmark games, then times every game.
# usage: bench/bench.sh [RUNS]
set -eu
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target zandrift mkbench >/dev/null
mkdir -p build/bench
build/bench/mkbench build/bench >/dev/null
python3 bench/run.py --runs "${1:-31}" build/zandrift examples/*.p build/bench/*.p
