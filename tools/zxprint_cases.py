#!/usr/bin/env python3
"""Writes the table of tests/printfp_test.cc from the saved ZX81 programs.

Each progNN.p holds, in its variables area, the one-letter numeric
variables A to T as the ZX81 ROM computed them; progNN.tsv gives each one's
LET expression and the text PRINT wrote for it.  One row is written for
each variable: its five bytes, the printed text and the expression.

usage: zxprint_cases.py DIRECTORY > rows.txt
"""
import glob
import os
import sys

ORIGIN = 16393          # a .P file is memory from this address on
VARS = 16400            # system variable: start of the variables area
END_MARK = 0x80         # ends the variables area
NUMBER_SIZE = 5
ZX_A = 38               # ZX81 character code of the letter A


def skip_entry(mem, a):
    """Address of the entry after the one at a."""
    kind = mem[a] & 0xE0
    if kind == 0x60:                    # one-letter number
        return a + 1 + NUMBER_SIZE
    if kind == 0xA0:                    # long-named number
        a += 1
        while not mem[a] & 0x80:
            a += 1
        return a + 1 + NUMBER_SIZE
    if kind == 0xE0:                    # FOR control variable
        return a + 1 + 3 * NUMBER_SIZE + 2
    return a + 3 + (mem[a + 1] | mem[a + 2] << 8)   # strings and arrays


def numbers(path):
    """The one-letter numeric variables of a .P file: letter -> five bytes."""
    data = open(path, 'rb').read()
    mem = bytes(ORIGIN) + data
    a = mem[VARS] | mem[VARS + 1] << 8
    found = {}
    while mem[a] != END_MARK:
        if mem[a] & 0xE0 == 0x60:
            letter = chr(ord('A') + (mem[a] & 31) + 32 - ZX_A)
            found.setdefault(letter, mem[a + 1:a + 1 + NUMBER_SIZE])
        a = skip_entry(mem, a)
    return found


def rows(directory):
    for tsv in sorted(glob.glob(os.path.join(directory, 'prog*.tsv'))):
        program = os.path.splitext(os.path.basename(tsv))[0]
        found = numbers(os.path.splitext(tsv)[0] + '.p')
        for line in open(tsv):
            if line.startswith('#') or not line.strip():
                continue
            name, expression, printed = line.rstrip('\n').split('\t')
            five = ', '.join('0x%02X' % b for b in found[name])
            row = '    {{%s}, "%s"},' % (five, printed)
            yield row, '%s %s=%s' % (program, name, expression)


if __name__ == '__main__':
    table = list(rows(sys.argv[1] if len(sys.argv) > 1 else '.'))
    width = max(len(row) for row, _ in table)
    for row, comment in table:
        print('%-*s  // %s' % (width, row, comment))
