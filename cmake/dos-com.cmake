# The real 16-bit DOS program, ZANDRIFT.COM: Debian's own g++ emitting
# real-mode code (-m16, no instruction past the 386), freestanding, with the
# C library of dos/, linked by ld into a flat .COM image.  Each routine has
# a section of its own, so that the link can leave out those not called.
# Nothing needs a stack aligned past 4 bytes (no SSE), so no routine pads
# its frame to 16: that keeps some 4 KB of code out of the one segment.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
execute_process(COMMAND g++ -print-file-name=include
                OUTPUT_VARIABLE ZANDRIFT_GCC_INCLUDE OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -mpreferred-stack-boundary=2 -ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-stack-protector -fno-pic -fno-pie -fcf-protection=none -fno-threadsafe-statics -fno-use-cxa-atexit -ffunction-sections -fdata-sections -nostdinc -isystem ${CMAKE_CURRENT_LIST_DIR}/../dos/libc/include -isystem ${ZANDRIFT_GCC_INCLUDE}")
# Linked as ELF, so that ld leaves out every routine nothing calls, then
# copied out as the flat image.
set(CMAKE_CXX_LINK_EXECUTABLE
    "ld -m elf_i386 --gc-sections --no-warn-rwx-segments <LINK_FLAGS> -T ${CMAKE_CURRENT_LIST_DIR}/../dos/com.ld -Map=<TARGET>.map <OBJECTS> -o <TARGET>.elf"
    "objcopy -O binary <TARGET>.elf <TARGET>")
