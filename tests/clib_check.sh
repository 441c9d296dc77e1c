#!/bin/sh
# Lists what the program's objects call from outside themselves and fails on
# anything that is not in src/c-library.txt.
# usage: clib_check.sh ALLOWED_LIST OBJECT_OR_ARCHIVE...
set -eu
allowed=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
nm -P "$@" 2>/dev/null | awk 'NF >= 2 && $2 == "U" { print $1 }' | sort -u > "$tmp/undef"
nm -P --defined-only "$@" 2>/dev/null | awk 'NF >= 2 { print $1 }' | sort -u > "$tmp/def"
grep -v '^#' "$allowed" | sed '/^$/d' | sort -u > "$tmp/allowed"
comm -23 "$tmp/undef" "$tmp/def" | sed 's/@.*//' | sort -u > "$tmp/external"
extra=$(comm -23 "$tmp/external" "$tmp/allowed")
if [ -n "$extra" ]; then
    echo "The program calls C or C++ library names that are not in $allowed:"
    echo "$extra"
    exit 1
fi
echo "The program calls only: $(tr '\n' ' ' < "$tmp/external")"
