// ZX81 system variables: where the machine keeps the bounds of its memory
// areas, in the image by fixed address (little-endian words).
#ifndef ZANDRIFT_ZX81_SYSVARS_H
#define ZANDRIFT_ZX81_SYSVARS_H

#define SYS_D_FILE 16396L   // the display file, after the program
#define SYS_DF_CC 16398L    // the print position in the display file
#define SYS_VARS 16400L     // the variables area
#define SYS_DEST 16402L     // the variable being assigned
#define SYS_E_LINE 16404L   // the line being edited, after the variables
#define SYS_CH_ADD 16406L   // the next character to interpret
#define SYS_X_PTR 16408L    // the character before a syntax error
#define SYS_STKBOT 16410L   // the calculator's stack
#define SYS_STKEND 16412L   // its end, the first free byte
#define SYS_NXTLIN 16425L   // the next line to run
#define PROG_START 16509L   // the BASIC program, right after the variables

#endif
