// A zlib stream inflated a byte at a time, in fixed memory: the 32 KB
// window that deflate's distances reach back into, and the Huffman codes
// of one block.  For the CSW recordings compressed as "Z-RLE".
#ifndef ZANDRIFT_TAPE_INFLATE_H
#define ZANDRIFT_TAPE_INFLATE_H

// Starts inflating a stream of `n` bytes of the tape, from where it stands.
void inflate_start(unsigned long n);

// The next byte of the inflated stream; -1 at its end, or where the
// stream is damaged (`inflate_damaged` then says so).
int inflate_byte(void);

extern int inflate_damaged;   // 1 once the stream was found damaged

// Passes over what is left of the compressed stream.
void inflate_stop(void);

#endif
