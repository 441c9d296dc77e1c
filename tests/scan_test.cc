// --scan: a line on each file, and for each the verdict the listing would
// end with.  A game is made to fail at each place where the listing can
// fail, and the scan must name the same failure.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support.h"
#include "tape_degrade.h"
#include "tape_support.h"

using namespace pb;
using namespace zt;

namespace {

using Add = std::function<void(Program &)>;

const std::string HEAD = "file\tbytes\tverdict\tlocations\tobjects\twords\t"
                         "response\tprocess\tmessages\tvocabulary\tconnections\t"
                         "program\tname\ttitle\tcrc32\tnote\tkind\n";
const size_t CRC_COLUMN = 14;

// What follows the verdict: game()'s figures and layouts, or none; then a
// .P's one program, which has no name, no title, its CRC (left out by
// no_crc) and no note, and the kind; or, for a file that could not be
// read, nothing but its kind.
const std::string FIGURES = "\t2\t1\t1\t1\t1\t1\trows\trows\t1\t\t\t\t\tgame\n";
const std::string NO_FIGURES = std::string(8, '\t') + "\t1\t\t\t\t\t";
const std::string UNREAD = std::string(14, '\t') + "unreadable\n";

// A line's columns, and the lines of a scan.
std::vector<std::string> columns(const std::string &line)
{
    std::vector<std::string> cols;
    for (size_t from = 0, tab;; from = tab + 1) {
        tab = line.find('\t', from);
        cols.push_back(line.substr(from, tab - from));
        if (tab == std::string::npos)
            return cols;
    }
}

std::vector<std::vector<std::string>> rows(const std::string &out)
{
    std::vector<std::vector<std::string>> r;
    for (size_t at = 0, end; at < out.size(); at = end + 1) {
        end = out.find('\n', at);
        r.push_back(columns(out.substr(at, end - at)));
    }
    return r;
}

// The scan with its CRCs left out: they are checked on their own.
std::string no_crc(const std::string &out)
{
    std::string s;
    bool head = true;
    for (auto &cols : rows(out)) {
        if (cols.size() > CRC_COLUMN && !head)
            cols[CRC_COLUMN] = "";
        head = false;
        for (size_t i = 0; i < cols.size(); i++)
            s += (i ? "\t" : "") + cols[i];
        s += "\n";
    }
    return s;
}

// A whole small game; `change` replaces the variables it names (an empty
// function leaves one out) and "4310" leaves out that line.
Program game(std::map<std::string, Add> change = {})
{
    const std::vector<std::pair<std::string, Add>> parts = {
        {"O", [](Program &p) { p.num_var('O', 1); }},
        {"A$", [](Program &p) { p.char_array2('A', 12, {"0100A01.D01"}); }},
        {"C$", [](Program &p) { p.char_array2('C', 6, {"A01.L"}); }},
        {"O$", [](Program &p) { p.char_array2('O', 4, {"LAMP"}); }},
        {"M$", [](Program &p) { p.char_array2('M', 4, {"0101", ""}); }},
        {"V$", [](Program &p) { p.char_array2('V', 6, {"01GO"}); }},
        {"Q", [](Program &p) { p.num_array('Q', {1}); }},
        {"T$", [](Program &p) { p.char_array2('T', 4, {"0101"}); }},
    };
    Program p;
    p.line(10, print_str("HELLO"));
    if (!change.count("4310"))
        p.line(4310, msgs_line());
    p.line(5010, print_str("MSG ONE"));
    p.line(8010, print_str("ROOM ONE"));
    for (const auto &part : parts) {
        auto c = change.find(part.first);
        const Add &add = c == change.end() ? part.second : c->second;
        if (add)
            add(p);
    }
    return p;
}

const Add NONE;
const Bytes THREE_D = {2, 0, 1, 0, 1, 0};   // dimensions of A(2, 1, 1)

// The message a plain listing of the file ends with, or "game".
std::string listing_verdict(const std::string &path)
{
    Output r = run({path});
    if (r.status == 0)
        return "game";
    return r.err.substr(0, r.err.size() - 1);
}

}  // namespace

TEST(Scan, VerdictIsWhereTheListingEnds)
{
    struct Case {
        const char *verdict;
        std::map<std::string, Add> change;
        const char *kind = "damaged game";   // A$ and C$ are there
    } cases[] = {
        {"game", {}, "game"},
        {"Cannot find BASIC line 4310", {{"4310", NONE}}},
        {"Variable not found: O", {{"O", NONE}}},
        {"Variable not found: A$()", {{"A$", NONE}}, "program"},
        {"Unexpected array layout: A$()",
         {{"A$", [](Program &p) { p.char_array('A', {1, 1, 12}, zx("0100A01")); }}},
         "program"},
        {"Subscript 1 out of range in A$()",   // an A$ of no rows is no whole table
         {{"A$", [](Program &p) { p.char_array('A', {0, 12}, {}); }}},
         "program"},
        {"Unexpected array layout: V$()",   // a word column needs V$
         {{"V$", [](Program &p) { p.char_array('V', {1, 1, 6}, zx("01GO")); }}}},
        {"Variable not found: C$()", {{"C$", NONE}}, "program"},
        {"Variable not found: O$()", {{"O$", NONE}}},
        {"Unexpected array layout: O$()",
         {{"O$", [](Program &p) { p.char_array('O', {1, 1, 4}, zx("LAMP")); }}}},
        {"Subscript 2 out of range in O$()",
         {{"O", [](Program &p) { p.num_var('O', 2); }},
          {"Q", [](Program &p) { p.num_array('Q', {1, 1}); }}}},
        {"Unexpected array layout: M$()",
         {{"M$", [](Program &p) { p.char_array('M', {4}, zx("0101")); }}}},
        {"Unexpected array layout: V$()",   // no word columns, but an exit
         {{"A$", [](Program &p) { p.char_array2('A', 12, {"0000A01.D01"}); }},
          {"V$", [](Program &p) { p.char_array('V', {1, 1, 6}, zx("01GO")); }}}},
        {"Unexpected array layout: V$()",   // only the vocabulary reads V$
         {{"A$", [](Program &p) { p.char_array2('A', 12, {"0000A01.D01"}); }},
          {"M$", [](Program &p) { p.char_array2('M', 4, {""}); }},
          {"T$", NONE},
          {"V$", [](Program &p) { p.char_array('V', {1, 1, 6}, zx("01GO")); }}}},
        {"Variable not found: Q()", {{"Q", NONE}}},
        {"Unexpected array layout: Q()",
         {{"Q", [](Program &p) { p.raw_vars(cat({{128 | 22, 12, 0, 2, 1, 0, 1, 0}, num5(1)})); }}}},
        {"Subscript 2 out of range in Q()",
         {{"O", [](Program &p) { p.num_var('O', 2); }},
          {"O$", [](Program &p) { p.char_array2('O', 4, {"LAMP", "KEY"}); }}}},
        {"Unexpected array layout: T$()",
         {{"T$", [](Program &p) { p.char_array('T', {4}, zx("0101")); }}}},
        {"Unsupported variable type 00",   // met looking for Q
         {{"Q", [](Program &p) { p.raw_vars({30, 0, 0}); }}}},
        {"Unsupported variable type 20",   // met looking for T$
         {{"T$", [](Program &p) { p.raw_vars({33, 0}); }}}},
        {"game",   // damage past every variable the listing looks for
         {{"T$", [](Program &p) { p.char_array2('T', 4, {"0101"}).raw_vars({30}); }}}},
    };
    std::vector<std::string> args = {"--scan"};
    std::string expected = HEAD;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        const Case &c = cases[i];
        Bytes image = game(c.change).build();
        std::string path = save_temp("scan" + std::to_string(i) + ".p", image);
        EXPECT_EQ(c.verdict, listing_verdict(path)) << i;
        args.push_back(path);
        expected += path + "\t" + std::to_string(image.size()) + "\t" + c.verdict;
        expected += std::string(c.verdict) == "game" ? FIGURES
                                                     : NO_FIGURES + c.kind + "\n";
    }
    Output r = run(args);   // one run: each file afresh
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(expected, no_crc(r.out));
}

TEST(Scan, FilesThatCannotBeRead)
{
    std::string good = save_temp("good.p", game().build());
    std::string missing = temp_path("missing.p");
    Output r = run({"--scan", missing, good});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(HEAD + missing + "\t0\t" + missing + ": No such file or directory" + UNREAD +
                  good + "\t" + std::to_string(game().build().size()) + "\tgame" + FIGURES,
              no_crc(r.out));
}

// Names keep to their column, their control codes escaped; the -o file is
// no input; options go before --scan and take effect; every argument after
// it is a file name.
TEST(Scan, CommandLine)
{
    std::string good = save_temp("good.p", game().build());
    std::string odd = save_temp("a\tb.p", game({{"O", NONE}}).build());
    Output r = run({"-v", "-sc", "--scan", odd});
    EXPECT_EQ(0, r.status);
    std::string shown = odd.substr(0, odd.size() - 5) + "a\\tb.p";
    EXPECT_EQ(HEAD + shown + "\t" + std::to_string(game({{"O", NONE}}).build().size()) +
                  "\tVariable not found: O" + NO_FIGURES + "damaged game\n",
              no_crc(r.out));

    r = run({"-o", odd, "--scan", good, odd});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Output file is the input file: " + shown + "\n", r.err);

    r = run({good, odd, "--scan"});   // names before --scan are files, too
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(3u, (size_t)std::count(r.out.begin(), r.out.end(), '\n'));

    r = run({"-sc", "--scan"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("--scan needs the names of the files to scan\n", r.err);
    EXPECT_EQ("", r.out);
}

// After --scan every argument is a file name, however it begins: a file
// named like an option is scanned, and no -o there can overwrite a game.
TEST(Scan, EveryArgumentAfterItIsAFile)
{
    std::string folder = make_folder();
    const Bytes image = game().build();
    const std::string size = std::to_string(image.size());
    for (const char *name : {"a.p", "x.p", "-o", "-ox.p"})
        save_bytes(folder + "/" + name, image);
    const std::string row = "\tgame" + FIGURES;
    const std::string gone = "\t0\t-h: No such file or directory (options go before --scan)"
                             + UNREAD;
    Proc p = spawn(ZANDRIFT_EXE, folder, {"--scan", "-o", "a.p", "-ox.p", "x.p", "-h", "--json"});
    EXPECT_EQ(1, p.status);   // -h and --json are no files
    EXPECT_EQ("", p.err);
    EXPECT_EQ(HEAD + "-o\t" + size + row + "a.p\t" + size + row + "-ox.p\t" + size + row +
                  "x.p\t" + size + row + "-h" + gone +
                  "--json\t0\t--json: No such file or directory (options go before --scan)" +
                  UNREAD,
              no_crc(p.out));
    for (const char *name : {"a.p", "x.p", "-o", "-ox.p"})
        EXPECT_TRUE(std::string(image.begin(), image.end()) == read_file(folder + "/" + name))
            << name;

    // A file that does exist but will not open gets no hint.
    p = spawn(ZANDRIFT_EXE, folder, {"--scan", "/nonexistent-folder/x.p"});
    EXPECT_EQ(HEAD + "/nonexistent-folder/x.p\t0\t/nonexistent-folder/x.p: No such file or directory"
                  + UNREAD,
              p.out);
}

// A file longer than a ZX81's memory is read no further than a byte past
// it: its size is shown as ">49143", and a device that never ends, named
// on the command line, is scanned as such, with a note that it is no
// regular file.
TEST(Scan, FilesLongerThanTheMemory)
{
    const Bytes image = game().build();
    const std::string past = std::to_string(49143 - image.size()) + " bytes past E_LINE";
    Bytes long_game = image;
    long_game.resize(60000, 0);
    std::string path = save_temp("long.p", long_game);
    Bytes exact = image;
    exact.resize(49143, 0);
    std::string full = save_temp("exact.p", exact);
    Output r = run({"--scan", path, full, "/dev/zero"});
    EXPECT_EQ(0, r.status);
    const std::string figures = FIGURES.substr(0, FIGURES.size() - 6);   // to the note
    EXPECT_EQ(HEAD + path + "\t>49143\tgame" + figures + "ends more than " + past + "\tgame\n" +
                  full + "\t49143\tgame" + figures + "ends " + past + "\tgame\n" +
                  "/dev/zero\t>49143\tCannot find BASIC line 4310" + NO_FIGURES.substr(0, NO_FIGURES.size() - 1) +
                  "not a regular file\tnot a ZX81 file\n",
              no_crc(r.out));
}

// A line for each program of each tape, with its number and its name, and
// the name as its title; a refused program's line says why, and the tape
// goes on after it; a tape that cannot be read, or holds nothing, is one
// line.
TEST(Scan, EachProgramOfEachTape)
{
    const std::string tapes = SHARED + "/zx81-tapes/";
    Bytes island = file_program(tapes + "island.p"), attic = file_program(tapes + "attic.p");
    tg::Bytes sent = zx_name("ISLAND");
    sent.insert(sent.end(), island.begin(), island.end());
    tg::Signal x = tg::render(sent, 44100, tg::Speed(), 0.5, 0.3, {{3000, 6}});
    sent = zx_name("ATTIC");
    sent.insert(sent.end(), attic.begin(), attic.end());
    tg::append(x, tg::render(sent, 44100, tg::Speed(), 2.0));
    std::string w = tg::wav(x);
    const std::string bad = save_tape("first-bad.wav", Bytes(w.begin(), w.end()));
    Bytes named = zx_name("NOGAME");
    Bytes plain = game({{"4310", NONE}}).build();
    named.insert(named.end(), plain.begin(), plain.end());
    const std::string p81 = save_tape("nogame.p81", named);
    const std::string empty = save_tape("empty.p81", {});

    Output r = run({"--scan", tapes + "island-then-attic.wav", bad, p81, empty});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    const std::string island_row = "\t2979\tgame\t4\t5\t9\t5\t3\t5\trows\trows\t";
    const std::string attic_row = "\t1130\tgame\t2\t1\t6\t2\t1\t2\tpacked\trows\t";
    std::string lines = no_crc(r.out).substr(HEAD.size());
    std::string first = lines.substr(0, lines.find('\n') + 1);
    EXPECT_EQ(tapes + "island-then-attic.wav" + island_row + "1\tISLAND\tISLAND\t\t\tgame\n",
              first);
    const std::string attic_line = attic_row + "2\tATTIC\tATTIC\t\t\tgame\n";
    EXPECT_NE(std::string::npos, lines.find("\n" + tapes + "island-then-attic.wav" + attic_line));
    std::string refused = "\t" + bad + ": 0:";   // after the bytes read before it
    EXPECT_NE(std::string::npos, lines.find(refused)) << lines;
    EXPECT_NE(std::string::npos, lines.find("\tunreadable\n" + bad + attic_line)) << lines;
    EXPECT_NE(std::string::npos, lines.find("\n" + p81 + "\t" + std::to_string(plain.size()) +
                                            "\tCannot find BASIC line 4310" +
                                            std::string(8, '\t') +
                                            "\t1\tNOGAME\tNOGAME\t\t\tdamaged game\n"));
    EXPECT_NE(std::string::npos,
              lines.find("\n" + empty + "\t0\t" + empty + ": holds no ZX81 program" +
                         std::string(13, '\t') + "an empty file\tnot a ZX81 file\n"));
    EXPECT_EQ(7, std::count(r.out.begin(), r.out.end(), '\n'));

    // --program names the lines; a tape without the program named is of
    // no kind.
    r = run({"--program", "attic", "--scan", tapes + "island-then-attic.wav", bad,
             tapes + "forest.tzx"});
    EXPECT_EQ(HEAD + tapes + "island-then-attic.wav" + attic_line + bad + attic_line + tapes +
                  "forest.tzx\t0\t" + tapes +
                  "forest.tzx: no program is named attic (it holds 1 program)" +
                  std::string(14, '\t') + "\n",
              no_crc(r.out));
}

namespace {

// The lines of a scan, each as its file's path (after `folder`), its
// verdict, its note and its kind.
std::string walked(const std::string &out, const std::string &folder)
{
    std::string s;
    auto all = rows(out);
    for (size_t i = 1; i < all.size(); i++) {
        const auto &c = all[i];
        std::string path = c.at(0).compare(0, folder.size(), folder) == 0
                               ? c[0].substr(folder.size()) : c[0];
        std::string verdict = c.at(2).compare(0, c[0].size(), c[0]) == 0
                                  ? "NAME" + c[2].substr(c[0].size()) : c[2];
        s += path + " | " + verdict + " | " + c.at(15) + " | " + c.at(16) + "\n";
    }
    return s;
}

void make_dir(const std::string &path)
{
    ASSERT_EQ(0, mkdir(path.c_str(), 0755)) << path;
}

}  // namespace

// A folder is walked with its folders, each in the byte order of its
// names; every regular file in it is scanned whatever its name; a FIFO is
// never opened (the run would wait for a writer), a link to a folder not
// followed (this one makes a loop), a link to a file scanned as the file;
// the names on the command line keep their order.
TEST(Scan, WalksAFolder)
{
    const std::string root = make_folder(), tree = root + "/tree";
    const Bytes image = game().build();
    make_dir(tree);
    make_dir(tree + "/sub");
    make_dir(tree + "/sub/deeper");
    save_bytes(tree + "/b.p", image);
    save_bytes(tree + "/a.game", image);
    save_bytes(tree + "/Z.txt", zx("NOTES"));
    save_bytes(tree + "/sub/deeper/c.p", image);
    save_bytes(tree + "/sub-1.p", image);
    ASSERT_EQ(0, mkfifo((tree + "/pipe.p").c_str(), 0644));
    ASSERT_EQ(0, symlink("..", (tree + "/sub/loop").c_str()));
    ASSERT_EQ(0, symlink("b.p", (tree + "/linked.p").c_str()));
    ASSERT_EQ(0, symlink("nowhere.p", (tree + "/gone.p").c_str()));
    const std::string single = save_temp("single.p", image);

    Output r = run({"--scan", single, tree, single});
    EXPECT_EQ(1, r.status);   // the link to nothing could not be read
    EXPECT_EQ("", r.err);
    const std::string game_row = " | game |  | game\n";
    EXPECT_EQ(single + game_row +
                  "/Z.txt | Cannot find BASIC line 4310 |  | not a ZX81 file\n"
                  "/a.game" + game_row +
                  "/b.p" + game_row +
                  "/gone.p | NAME: No such file or directory |  | unreadable\n"
                  "/linked.p" + game_row +
                  "/pipe.p | NAME: a FIFO: not read | not a regular file | not a ZX81 file\n"
                  "/sub/deeper/c.p" + game_row +
                  "/sub/loop | NAME: a symbolic link to a folder: not followed | "
                  "not a regular file | not a ZX81 file\n"
                  "/sub-1.p" + game_row + single + game_row,
              walked(r.out, tree));

    // A folder given with a separator at its end gets no second one.
    r = run({"--scan", tree + "/sub/"});
    EXPECT_EQ("/sub/deeper/c.p" + game_row + "/sub/loop | NAME: a symbolic link to a folder: "
              "not followed | not a regular file | not a ZX81 file\n",
              walked(r.out, tree));
}

// A folder that cannot be read gets a line of its own, and the walk goes
// on; so does one whose path is too long for the walk's buffer.  As root,
// which reads a folder of mode 000, the program runs as nobody.
TEST(Scan, FoldersThatCannotBeRead)
{
    const std::string root = make_folder(), tree = root + "/tree";
    const Bytes image = game().build();
    ASSERT_EQ(0, chmod(root.c_str(), 0755));
    make_dir(tree);
    make_dir(tree + "/closed");
    make_dir(tree + "/open");
    save_bytes(tree + "/closed/x.p", image);
    save_bytes(tree + "/open/y.p", image);
    ASSERT_EQ(0, chmod((tree + "/closed").c_str(), 0));
    const std::string exe = root + "/zandrift";
    save_bytes(exe, [] {
        std::string s = read_file(ZANDRIFT_EXE);
        return Bytes(s.begin(), s.end());
    }());
    ASSERT_EQ(0, chmod(exe.c_str(), 0755));
    Proc p = geteuid() == 0
                 ? spawn("/usr/bin/setpriv", root,
                         {"--reuid=65534", "--regid=65534", "--clear-groups", exe, "--scan",
                          "tree"},
                         "", "setpriv")
                 : spawn(exe, root, {"--scan", "tree"});
    chmod((tree + "/closed").c_str(), 0755);
    EXPECT_EQ(1, p.status) << p.err;
    EXPECT_EQ("/closed | NAME: Permission denied |  | unreadable\n"
              "/open/y.p | game |  | game\n",
              walked(p.out, "tree"));

    // Folders nested past the walk's buffer for a path: made a step at a
    // time from inside, as no path to the deepest is short enough to make.
    const std::string name(200, 'd');
    int fd = open(tree.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < 25; i++) {
        ASSERT_EQ(0, mkdirat(fd, name.c_str(), 0755));
        int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(fd);
        ASSERT_GE(fd = next, 0);
    }
    close(fd);
    Output r = run({"--scan", tree + "/open", tree + "/" + name});
    EXPECT_EQ(1, r.status);
    auto all = rows(r.out);
    ASSERT_EQ(3u, all.size());
    EXPECT_EQ("game", all[1].at(16));
    EXPECT_EQ(": holds a name whose path is too long to walk",
              all[2].at(2).substr(all[2][0].size()));
    EXPECT_LT(all[2][0].size(), 4096u);
    EXPECT_EQ("unreadable", all[2].at(16));

    // A folder of more names than the walk holds is refused whole, and the
    // walk goes on with the next.
    const std::string many = tree + "/many";
    make_dir(many);
    for (int i = 0; i <= 16384; i++)
        close(open((many + "/" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644));
    r = run({"--scan", many, tree + "/open"});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("/many | NAME: more names than a walk holds: not walked |  | unreadable\n"
              "/open/y.p | game |  | game\n",
              walked(r.out, tree));
}

namespace {

// The scan's line of one file, as its columns.
std::vector<std::string> scanned(const std::string &name, const Bytes &bytes)
{
    std::string path = save_temp(name, bytes);
    auto all = rows(run({"--scan", path}).out);
    return all.size() == 2 ? all[1] : std::vector<std::string>{};
}

Program titled(const Bytes &rem)
{
    Program p = game();
    p.line(1, cat({{TK_REM}, rem}));
    return p;
}

}  // namespace

Bytes text_bytes(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

// The note says what the verdict does not, and the kind sorts the files.
TEST(Scan, NotesAndKinds)
{
    const Bytes image = game().build();
    Bytes extra = image, cut = image, named = zx_name("ATTIC");
    extra.push_back(0x80);
    cut.resize(image.size() - 20);
    named.insert(named.end(), image.begin(), image.end());
    struct Case {
        const char *name;
        Bytes bytes;
        const char *note, *kind;
    } cases[] = {
        {"empty.p", {}, "an empty file", "not a ZX81 file"},
        {"short.p", Bytes(5, 0), "", "not a ZX81 file"},
        {"text.p", zx("THE NOTES OF A COLLECTOR, NOT A PROGRAM AT ALL......."), "",
         "not a ZX81 file"},
        {"extra.p", extra, "ends 1 byte past E_LINE", "game"},
        {"cut.p", cut, "ends 20 bytes before E_LINE", "damaged game"},
        {"named.p", named,
         "a .P81 under another name: a name in front of the program; "
         "renamed to .p81 it reads", "program"},
        {"named.p81", named, "", "game"},
        {"plain.p", game({{"4310", NONE}}).build(), "", "damaged game"},
        {"basic.p", Program().line(10, print_str("HELLO")).build(), "", "program"},
        // a text whose bytes put D_FILE, VARS and E_LINE in order, but
        // whose first line would be numbered past any the ROM lists
        {"demo.dot", text_bytes(zt::read_file(ZANDRIFT_SOURCE_DIR "/examples/demo.dot")), "",
         "not a ZX81 file"},
    };
    for (const Case &c : cases) {
        auto cols = scanned(c.name, c.bytes);
        ASSERT_EQ(17u, cols.size()) << c.name;
        EXPECT_EQ(c.note, cols[15]) << c.name;
        EXPECT_EQ(c.kind, cols[16]) << c.name;
    }
    EXPECT_EQ("ATTIC", scanned("named.p", named).at(13));   // the name in front is its title
}

// Two copies of one program have one CRC, however each is kept: a .P, a
// .P with a byte past E_LINE, a .P81 and a .P81 under another name.  A
// change of one byte changes it.
TEST(Scan, OneProgramOneCrc)
{
    const Bytes image = game().build();
    Bytes extra = image, named = zx_name("ATTIC"), changed = image;
    extra.push_back(0x80);
    named.insert(named.end(), image.begin(), image.end());
    changed[image.size() - 2] ^= 1;
    const std::string crc = scanned("one.p", image).at(14);
    EXPECT_EQ(8u, crc.size());
    EXPECT_EQ(crc, scanned("extra.p", extra).at(14));
    EXPECT_EQ(crc, scanned("one.p81", named).at(14));
    EXPECT_EQ(crc, scanned("named.p", named).at(14));
    EXPECT_NE(crc, scanned("changed.p", changed).at(14));
    EXPECT_EQ("00000000", scanned("empty.p", {}).at(14));   // zip's CRC of no bytes
    EXPECT_EQ("", rows(run({"--scan", temp_path("missing.p")}).out).at(1).at(14));
}

// The title: the tape's name, or the text of the first REM line when it
// reads as text, at most 40 characters.
TEST(Scan, Titles)
{
    struct Case {
        Bytes rem;
        const char *title;
    } cases[] = {
        {zx("  THE LOST CAVES  "), "THE LOST CAVES"},
        {zx("[INVERSE] TITLE"), "INVERSE TITLE"},
        {cat({zx("CAVES "), {TK_QQ}, zx("1983"), {TK_QQ}}), "CAVES \"\" 1983 \"\""},
        {cat({zx("A"), {217}, zx("B")}), "A OR B"},   // OR: a shifted key in a REM
        {zx("A TITLE OF FORTY-FIVE CHARACTERS, CUT AT 40"),
         "A TITLE OF FORTY-FIVE CHARACTERS, CUT AT"},
        {zx("CAVES #1"), "CAVES \xC2\xA3" "1"},
        {{0x2A, 0x0C, 0x40, 0xC9}, ""},   // machine code: LD HL,(16396); RET
        {cat({zx("MC"), {201}}), ""},     // 201, RET, is the function TAN
        {cat({zx("GRAPHIC"), {1}}), ""},  // a block graphic
        {zx("   "), ""},
        {{}, ""},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++)
        EXPECT_EQ(cases[i].title,
                  scanned("rem" + std::to_string(i) + ".p", titled(cases[i].rem).build()).at(13))
            << i;

    // Only the first REM line counts, and only a line that begins with REM.
    Program p = game();
    p.line(1, {TK_PRINT});
    p.line(2, cat({{TK_REM}, {0x2A, 0xC9}}));
    p.line(3, cat({{TK_REM}, zx("LATER")}));
    EXPECT_EQ("", scanned("second.p", p.build()).at(13));
}
