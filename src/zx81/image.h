// The loaded program as a whole: the image and every index made of it.
#ifndef ZANDRIFT_ZX81_IMAGE_H
#define ZANDRIFT_ZX81_IMAGE_H

#include <stdio.h>

// An empty image, with nothing known of it.
void clear_image(void);

// Clears the image and loads the .P file `in` into it.  Returns 0, or the
// error number of a read that failed (a short file is no failure);
// `*loaded` gets the bytes loaded.
int load_image(FILE *in, unsigned long *loaded);

// The CRC-32, as zip computes it, of the image's bytes from..to-1.
unsigned long image_crc32(long from, long to);

#endif
