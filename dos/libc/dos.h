// Calling DOS: int 21h with the registers it reads and writes.
#ifndef ZANDRIFT_DOS_DOS_H
#define ZANDRIFT_DOS_DOS_H

struct dos_regs {
    unsigned ax, bx, cx, dx, si, di;
};

// Calls int 21h with `r`, leaves DOS's registers in it; returns the carry
// flag, which DOS sets on an error (the error code is then in ax).
inline int int21(struct dos_regs *r)
{
    int carry;
    __asm__ volatile("int $0x21"
                     : "+a"(r->ax), "+b"(r->bx), "+c"(r->cx), "+d"(r->dx),
                       "+S"(r->si), "+D"(r->di), "=@ccc"(carry)
                     :
                     : "memory");
    return carry;
}

// A near pointer as the 16-bit offset DOS takes in DX, SI or DI.
#define NEAR(p) ((unsigned)(unsigned long)(p))

#endif
