#include "tzxout.h"

#include "../zx81/snap.h"
#include "sink.h"
#include "tapename.h"

#define VERSION_MAJOR 1
#define VERSION_MINOR 20
#define ID_GENERAL 0x19
#define PAUSE_MS 3000
#define FIXED 14          // pause, the pilot's counts, the data's counts
#define LENGTHS 18        // pulse lengths a symbol: the 1's nine pulses
#define SYMBOLS 2
#define HIGH_FIRST 3      // a symbol's flag: its first pulse is high
#define PULSE_HIGH 530    // a pulse in cycles of 3.5 MHz: 530 high, 520 low
#define PULSE_LOW 520
#define LAST_LOW 4689     // the last low with the silence after the burst

static void symbol(unsigned pulses)
{
    sink_byte(HIGH_FIRST);
    for (unsigned i = 0; i < LENGTHS; i++) {
        unsigned long len = i >= 2 * pulses ? 0
            : i == 2 * pulses - 1 ? LAST_LOW : i % 2 ? PULSE_LOW : PULSE_HIGH;
        sink_le(len, 2);
    }
}

void tzx_header(void)
{
    sink_bytes((const unsigned char *)"ZXTape!\x1A", 8);
    sink_byte(VERSION_MAJOR);
    sink_byte(VERSION_MINOR);
}

void tzx_program(const unsigned char *name, unsigned name_length, unsigned long length)
{
    unsigned long bytes = name_length + length;
    sink_byte(ID_GENERAL);
    sink_le(FIXED + SYMBOLS * (1 + 2 * LENGTHS) + bytes, 4);
    sink_le(PAUSE_MS, 2);
    sink_le(0, 4);            // no pilot or sync
    sink_byte(0);
    sink_byte(0);
    sink_le(8 * bytes, 4);    // a symbol a bit
    sink_byte(LENGTHS);
    sink_byte(SYMBOLS);
    symbol(4);
    symbol(9);
    for (unsigned i = 0; i < name_length; i++)
        sink_byte(name[i] | (i + 1 == name_length ? NAME_END : 0));
    for (unsigned long i = 0; i < length; i++)
        sink_byte(peek8(VERSN + (long)i));
}
