// The DOS program's start-up: the x87, memory for the ZX81 image, a zeroed
// BSS, the arguments from the command tail, and the exit status to DOS.
#include <stdio.h>

#include "../src/cli/run.h"
#include "../src/cli/tail.h"
#include "../src/game/words.h"
#include "../src/zx81/basic.h"
#include "../src/zx81/snap.h"

#define IMAGE_PARAGRAPHS ((SNAP_SIZE + 15) / 16)
// The index of BASIC line numbers, then that of variable names (a word for
// each of the 256 name bytes), then that of the vocabulary's first words.
#define LINE_INDEX_PARAGRAPHS ((LINE_INDEX_SIZE + 2 * 256 + WORD_INDEX_SIZE + 15) / 16)
#define PROGRAM_PARAGRAPHS 0x1000         // the program's one 64 KB segment

// A .COM program starts at 100h with every segment register on its PSP and
// all free memory its own.  The start-up keeps 64 KB, asks DOS for a
// segment for the image and puts it in FS, where peek8 reads it, and one
// for the indexes of BASIC line numbers, variable names and words, in GS.
__asm__(
    ".section .text.startup, \"ax\"\n"
    ".globl _start\n"
    "_start:\n"
    "    fninit\n"
    "    movw $0x4a00, %ax\n"           // resize the program's block
    "    movw $" "0x1000" ", %bx\n"
    "    int $0x21\n"
    "    movw $0x4800, %ax\n"           // allocate the image's segment
    "    movw $" "3074" ", %bx\n"
    "    int $0x21\n"
    "    jc 1f\n"
    "    movw %ax, %fs\n"
    "    movw $0x4800, %ax\n"           // and the line index's
    "    movw $" "1382" ", %bx\n"
    "    int $0x21\n"
    "    jc 1f\n"
    "    movw %ax, %gs\n"
    "    movw $__bss_start, %di\n"      // DOS does not clear memory
    "    movw $__bss_end, %cx\n"
    "    subw %di, %cx\n"
    "    xorw %ax, %ax\n"
    "    cld\n"
    "    rep stosb\n"
    "    calll dos_main\n"
    "    movb $0x4c, %ah\n"             // end with the status in AL
    "    int $0x21\n"
    "1:  movw $0x4000, %ax\n"           // no memory: say so on handle 2
    "    movw $2, %bx\n"
    "    movw $(2f - 3f), %cx\n"
    "    movw $3f, %dx\n"
    "    int $0x21\n"
    "    movw $0x4c01, %ax\n"
    "    int $0x21\n"
    "3:  .ascii \"Not enough memory for the ZX81 image.\\r\\n\"\n"
    "2:\n"
    ".text\n");

static_assert(IMAGE_PARAGRAPHS == 3074, "the start-up asks for 3074 paragraphs");
static_assert(LINE_INDEX_PARAGRAPHS == 1382, "and 1382 for the three indexes");
static_assert(PROGRAM_PARAGRAPHS == 0x1000, "and keeps 1000h");

// The command tail in the PSP at 80h: its length, then the text, ended by a
// carriage return (placed by the linker script).
// It is split where it stands: the program gives DOS a transfer area of
// its own before each search (dos/libc/find.cc), so nothing else writes
// there.
extern "C" volatile unsigned char psp_tail[128];

#ifdef ZANDRIFT_STACK_REPORT
// A build that measures its stack: the free memory below the stack is
// painted at the start, and at the end STACK.TXT says how many bytes from
// the segment's top the deepest call reached.
#define PAINT 0x5A
extern "C" unsigned char __bss_end[];

static void paint_stack(void)
{
    unsigned char *sp;
    __asm__ volatile("movl %%esp, %0" : "=r"(sp));
    for (unsigned char *p = __bss_end; p < sp - 64; p++)
        *p = PAINT;
}

static void report_stack(void)
{
    unsigned char *p = __bss_end;
    FILE *f = fopen("STACK.TXT", "w");
    while (*p == PAINT)
        p++;
    if (f) {
        fprintf(f, "%u %u\n", (unsigned)(0xFFFEUL - (unsigned long)p),
                (unsigned)((unsigned long)p - (unsigned long)__bss_end));
        fclose(f);
    }
}
#else
#define paint_stack()
#define report_stack()
#endif

extern "C" int dos_main(void)
{
    static char name[] = "";
    static char *argv[TAIL_ARGS + 2];
    char *tail = (char *)psp_tail + 1;
    int len = psp_tail[0], n = 0;

    while (n < len && n < (int)sizeof psp_tail - 2 && tail[n] != '\r')
        n++;
    tail[n] = 0;
    paint_stack();
    n = zandrift_main(split_tail(tail, name, argv), argv, stdout, stderr);
    report_stack();
    return n;
}
