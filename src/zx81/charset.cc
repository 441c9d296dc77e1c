#include "charset.h"

#include <string.h>


const char *const zx81font[67] = {
    " ", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
    "\"", POUND_UTF8, "$", ":", "?",
    "(", ")", ">", "<", "=", "+", "-", "*", "/", ";", ",", ".",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    " RND", " INKEY$", " PI",
};

const char *const keyword[64] = {
    "\"\"", "AT", "TAB", "?", "CODE", "VAL", "LEN", "SIN",
    "COS", "TAN", "ASN", "ACS", "ATN", "LN", "EXP", "INT",
    "SQR", "SGN", "ABS", "PEEK", "USR", "STR$", "CHR$", "NOT",
    "**", "OR", "AND", "<=", ">=", "<>", "THEN", "TO",
    "STEP", "LPRINT", "LLIST", "STOP", "SLOW", "FAST", "NEW", "SCROLL",
    "CONT", "DIM", "REM", "FOR", "GOTO", "GOSUB", "INPUT", "LOAD",
    "LIST", "LET", "PAUSE", "NEXT", "POKE", "PRINT", "PLOT", "RUN",
    "SAVE", "RAND", "IF", "CLS", "UNPLOT", "CLEAR", "RETURN", "COPY",
};

int inverse;

const char zx81char[65] = {
    ' ', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j',
    '"', POUND_BYTE, '$', ':', '?',
    '(', ')', '>', '<', '=', '+', '-', '*', '/', ';', ',', '.',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
    'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 0,
};

void showcode(int code, int width)
{
    if (code < 64) {   // a plain character after an inverse run, or the pound
        if (inverse) {
            out_char(']');
            inverse = 0;
        }
        if (code == CH_POUND)
            out_str(zx81font[CH_POUND]);
        else
            out_char(zx81char[code]);
        return;
    }
    if (code < INVERSE_BIT && inverse) {
        out_char(']');
        inverse = 0;
    } else if (code >= INVERSE_BIT && code < FIRST_TOKEN && !inverse) {
        out_char('[');
        inverse = 1;
    }
    if ((code & 127) < 64 || code <= 66) {
        out_str(zx81font[code & 127]);
    } else if (code >= FIRST_TOKEN) {
        out_char(' ');
        out_str(keyword[code - FIRST_TOKEN]);
        out_char(' ');
    } else if (code == NEWLINE) {
        out_char('\n');
        out_spaces(width);
    } else {
        out_char('_');
    }
}

void decode_string(address32 address, unsigned long count, char *buffer)
{
    unsigned n = 0;
    int run = 0;

    if (address > SNAP_END || address + count <= SNAP_START) {
        n = count < DECODE_SIZE - 1 ? (unsigned)count : DECODE_SIZE - 1;
        memset(buffer, ' ', n);   // codes outside the image read as 0
        buffer[n] = 0;
        return;
    }
    for (unsigned long i = 0; i < count && n < DECODE_SIZE - 1; i++) {
        int code = peek8((long)(address + i));
        if (run != (code >> 7)) {   // a run of inverse video opens or closes
            if (n + 2 > DECODE_SIZE - 1)
                break;   // buffer full: a damaged length costs no more
            buffer[n++] = run ? ']' : '[';
            run = !run;
        }
        buffer[n++] = zx81char[code & 63];
    }
    buffer[n] = 0;
}
