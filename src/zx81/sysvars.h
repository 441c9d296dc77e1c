// ZX81 system variables: where the machine keeps the bounds of its memory
// areas, in the image by fixed address (little-endian words).
#ifndef ZANDRIFT_ZX81_SYSVARS_H
#define ZANDRIFT_ZX81_SYSVARS_H

#define SYS_D_FILE 16396L   // the display file, after the program
#define SYS_VARS 16400L     // the variables area
#define SYS_E_LINE 16404L   // the line being edited, after the variables
#define PROG_START 16509L   // the BASIC program, right after the variables

#endif
