# The real 16-bit DOS program, ZANDRIFT.COM: Debian's own g++ emitting
# real-mode code (-m16, no instruction past the 386), freestanding, with the
# C library of dos/, linked by ld into a flat .COM image.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
execute_process(COMMAND g++ -print-file-name=include
                OUTPUT_VARIABLE ZANDRIFT_GCC_INCLUDE OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-stack-protector -fno-pic -fno-pie -fcf-protection=none -fno-threadsafe-statics -fno-use-cxa-atexit -nostdinc -isystem ${CMAKE_CURRENT_LIST_DIR}/../dos/libc/include -isystem ${ZANDRIFT_GCC_INCLUDE}")
set(CMAKE_CXX_LINK_EXECUTABLE
    "ld -m elf_i386 -T ${CMAKE_CURRENT_LIST_DIR}/../dos/com.ld -Map=<TARGET>.map <OBJECTS> -o <TARGET>")
