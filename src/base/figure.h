// The width of the game's figures: counts, line-number bases and layouts.
#ifndef ZANDRIFT_BASE_FIGURE_H
#define ZANDRIFT_BASE_FIGURE_H

// A figure is an unsigned integer of the target's natural width: 32 bits on
// the host and Windows, 16 bits in a DOS build.  Figure arithmetic is done at
// that width; FIG() brings a sum back to it.
#ifdef ZANDRIFT_FIGURE16
typedef unsigned short figure;
#else
typedef unsigned int figure;
#endif

#define FIG(x) ((figure)(x))
#define FIGURE_NONE ((figure)~(figure)0)  // all bits set: "not found"

// A ZX81 number as a figure: truncated toward zero, then reduced modulo 2^32
// to its non-negative residue, then cut to the figure's width.
figure to_figure(float value);

// A ZX81 number as the host's int: truncated toward zero, then read as a
// 32-bit two's-complement value (a start position, an operand).
int to_int(float value);

// A figure's signed reading at its own width, as "%d" shows it.
int figure_signed(figure value);

#endif
