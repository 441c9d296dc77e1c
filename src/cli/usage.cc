#include "usage.h"

#include "../base/fail.h"
#include "../base/output.h"

#ifdef ZANDRIFT_DOS
#define APPLY_LINE \
    "  --apply JSON  not in the DOS program: its memory is too small\n"
#else
#define APPLY_LINE \
    "  --apply JSON  an edited export into GAME.p   zandrift --apply g.json g.p -o new.p\n"
#endif

void syntax(const char *name)
{
    say("Syntax: %s {options} filename\n", name);
    fprintf(errfile,
            "\n"
            "Options:\n"
            "    -o filename: Output to specified file\n"
            "    -sc: Skip Conditions\n"
            "    -sl: Skip Location descriptions\n"
            "    -sm: Skip Messages\n"
            "    -sn: Skip coNNections\n"
            "    -so: Skip Objects\n"
            "    -ss: Skip System messages\n"
            "    -sv: Skip Vocabulary\n"
            "    -sw: Skip object Word associations\n"
            "    -v:  Verbose output\n");
}

void help(void)
{
    out_str(
        "Usage: zandrift [OPTION]... FILE.p\n"
        "   or: zandrift [OPTION]... --scan FILE.p...\n"
        "Lists the database of a ZX81 text adventure saved as a .P file: the\n"
        "condition tables, objects, locations, messages, connections, vocabulary,\n"
        "start positions, system messages and object words, each item with its\n"
        "ZX81 address; or writes the game, its map, the program or its variables\n"
        "in another form.\n"
        "\n"
        "  -v            the texts named, as comments   zandrift -v game.p\n"
        "  -o FILE       write to FILE                  zandrift -o game.lst game.p\n"
        "  -sc           leave out the condition tables zandrift -sc game.p\n"
        "  -so           ... objects, start positions   zandrift -so game.p\n"
        "  -sl           ... the locations              zandrift -sl game.p\n"
        "  -sm           ... the messages               zandrift -sm game.p\n"
        "  -sn           ... the connections            zandrift -sn game.p\n"
        "  -sv           ... the vocabulary             zandrift -sv game.p\n"
        "  -ss           ... the system messages        zandrift -ss game.p\n"
        "  -sw           ... the object words           zandrift -sw game.p\n"
        "  -h, -?        the short usage text           zandrift -h\n"
        "  --json        the game as a JSON document    zandrift --json game.p > game.json\n"
        "  --dot         the map, for Graphviz          zandrift --dot game.p | dot -Tsvg > map.svg\n"
        "  --basic       the BASIC of any .P file       zandrift --basic prog.p\n"
        "  --vars        the variables of any .P file   zandrift --vars prog.p\n"
        "  --scan        a line on each of many files   zandrift -o list.tsv --scan *.p\n"
        "  --check       what points at nothing         zandrift --check game.p\n"
        APPLY_LINE
        "  --help        this text                      zandrift --help\n"
        "  --version     the name and version           zandrift --version\n"
        "\n"
        "One mode at a time; -o applies to every mode, and the -s options to\n"
        "--json too.  Every argument after --scan is a file name: options go\n"
        "before it.  A run that writes only the usage text makes no -o file; a\n"
        "mode that lacks its file says so.  --apply writes its file whole or\n"
        "not at all.  Exit status: 0 when all went well, 1 on any error (for\n"
        "--check, 1 when it reports anything; for --scan, when a file could not\n"
        "be read).\n"
        "The manual page, zandrift(1), says more.\n");
}

void version(void)
{
    out_str("zandrift " ZANDRIFT_VERSION "\n");
}
