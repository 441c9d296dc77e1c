#include "txtbuf.h"

char txtbuf[DECODE_SIZE];
