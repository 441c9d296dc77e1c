#include "usage.h"

#include "../base/fail.h"
#include "../base/output.h"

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

#ifdef ZANDRIFT_DOS
// The DOS program's one segment has room for the options' names only.
void help(void)
{
    out_str(
        "Usage: zandrift [OPTION]... FILE\n"
        "   or: zandrift [OPTION]... --scan FILE...\n"
        "Lists a ZX81 text adventure in a .P, .81 or .P81 file.\n"
        "  -v -o FILE -sc -so -sl -sm -sn -sv -ss -sw -h -?\n"
        "  --json --dot --basic --vars --check --scan --program N|NAME\n"
        "  --help --version\n"
        "Not in the DOS program: --apply, --convert, TZX and WAV files.\n");
}
#else
void help(void)
{
    out_str(
        "Usage: zandrift [OPTION]... FILE\n"
        "   or: zandrift [OPTION]... --scan FILE|FOLDER...\n"
        "   or: zandrift [OPTION]... --convert FILE -o NEW.{p,81,p81,tzx,wav}\n"
        "Lists the database of a ZX81 text adventure saved as a .P file or on a\n"
        "tape (a .P81 or TZX file, or a WAV recording): the condition tables,\n"
        "objects, locations, messages, connections, vocabulary, start positions,\n"
        "system messages and object words, each item with its ZX81 address; or\n"
        "writes the game, its map, the program or its variables in another form,\n"
        "or the program as another tape.\n"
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
        "  --scan        a line on each program         zandrift -o list.tsv --scan *.p *.wav\n"
        "                of files and folders walked    zandrift --scan archive\n"
        "  --check       what points at nothing         zandrift --check game.p\n"
        "  --apply JSON  an edited export into GAME.p   zandrift --apply g.json g.p -o new.p\n"
        "  --convert     the program as another form    zandrift --convert tape.wav -o game.p\n"
        "  --program N   a tape's Nth program, or NAME  zandrift --program 2 tape.wav\n"
        "                or all (--convert, --scan)     zandrift --convert --program all t.wav -o t.tzx\n"
        "  --name NAME   the name on the tape written   zandrift --convert g.p --name GAME -o g.wav\n"
        "  --rate HZ     a written WAV's rate (44100)   zandrift --convert g.p --rate 22050 -o g.wav\n"
        "  --help        this text                      zandrift --help\n"
        "  --version     the name and version           zandrift --version\n"
        "\n"
        "One mode at a time; -o applies to every mode, and the -s options to\n"
        "--json too.  Every argument after --scan is a file name: options go\n"
        "before it.  A scan's columns: file, bytes, verdict, the figures and\n"
        "layouts of a game, program and name (on a tape), title, crc32, note,\n"
        "kind (game, damaged game, program, not a ZX81 file, unreadable); a\n"
        "folder is walked in byte order, FIFOs, devices and links to folders\n"
        "passed over.  A run that writes only the usage text makes no -o file; a\n"
        "mode that lacks its file says so.  --apply and --convert write their\n"
        "file whole or not at all, in the form its extension names.  A tape that\n"
        "is refused (a recording not clear enough to trust) makes no file.  Exit\n"
        "status: 0 when all went well, 1 on any error (for --check, 1 when it\n"
        "reports anything; for --scan, when a file or folder could not be read).\n"
        "The manual page, zandrift(1), says more.\n");
}
#endif

void version(void)
{
    out_str("zandrift " ZANDRIFT_VERSION "\n");
}
