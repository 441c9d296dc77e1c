// The program's structure as a second witness to a tape's timing: a ZX81
// tape has no checksum, but a program that a ZX81 saved has its system
// variables in order, a chain of BASIC lines that ends where the display
// file begins, a display file of 25 lines ended by NEWLINE, and the end
// marker 128 as its last byte.
#ifndef ZANDRIFT_TAPE_WITNESS_H
#define ZANDRIFT_TAPE_WITNESS_H

#define ODD_ORDER 1     // D_FILE, VARS and E_LINE out of order
#define ODD_LINES 2     // the BASIC lines do not end at D_FILE
#define ODD_DISPLAY 4   // the display file is not 25 lines
#define ODD_END 8       // the byte before E_LINE is not 128

// What is odd about the program in the image, which has `length` bytes
// from VERSN: 0 when nothing is.
unsigned witness(unsigned long length);

// Appends what the odd bits `odd` mean for the program in the image, each
// with its addresses, joined by "; ", to the text in `into`.
void describe_odd(unsigned odd, char *into, unsigned size);

#endif
