#!/bin/sh
# Writes every golden file anew from the built program: the example games
# from their generator; their listings (plain and -v), exports (--json,
# --dot) and views (--basic, --vars); the --basic and --vars goldens of the
# real ZX81 files in tests/golden; and the map picture in docs/, drawn by
# Graphviz from demo.dot.  The tests compare the program's output with
# each of them.
#
# Run it after a change that is meant to change what the program writes,
# then read `git diff` before committing: each changed line is a change
# that users will see.  On a clean tree it changes nothing.
#
# usage: tools/regen-goldens.sh
set -eu
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target zandrift mkexamples >/dev/null
zandrift=build/zandrift
real=../shared/zx81-files

# golden FILE STATUSES COMMAND...: FILE becomes what COMMAND writes, when
# it ends with one of STATUSES ("0 1" for a real file, whose damage may end
# the run: its golden holds what was written before that, and the test
# checks the message).
golden() {
    file=$1 want=$2
    shift 2
    status=0
    "$@" >"$file.new" 2>/dev/null || status=$?
    case " $want " in
    *" $status "*) mv "$file.new" "$file" ;;
    *)
        rm -f "$file.new"
        echo "$*: exit status $status" >&2
        exit 1
        ;;
    esac
}

build/tools/mkexamples examples
for game in demo tower; do
    p=examples/$game.p
    golden "examples/$game.lst" 0 "$zandrift" "$p"
    golden "examples/$game-v.lst" 0 "$zandrift" -v "$p"
    golden "examples/$game.json" 0 "$zandrift" --json "$p"
    golden "examples/$game.dot" 0 "$zandrift" --dot "$p"
    golden "examples/$game-basic.txt" 0 "$zandrift" --basic "$p"
    golden "examples/$game-vars.txt" 0 "$zandrift" --vars "$p"
done

if [ -d "$real" ]; then
    for file in tests/golden/*.basic tests/golden/*.vars; do
        name=${file##*/}
        mode=--${name##*.}
        golden "$file" "0 1" "$zandrift" "$mode" "$real/${name%.*}.p"
    done
else
    echo "$real is missing: tests/golden is left as it is" >&2
fi

if command -v dot >/dev/null; then
    golden docs/demo-map.svg 0 dot -Tsvg examples/demo.dot
else
    echo "Graphviz's dot is missing: docs/demo-map.svg is left as it is" >&2
fi
