// Fuzz target: the listing and its views.  The fuzzer's bytes as a .P
// file, listed plain, verbose, and verbose with the sections left out that
// the input's last byte chooses; then its program (--basic), its variables
// (--vars), its check and a scan of it.  Every run ends with status 0 or 1,
// and one that fails says so: a message, or for --check its findings.  The
// scan reads the file (status 0), and its verdict, the row's third column,
// is "game" for a file that lists and else the message that the plain
// listing ends with.
#include <string.h>

#include <string>

#include "fuzz_support.h"

namespace {

const char *const SKIPS[8] = {
    "-sc", "-so", "-sl", "-sm", "-sn", "-sv", "-ss", "-sw",
};

const char WARNING[] = "Floating-point parser can't handle this";

// A run that failed without a word is a finding.
void said_why(int status, const std::string &said, const char *what)
{
    if (status == 1 && said.empty())
        fz::finding(what);
}

// The listing, verbose, without the sections whose bits `choice` sets.
void without_sections(FILE *in, unsigned choice)
{
    const char *args[10] = {"-v"};   // and 8 skips, the file
    size_t n = 1;
    for (int i = 0; i < 8; i++)
        if (choice & (1u << i))
            args[n++] = SKIPS[i];
    args[n++] = "fuzz.p";
    std::string said;
    said_why(fz::run_args(in, n, args, 0, &said), said, "a listing without sections failed silently");
}

// Column k (from 0) of the scan's row, which follows its heading.
std::string scan_column(const std::string &scan, int k)
{
    size_t at = scan.find('\n');
    for (int i = 0; at != std::string::npos && i < k; i++)
        at = scan.find('\t', at + 1);
    if (at == std::string::npos)
        fz::finding("the scan wrote no row, or a short one");
    size_t end = scan.find_first_of("\t\n", at + 1);
    return scan.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

// The scan's verdict against the plain listing's ending.
void scan_verdict(FILE *in, int listed, const std::string &said)
{
    std::string scan;
    if (fz::run_on(in, {"--scan", "fuzz.p"}, &scan) != 0)
        fz::finding("the scan of one file failed");
    std::string verdict = scan_column(scan, 2), last = fz::last_message(said);
    if (listed == 0 ? verdict != "game" : verdict != last || last == WARNING)
        fz::finding("the scan's verdict is not the listing's ending");
}

}  // namespace

void fz::listing_target(const uint8_t *data, size_t size)
{
    FILE *in = open_input(data, size);
    static std::string said, more, out;   // kept from run to run, with their room
    int listed = run_on(in, {"fuzz.p"}, 0, &said);
    said_why(listed, said, "the listing failed silently");
    said_why(run_on(in, {"-v", "fuzz.p"}, 0, &more), more, "the verbose listing failed silently");
    without_sections(in, size ? data[size - 1] : 0);
    said_why(run_on(in, {"--basic", "fuzz.p"}, 0, &more), more, "--basic failed silently");
    said_why(run_on(in, {"--vars", "fuzz.p"}, 0, &more), more, "--vars failed silently");
    int checked = run_on(in, {"--check", "fuzz.p"}, &out, &more);
    said_why(checked, more + out, "--check failed silently");
    scan_verdict(in, listed, said);
    fclose(in);
}
