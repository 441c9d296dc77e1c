// A TZX 1.20 tape image as ZX81 emulators write one: for each program a
// generalized data block (0x19) with no pilot, two symbols of 18 pulse
// lengths (a 0 of 4 pulses, a 1 of 9, in cycles of 3.5 MHz) and one
// symbol for each bit of the name and the program.
#ifndef ZANDRIFT_TAPE_TZXOUT_H
#define ZANDRIFT_TAPE_TZXOUT_H

// The file's header.
void tzx_header(void);

// The block of the program in the image, `length` bytes, named `name`.
void tzx_program(const unsigned char *name, unsigned name_length, unsigned long length);

#endif
