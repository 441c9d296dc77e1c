/*
 * Gives the tests their ways to load an image, run code on it and collect what it prints. An image
 * built in memory goes either through load into the global state, after which capture runs a
 * function on that state, or through save_temp to a real file that run passes to the command line
 * entry point. Both of these work inside the test process, with temporary streams in place of
 * standard output and error. spawn instead starts a real executable in a child process and reads
 * its output back from files. Failures of the helpers' own system calls are mostly thrown as
 * exceptions, apart from the status a tested routine returns.
 */
#include "support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/fail.h"
#include "base/output.h"
#include "cli/run.h"
#include "game/analyse.h"
#include "game/game.h"
#include "zx81/charset.h"

namespace zt {

namespace {

FILE *temp_stream()
{
    FILE *f = tmpfile();
    if (!f)
        throw std::runtime_error("tmpfile failed");
    return f;
}

}  // namespace

// Reads from the start, wherever the stream stood: the flush pushes out pending writes before the
// rewind. Appending by count keeps zero bytes.
std::string rest_of(FILE *f)
{
    std::string s;
    char buf[65536];
    size_t n;
    fflush(f);
    rewind(f);
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    return s;
}

std::vector<std::filesystem::path> p_files(const std::filesystem::path &dir)
{
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::directory_entry &e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".p")
            files.push_back(e.path());
    // A directory iterator promises no order, so sorting makes the list the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}


std::string usage(const std::string &name)
{
    return "Syntax: " + name + " {options} filename\n"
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
           "    -v:  Verbose output\n";
}

// Pads to at least four lower-case digits: 9 gives "0009" and 16509 gives "407d".
std::string hex4(unsigned address)
{
    char b[8];
    std::snprintf(b, sizeof b, "%04x", address);
    return b;
}

std::string sp(int n)
{
    return std::string((size_t)n, ' ');
}

// With ZANDRIFT_SEED_DIR set, every image a test lists is kept there too:
// the fuzzer's seeds.
static void keep_seed(const pb::Bytes &image)
{
    const char *dir = getenv("ZANDRIFT_SEED_DIR");
    if (!dir || !*dir)
        return;
    unsigned long long h = 1469598103934665603ULL;   // FNV-1a
    for (uint8_t b : image)
        h = (h ^ b) * 1099511628211ULL;
    // The name comes from the contents alone, so listing the same image again rewrites the same
    // file instead of adding another.
    char name[32];
    snprintf(name, sizeof name, "/%016llx.p", h);
    pb::save_bytes(dir + std::string(name), image);
}

void load(const pb::Bytes &image)
{
    keep_seed(image);
    // The state is reset before loading so that nothing from an earlier test carries over.
    fresh_state();
    FILE *f = temp_stream();
    // The data pointer of an empty vector may be null, so nothing is written and the loader sees
    // an empty file.
    if (!image.empty())
        fwrite(image.data(), 1, image.size(), f);
    rewind(f);
    unsigned long loaded;
    if (load_game(f, &loaded) != 0)
        throw std::runtime_error("the image would not load");
    fclose(f);
}

// Runs body with output and errors sent to temporary files. A failure that jumps to fail_jump ends
// body early, and its code becomes the status; a normal return gives 0. What was printed before
// the failure is still collected.
Output capture(const std::function<void()> &body)
{
    FILE *out = temp_stream();
    FILE *err = temp_stream();
    Output r;
    errfile = err;
    out_open(out, "standard output");
    fail_quiet = 0;
    // This must be set before body runs, as it is where a failure lands. The direct call yields 0
    // and a jump yields a nonzero code, which selects the other branch.
    r.status = setjmp(fail_jump);
    if (r.status == 0) {
        inverse = 0;
        body();
        out_flush();
    } else {
        end_after_failure();
    }
    r.out = rest_of(out);
    r.err = rest_of(err);
    fclose(out);
    fclose(err);
    return r;
}

Output run(const std::vector<std::string> &args)
{
    std::vector<std::string> copy = args;
    copy.insert(copy.begin(), "zandrift");
    // The pointers refer into the strings of copy, so copy must be complete before they are taken:
    // a later insert could move the strings. The closing null is not counted in argc.
    std::vector<char *> argv;
    for (auto &a : copy)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    FILE *out = temp_stream();
    FILE *err = temp_stream();
    Output r;
    r.status = zandrift_main((int)copy.size(), argv.data(), out, err);
    r.out = rest_of(out);
    r.err = rest_of(err);
    fclose(out);
    fclose(err);
    return r;
}

std::string make_folder()
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/zandrift-exe-XXXXXX";
    if (!mkdtemp(tmpl))
        throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

void limit_file_size(long bytes)
{
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = (rlim_t)bytes;
    // With the signal ignored, a write past the limit fails with an error instead of killing the
    // process. The limit holds for the whole calling process, so spawn sets it only in the child.
    signal(SIGXFSZ, SIG_IGN);   // kept across exec
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Runs the program in `folder` with argument 0 `name`, then `args`.  Its
// standard output goes to `stdout_to` when given (e.g. /dev/full), else it
// is captured; standard error is always captured.  The captures lie beside
// the folder, not in it.

Proc spawn(const std::string &exe, const std::string &folder,
           const std::vector<std::string> &args, const std::string &stdout_to,
           const std::string &name, long file_limit)
{
    const std::string out_path = folder + ".stdout";
    const std::string err_path = folder + ".stderr";
    const std::string to = stdout_to.empty() ? out_path : stdout_to;
    std::vector<std::string> all = args;
    all.insert(all.begin(), name);
    std::vector<char *> argv;
    for (std::string &a : all)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);

    // Parent and child would otherwise both hold a copy of any unwritten output. The child also
    // leaves by _exit, which flushes nothing.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The output files are opened before chdir, so relative paths for them start from the
        // caller's folder. A relative exe, however, is looked up from the new folder. Status 127
        // marks a failed setup or exec.
        if (out < 0 || err < 0 || chdir(folder.c_str()) != 0 ||
            dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(127);
        close(out);
        close(err);
        // A negative limit means none.
        if (file_limit >= 0)
            limit_file_size(file_limit);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) != pid)
        throw std::runtime_error("waitpid failed");
    Proc r;
    // A child killed by a signal has no exit code and reports -1.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    // A given target is not read back; /dev/full, for one, would deliver zeros without end.
    r.out = stdout_to.empty() ? zt::read_file(out_path) : "";
    r.err = zt::read_file(err_path);
    return r;
}

Output run_only(const pb::Program &p, const std::string &name,
                const std::string &keep, bool verbose)
{
    std::vector<std::string> args;
    // Passes each skip option except the one in keep, so "-sm" leaves just the messages unskipped.
    // A keep that matches none skips all eight.
    for (const char *s : {"-sc", "-so", "-sl", "-sm", "-sn", "-sv", "-ss", "-sw"})
        if (keep != s)
            args.push_back(s);
    if (verbose)
        args.push_back("-v");
    args.push_back(save_temp(name, p.build()));
    return run(args);
}

Output routine(const pb::Program &p, const std::function<void()> &body)
{
    // Loading happens outside the capture, so an image that will not load throws, while a failure
    // in analyse or body ends up in the status.
    load(p.build());
    return capture([&] {
        analyse();
        body();
    });
}

pb::Bytes msgs_line()
{
    return pb::cat({{pb::TK_GOTO}, pb::number(5000)});
}

pb::Program full_game(bool with_process_table)
{
    pb::Program p;
    p.line(10, pb::print_str("HELLO"));
    // The jump goes to 5000, which has no line of its own; on the ZX81 it continues at the next
    // one, here 5010.
    p.line(4310, msgs_line());
    p.line(5010, pb::print_str("MSG ONE"));
    p.line(8010, pb::print_str("ROOM ONE"));
    p.num_var('O', 1);
    p.char_array2('A', 12, {"0100A01.D01"});
    if (with_process_table)
        p.char_array2('C', 6, {"A01.L"});
    // The number O and the character array O are separate variables in ZX81 BASIC, so both can
    // exist.
    p.char_array2('O', 4, {"LAMP"});
    p.num_array('Q', {1});
    p.char_array2('M', 4, {"0101"});
    p.char_array2('V', 6, {"01GO"});
    p.char_array2('T', 4, {"0101"});
    return p;
}

std::string shared_folder(const std::string &name)
{
    // The macro must expand to a string literal, since it is joined to the next literal at compile
    // time.
    return ZANDRIFT_SOURCE_DIR "/../shared/" + name;
}

std::string shared_missing(const std::string &folder)
{
    return "The shared test data is missing: " + folder +
           " (the tests need the folder shared, with zx81-files and zx81-print, "
           "beside the clone)";
}

std::string temp_path(const std::string &name)
{
    // The folder is made on the first call and shared for the rest of the process, so two files
    // saved under one name overwrite each other.
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/zandrift-test-XXXXXX";
        if (!mkdtemp(tmpl))
            throw std::runtime_error("mkdtemp failed");
        dir = tmpl;
    }
    return dir + "/" + name;
}

std::string save_temp(const std::string &name, const pb::Bytes &image)
{
    std::string path = temp_path(name);
    keep_seed(image);
    pb::save_bytes(path, image);
    return path;
}

std::string read_file(const std::string &path)
{
    // Binary mode keeps the bytes unchanged. A file that cannot be opened throws, whereas an empty
    // one gives an empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace zt
