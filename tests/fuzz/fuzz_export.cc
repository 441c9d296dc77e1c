// Fuzz target: the exports.  The fuzzer's bytes as a .P file, exported as
// JSON and as the map.  The JSON must be one document whatever the file
// holds, with a member "failure" exactly when the run fails, holding the
// message that the run and the plain listing end with; it fails exactly
// when the listing does.  The map must be one digraph, which shows a
// failure as a node "failure".  A tape (bytes that begin as a WAV or a
// TZX, whatever the name) that is refused makes no output at all, with
// the listing's refusal.
#include <cstring>
#include <string>

#include "fuzz_support.h"

namespace {

// The strings are kept from run to run: a document may be many megabytes.
// Whether the bytes are a tape by their first bytes, as a WAV or a TZX is
// known whatever its name.
bool tape_bytes(const uint8_t *data, size_t size)
{
    return (size >= 12 && memcmp(data, "RIFF", 4) == 0 && memcmp(data + 8, "WAVE", 4) == 0)
        || (size >= 7 && memcmp(data, "ZXTape!", 7) == 0);
}

void check_json(FILE *in, bool tape)
{
    static std::string text, said, failure, listed_said;
    int status = fz::run_on(in, {"--json", "fuzz.p"}, &text, &said);
    int listed = fz::run_on(in, {"fuzz.p"}, 0, &listed_said);
    if (tape && status == 1 && text.empty()) {   // a refused tape: no document
        if (listed != 1 || fz::last_message(said) != fz::last_message(listed_said))
            fz::finding("--json refuses a tape that the listing does not refuse so");
        return;
    }
    if (!fz::json_document(text, &failure))
        fz::finding("--json wrote no single JSON document");
    if (status != listed)
        fz::finding("--json and the listing end with different statuses");
    if (status == 1 && (failure.empty() || failure != fz::last_message(said)))
        fz::finding("--json failed without its message in the document");
    if (status == 0 && !failure.empty())
        fz::finding("--json wrote a failure and ended with status 0");
    if (status == 1 && failure != fz::last_message(listed_said))
        fz::finding("--json fails with another message than the listing's");
}

void check_dot(FILE *in, bool tape)
{
    static std::string graph;
    int status = fz::run_on(in, {"--dot", "fuzz.p"}, &graph);
    if (tape && status == 1 && graph.empty())
        return;   // a refused tape, as check_json found
    if (!fz::dot_document(graph))
        fz::finding("--dot wrote no single digraph");
    if (status == 1 && graph.find("\n  \"failure\" [") == std::string::npos)
        fz::finding("--dot failed without showing it");
}

}  // namespace

void fz::export_target(const uint8_t *data, size_t size)
{
    FILE *in = open_input(data, size);
    check_json(in, tape_bytes(data, size));
    check_dot(in, tape_bytes(data, size));
    fclose(in);
}
