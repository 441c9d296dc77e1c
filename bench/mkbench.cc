// Writes the benchmark's games: a large realistic one and four built to
// make lookups expensive, or with --many, N games of every size for a scan.
// Each stays within the 49,143 bytes a .P file can hold.
// usage: mkbench OUTPUT_FOLDER [--many N]
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "pbuilder.h"

using namespace pb;

namespace {

const unsigned MAX_FILE = 49143;

std::string two(int n)
{
    char b[8];
    snprintf(b, sizeof b, "%02d", n % 100);
    return b;
}

// The lines every game has: the carrying capacity, whose number starts 18
// bytes into line 4100, and the message base, 10 bytes into line 4310.
void head(Program &p, unsigned msgs_base)
{
    p.line(4100, cat({{TK_LET}, zx("MAXCARRIED="), number(6)}));
    p.line(4310, cat({{TK_GOTO}, number(msgs_base)}));
}

std::string words(int i)
{
    static const char *w[] = { "LAMP", "KEY ", "DOOR", "NORT", "SOUT", "EAST",
                               "WEST", "TAKE", "DROP", "LOOK", "OPEN", "ROPE" };
    return w[i % 12];
}

// About 200 locations, 200 objects, 400 words and 600 table rows, with
// messages and system messages, grown to fill the file.
Program realistic()
{
    Program p;
    for (int i = 0; i < 60; i++)
        p.line(100 + 10 * (unsigned)i,
               print_str("SYSTEM MESSAGE NUMBER " + std::to_string(i)));
    head(p, 5000);
    for (int i = 1; i <= 250; i++)
        p.line(5000 + 10 * (unsigned)i,
               print_str("MESSAGE " + std::to_string(i) + " SAYS SOMETHING"));
    for (int i = 1; i <= 199; i++) {
        unsigned n = 8000 + 10 * (unsigned)i;
        p.line(n, cat({print_str("YOU ARE IN ROOM " + std::to_string(i)),
                       {SEMI}, str("EXITS LEAD AWAY")}));
        if (i % 3 == 0)
            p.line(n + 1, print_str("A [DRAUGHT] BLOWS HERE"));
    }
    p.num_var('O', 200);
    std::vector<std::string> objs, table_a, table_c, voc, conn, tw;
    std::vector<double> q;
    for (int i = 1; i <= 200; i++) {
        objs.push_back("OBJECT NUMBER " + std::to_string(i));
        q.push_back(i % 4 ? (i % 199) + 1 : 0);
        tw.push_back(two(i % 99 + 1) + two(i % 99 + 1));
    }
    for (int i = 1; i <= 400; i++)
        voc.push_back(two(i % 99 + 1) + words(i));
    for (int i = 1; i <= 400; i++)
        table_a.push_back(two(i % 99 + 1) + two(i % 50) + "A" + two(i % 199 + 1)
                          + "B" + two(i % 99 + 1) + ".D" + two(i % 99 + 1)
                          + "K" + two(i % 199 + 1) + "L");
    for (int i = 1; i <= 200; i++)
        table_c.push_back("E" + two(i % 50) + "C" + two(i % 99 + 1) + ".I"
                          + two(i % 99 + 1) + "H" + two(i % 98 + 1) + "M");
    for (int i = 1; i <= 199; i++)
        conn.push_back(two(4) + two(i % 199 + 1) + two(5) + two((i + 7) % 199 + 1)
                       + two(6) + two((i + 3) % 199 + 1));
    p.char_array2('A', 24, table_a);
    p.char_array2('C', 20, table_c);
    p.char_array2('O', 24, objs);
    p.num_array('Q', q);
    p.char_array2('M', 24, conn);
    p.char_array2('V', 6, voc);
    p.char_array2('T', 4, tw);
    return p;
}

// Fills the program with REM lines numbered from `first` until the file
// reaches `size` bytes.
void pad(Program &p, unsigned first, unsigned size)
{
    unsigned n = first;
    while (p.build().size() + 40 < size && n < 4000)
        p.line(n++, cat({{TK_REM}, zx("PADDING TO MAKE THE FILE LARGE...")}));
}

// (a), (b): word lookups that never succeed, against thousands of entries.
Program words_missing(bool packed_layout)
{
    Program p;
    std::vector<std::string> rows_a;
    for (int i = 0; i < 5000; i++)
        rows_a.push_back("9899");   // no such words
    if (packed_layout) {
        // One REM line per group of 40 entries at the end of the program.
        p.line(1, cat({{TK_REM}, Bytes(24, 0)}));
        head(p, 5000);
        const unsigned group = 40, groups = 120;   // 4800 entries
        for (unsigned g = 0; g < groups; g++) {
            Bytes body = {TK_REM};
            for (unsigned e = 0; e < group; e++)
                body = cat({body, zx("WORD"), {(uint8_t)(e % 90 + 1)}});
            p.line(9000 + g, body);
        }
        unsigned dfile = p.prog_end();
        unsigned base = p.line_address(3) + 5;   // after the first REM
        p.poke16(VOC_SIZE, dfile - base);
        p.poke(VOC_GROUP, (uint8_t)group);
        p.str_var('V', "");
    } else {
        head(p, 5000);
        std::vector<std::string> voc;
        for (int i = 0; i < 4400; i++)
            voc.push_back(two(i % 90 + 1) + "WORD");
        p.char_array2('V', 6, voc);
    }
    p.num_var('O', 0);
    p.char_array2('A', 4, rows_a);
    p.char_array2('C', 1, {"."});
    return p;
}

// (c): thousands of BASIC lines against a table full of texts to look up.
Program many_lines()
{
    Program p;
    for (unsigned n = 1; n <= 4000; n++)
        p.line(n, {TK_RETURN});   // walked past by every lookup
    head(p, 5000);
    p.line(5010, print_str("THE MESSAGE"));
    p.line(8010, print_str("THE ROOM"));
    std::vector<std::string> rows;
    for (int i = 0; i < 700; i++)
        rows.push_back("A99A98A97.D98K99D97K96D95K94D93K92");
    p.num_var('O', 0);
    p.char_array2('A', 4, {"0000"});
    p.char_array2('C', 34, rows);
    return p;
}

// (d): thousands of object-word rows, each with an object comment.
Program many_object_words()
{
    Program p;
    head(p, 5000);
    std::vector<std::string> tw;
    for (int i = 0; i < 11000; i++)
        tw.push_back("99" + two(i % 9 + 1));
    p.num_var('O', 9);
    for (int i = 0; i < 9; i++)
        p.num_var((char)('D' + i), i);   // entries to walk past
    p.char_array2('A', 4, {"0000"});
    p.char_array2('C', 1, {"."});
    p.char_array2('V', 6, {"01GO  "});
    p.num_array('Q', std::vector<double>(9, 1));
    p.char_array2('T', 4, tw);
    p.char_array2('O', 12, { "A LAMP", "A KEY", "A ROPE", "A BOX", "A COIN",
                             "A MAP", "A SWORD", "A BELL", "A BOOK" });
    return p;
}

// The k-th of many games for a scan: from a handful of locations to about
// two hundred, and every thirteenth without its process table, so that the
// verdicts differ too.
Program scaled(int k)
{
    const int rooms = 5 + k % 150, objects = 3 + k % 97, words_n = 10 + k % 190;
    const int rows_a = 10 + k % 390, rows_c = 5 + k % 195, msgs = 10 + k % 240;
    Program p;
    for (int i = 0; i < 10 + k % 50; i++)
        p.line(100 + 10 * (unsigned)i, print_str("SYSTEM MESSAGE " + std::to_string(i)));
    head(p, 5000);
    for (int i = 1; i <= msgs; i++)
        p.line(5000 + 10 * (unsigned)i, print_str("MESSAGE " + std::to_string(i)));
    for (int i = 1; i <= rooms; i++)
        p.line(8000 + 10 * (unsigned)i, print_str("ROOM " + std::to_string(i)));
    p.num_var('O', objects);
    std::vector<std::string> objs, a, c, voc, conn, tw;
    std::vector<double> q;
    for (int i = 1; i <= objects; i++) {
        objs.push_back("OBJECT " + std::to_string(i));
        q.push_back(i % rooms + 1);
        tw.push_back(two(i % 99 + 1) + two(i % 99 + 1));
    }
    for (int i = 1; i <= words_n; i++)
        voc.push_back(two(i % 99 + 1) + words(i));
    for (int i = 1; i <= rows_a; i++)
        a.push_back(two(i % 99 + 1) + "00A" + two(i % rooms + 1) + ".D" + two(i % msgs + 1) + "L");
    for (int i = 1; i <= rows_c; i++)
        c.push_back("E" + two(i % 50) + ".I" + two(i % objects + 1) + "M");
    for (int i = 1; i <= rooms; i++)
        conn.push_back(two(4) + two(i % rooms + 1) + two(5) + two((i + 1) % rooms + 1));
    p.char_array2('A', 16, a);
    if (k % 13)
        p.char_array2('C', 12, c);
    p.char_array2('O', 12, objs);
    p.num_array('Q', q);
    p.char_array2('M', 8, conn);
    p.char_array2('V', 6, voc);
    p.char_array2('T', 4, tw);
    return p;
}

void write(const std::string &dir, const std::string &name, Program p,
           bool fill)
{
    if (fill)
        pad(p, 10, MAX_FILE);
    Bytes b = p.build();
    if (b.size() > MAX_FILE)
        throw std::runtime_error(name + " is too large");
    save_bytes(dir + "/" + name, b);
    printf("%-24s %6zu bytes\n", name.c_str(), b.size());
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[2]) == "--many") {
        for (int k = 0; k < atoi(argv[3]); k++) {
            char name[32];
            snprintf(name, sizeof name, "/game%04d.p", k);
            save_bytes(argv[1] + std::string(name), scaled(k).build());
        }
        return 0;
    }
    if (argc != 2) {
        fprintf(stderr, "usage: mkbench OUTPUT_FOLDER [--many N]\n");
        return 2;
    }
    std::string dir = argv[1];
    write(dir, "realistic.p", realistic(), true);
    write(dir, "words-array.p", words_missing(false), false);
    write(dir, "words-packed.p", words_missing(true), false);
    write(dir, "many-lines.p", many_lines(), false);
    write(dir, "object-words.p", many_object_words(), false);
    return 0;
}
