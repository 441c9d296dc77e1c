#!/bin/bash
# The manual page and the bash completion.
# - the manual page (as configured into the build) is free of warnings for
#   mandoc -Tlint, or for groff -ww where mandoc is missing;
# - every option that `zandrift --help` names is in the manual page and in
#   the completion;
# - the completion completes options, .P files (a name with spaces as one
#   word), JSON after --apply, and only files after --scan.
# usage: check_docs.sh ZANDRIFT MANUAL_PAGE COMPLETION
# Exits 77 when neither mandoc nor groff is installed (1 under ZANDRIFT_CI).
set -u
zandrift=$1 manual=$2 completion=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
status=0
fault() { echo "$*"; status=1; }

if command -v mandoc >/dev/null; then
    lint=$(mandoc -Tlint -W warning "$manual" 2>&1) || fault "mandoc: $lint"
elif command -v groff >/dev/null; then
    lint=$(groff -ww -z -man "$manual" 2>&1) || true
else
    echo "neither mandoc nor groff is installed"
    [ -n "${ZANDRIFT_CI:-}" ] && exit 1
    exit 77
fi
[ -z "$lint" ] || fault "the manual page has warnings: $lint"

# The options of --help: the first column of its lines ("  -h, -?  ...").
for option in $("$zandrift" --help | sed -n 's/^  \(-[^ ,]*\)\(, \(-[^ ]*\)\)\{0,1\} .*/\1 \3/p'); do
    escaped=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
    grep -q -- "$escaped" "$manual" || fault "the manual page lacks $option"
    [ "$option" = "-?" ] || [ "$option" = "-h" ] ||
        grep -qE -- "(^|[ '])$option([ ']|\$)" "$completion" || fault "the completion lacks $option"
done

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/demo.p" "$folder/DARK.P" "$folder/notes.txt" "$folder/game.json" \
    "$folder/Name (1982)(Maker).p" "$folder/-o.p" "$folder/tape.wav" "$folder/T.TZX" \
    "$folder/two.p81"
mkdir "$folder/games"
complete_words() {   # the completions of the last word after the others, each ended by "|"
    (cd "$folder" && source "$completion" && COMP_WORDS=("$@") &&
        COMP_CWORD=$(($# - 1)) && _zandrift && printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' '|')
}
check() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@")
    [ "$got" = "$want" ] || fault "completing '$*': '$got', not '$want'"
}
check "--basic|" zandrift --b
check "--scan|" zandrift --sc
check "-sc|-sl|-sm|-sn|-so|-ss|-sv|-sw|" zandrift -s
check "-o.p|DARK.P|Name (1982)(Maker).p|T.TZX|demo.p|games|tape.wav|two.p81|" zandrift ""
check "Name (1982)(Maker).p|" zandrift -v Na
check "game.json|games|" zandrift --apply ""
check "-o.p|DARK.P|Name (1982)(Maker).p|T.TZX|demo.p|game.json|games|notes.txt|tape.wav|two.p81|" zandrift -o ""
check "-o.p|" zandrift --scan demo.p -    # after --scan only files
check "all|" zandrift --program ""
check "tape.wav|" zandrift --program all --convert ta   # --program's value passed over
check "--convert|" zandrift --con
check "--scan|" zandrift -o --scan --s   # -o's value, not the option
check "-o.p|" zandrift -o list.tsv --scan -
exit $status
