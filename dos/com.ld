/* A DOS .COM program: one flat image loaded at offset 100h of its segment,
   which holds the code, the data, the BSS and the stack.  Linked as ELF
   (so that unused sections can go) and copied out as a flat binary. */
ENTRY(_start)
/* 1.75 KB: the deepest run measured under DOSBox (a --check) uses 1.1 KB.
   The build that measures its stack, which has more code, gives itself
   less (its painting measures from the segment's top, whatever the size). */
STACK_SIZE = DEFINED(STACK_SIZE) ? STACK_SIZE : 0x700;
psp_tail = 0x80;   /* the command tail in the program segment prefix */

SECTIONS
{
    . = 0x100;
    .text : { KEEP(*(.text.startup)) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*) *(COMMON)
        __bss_end = .;
    }
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.init_array*) *(.fini_array*) }
    ASSERT(__bss_end + STACK_SIZE <= 0xFFFE, "the program and its stack do not fit one 64 KB segment")
}
