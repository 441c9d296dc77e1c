#!/usr/bin/env python3
"""Lists the numeric literals of saved ZX81 programs with their five bytes.

For each BASIC line of each .P file in the folders given, every number
marker (126) outside string literals and REM lines is taken with the digits
before it and the five bytes after it.  One row is written for each distinct
pair of digits and bytes, in the form of the literal table of
tests/encode_test.cc, with the first file and line that hold it.  The bytes
are the file's: whether the ROM's editor made them is for the reader to
judge (a program saved by a ZX81 may have been typed in elsewhere).

usage: literals.py FOLDER... > rows.txt
"""
import glob
import os
import sys

ORIGIN = 16393          # a .P file is memory from this address on
D_FILE = 16396          # system variable: the display file, after the program
PROG = 16509            # the BASIC program's first line
LAST_LINE = 9999
NEWLINE = 118
NUMBER_MARK = 126
QUOTE = 11
TK_REM = 234
NUMBER_SIZE = 5
# The characters a literal is written with, by ZX81 code.
MANTISSA = {27: '.'}
MANTISSA.update({28 + d: str(d) for d in range(10)})
E, PLUS, MINUS = 42, 21, 22
NAMES = dict(MANTISSA)
NAMES.update({E: 'E', PLUS: '+', MINUS: '-'})


def image(path):
    """The file's bytes laid in a 64K memory at their ZX81 addresses."""
    data = open(path, 'rb').read()[:65536 - ORIGIN]
    return bytes(ORIGIN) + data + bytes(65536 - ORIGIN - len(data))


def lines(mem):
    """(number, codes) of each whole line before the display file."""
    end = mem[D_FILE] | mem[D_FILE + 1] << 8
    a = PROG
    while a + 4 <= end:
        number = mem[a] << 8 | mem[a + 1]
        length = mem[a + 2] | mem[a + 3] << 8
        if number > LAST_LINE or length == 0 or a + 4 + length > end:
            return
        yield number, mem[a + 4:a + 4 + length]
        a += 4 + length


def text_before(codes, i):
    """The literal that ends before codes[i]: digits and point, and an E and its
    exponent when one ends there."""
    j = i
    while j > 0 and codes[j - 1] in MANTISSA:
        j -= 1
    if j > 1 and codes[j - 1] in (PLUS, MINUS) and codes[j - 2] == E:
        j -= 2
    elif j > 0 and codes[j - 1] == E:
        j -= 1
    if j < i and codes[j] == E:   # the digits before the E
        while j > 0 and codes[j - 1] in MANTISSA:
            j -= 1
    return ''.join(NAMES[k] for k in codes[j:i])


def literals(codes):
    """(text, five bytes) of each marked number of a line."""
    if codes[:1] == bytes([TK_REM]):
        return
    quote = False
    i = 0
    while i < len(codes) and codes[i] != NEWLINE:
        c = codes[i]
        if c == QUOTE:
            quote = not quote
        elif c == NUMBER_MARK and not quote:
            yield text_before(codes, i), codes[i + 1:i + 1 + NUMBER_SIZE]
            i += NUMBER_SIZE
        i += 1


def rows(folders):
    seen = set()
    for folder in folders:
        for path in sorted(glob.glob(os.path.join(folder, '*.p'))):
            for number, codes in lines(image(path)):
                for text, five in literals(codes):
                    if not text or (text, five) in seen:
                        continue
                    seen.add((text, five))
                    hexes = ', '.join('0x%02X' % b for b in five)
                    where = '%s line %d' % (os.path.basename(path), number)
                    yield '    {"%s", {%s}},   // %s' % (text, hexes, where)


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for row in rows(sys.argv[1:]):
        print(row)
