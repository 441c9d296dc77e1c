// Fuzz target: --apply with a document.  The fuzzer's bytes as a .P file,
// given its own export, that export with structured edits (a number, a
// code, a keyword or a text changed, a text left out, a line or a message
// added, as a user edits a document), that export with one byte changed,
// and the bytes themselves as the document.  A game that lists must come
// back from its own export byte for byte, as far as a ZX81 loads it (or be
// refused because its areas cannot be laid out anew, or its export holds
// more than any ZX81 program); a game that an edit made must list without
// failure and come back from its own export in the same way.  The export
// fails exactly when the listing does (the export target checks that), so
// its status says whether a game lists.
#include <string.h>

#include <string>

#include "fuzz_support.h"

namespace {

#define LOAD_MAX (65536 - 16393)   // the bytes of a .P file a ZX81 loads

const char NOT_LAID_OUT[] = "The game's ";   // areas that cannot be laid out anew

// Whether `said` ends with the refusal of a game that cannot be made anew
// from its export.
bool refused(const std::string &said)
{
    std::string reason = fz::last_message(said);
    return reason.compare(0, sizeof NOT_LAID_OUT - 1, NOT_LAID_OUT) == 0
        || reason.find("holds more text than") != std::string::npos
        || reason.find("holds more items than") != std::string::npos;
}

// The place of occurrence k (of all there are, cycling) of `key` in `doc`.
size_t nth(const std::string &doc, const char *key, unsigned k)
{
    size_t count = 0, at;
    for (at = doc.find(key); at != std::string::npos; at = doc.find(key, at + 1))
        count++;
    if (!count)
        return std::string::npos;
    k %= (unsigned)count;
    for (at = doc.find(key); k > 0; k--)
        at = doc.find(key, at + 1);
    return at;
}

// The end of the JSON string whose text begins at `at`: its closing quote.
size_t string_end(const std::string &doc, size_t at)
{
    while (at < doc.size() && doc[at] != '"')
        at += doc[at] == '\\' ? 2 : 1;
    return at;
}

const char *const KEYS[] = {
    "\"value\": ", "\"to\": ", "\"number\": ", "\"location\": ", "\"object\": ", "\"carry\": ",
};
const char *const VALUES[] = {
    "0", "1", "-1", "9", "12", "99", "100", "-10", "2147483648", "1e1", "3.0", "\"x\"", "null",
};
const char *const KEYWORDS[] = {
    "\"SWAP\"", "\"AUTOG\"", "\"PRESENT\"", "\"LET\"", "\"GOTO\"", "\"DONE\"", "null", "\"NO\"",
};
const char *const INSERTS[] = {
    "a", "~", "\\n", "\\\"", "(", "[", "\xc3\x89", " PRINT ", "]", "9", " REM ", "00",
};
const char *const ADDED[] = {
    "{\"number\": 5140, \"text\": \" PRINT \\\"NEW\\\"\"},",
    "{\"number\": 14, \"lines\": [{\"number\": 5140, \"text\": \" PRINT \\\"NEW\\\"\"}]},",
    "{\"conditions\": [{\"code\": \"A\", \"operands\": [{\"value\": 1}]}]},",
    "{\"word\": {\"number\": 3}, \"to\": 1},",
};
const char *const LISTS[] = { "\"lines\": [", "\"messages\": [", "\"rows\": [", "\"exits\": [" };

// The value after occurrence c of `key` replaced by `by`.
void replace_value(std::string *d, const char *key, unsigned c, const char *by)
{
    size_t at = nth(*d, key, c);
    if (at == std::string::npos)
        return;
    at += strlen(key);
    d->replace(at, d->find_first_of(",\n}", at) - at, by);
}

// A text edited: `add` put in at the place b chooses, not inside an escape.
void insert_text(std::string *d, uint8_t b, unsigned c, const char *add)
{
    size_t at = nth(*d, "\"text\": \"", c);
    if (at == std::string::npos)
        return;
    at += 9;
    size_t end = string_end(*d, at);
    size_t into = at + (end > at ? b % (end - at + 1) : 0);
    while (into > at && (*d)[into - 1] == '\\')
        into--;
    d->insert(into, add);
}

// A text left out, the members around it kept.
void erase_text(std::string *d, unsigned c)
{
    size_t at = nth(*d, "\"text\": \"", c);
    if (at == std::string::npos)
        return;
    size_t end = string_end(*d, at + 9);
    if (end + 1 < d->size() && (*d)[end + 1] == ',')
        d->erase(at, end + 2 - at);
}

// The export `doc` edited as the bytes a, b and c choose: the way a user
// edits a document, and the ways one might break it.
std::string edited(const std::string &doc, uint8_t a, uint8_t b, uint8_t c)
{
    std::string d = doc;
    size_t at;
    switch (a % 6) {
    case 0:   // a number
        replace_value(&d, KEYS[b % 6], c, VALUES[(b / 6 + c) % 13]);
        break;
    case 1:   // a code
        if ((at = nth(d, "\"code\": \"", c)) != std::string::npos)
            d[at + 9] = (char)(b % 3 ? 'A' + b % 26 : ".[?"[b % 3]);
        break;
    case 2:   // a keyword
        replace_value(&d, "\"keyword\": ", c, KEYWORDS[b % 8]);
        break;
    case 3:   // a text
        insert_text(&d, b, c, INSERTS[(b + c) % 12]);
        break;
    case 4:   // a text left out
        erase_text(&d, c);
        break;
    default:   // a line, a message, a row or an exit added
        if ((at = nth(d, LISTS[b % 4], c)) != std::string::npos)
            d.insert(at + strlen(LISTS[b % 4]), ADDED[b % 4]);
        break;
    }
    return d;
}

// A game that --apply made: it lists, and its own export gives it back
// (or is refused as the game's would be).
void check_made(const std::string &made)
{
    FILE *in = fz::open_input((const uint8_t *)made.data(), made.size());
    static std::string text, again, said;   // kept from run to run, with their room
    if (fz::run_on(in, {"--json", "made.p"}, &text) != 0)   // as the listing fails
        fz::finding("a game that an edit made does not list");
    int status = fz::apply_on(in, text, &again, &said);
    if (status == 0 && again != made)
        fz::finding("a game that an edit made does not come back from its own export");
    if (status != 0 && said.find(NOT_LAID_OUT) == std::string::npos
        && said.find("holds more") == std::string::npos)
        fz::finding("a game that an edit made is refused its own export");
    fclose(in);
}

// The game's own export: it gives the game back as far as a ZX81 loads it.
void own_export(FILE *in, const uint8_t *data, size_t size, const std::string &text)
{
    static std::string made, said;
    int status = fz::apply_on(in, text, &made, &said);
    size_t kept = size < LOAD_MAX ? size : LOAD_MAX;
    if (status == 0 && (made.size() != kept || (kept && memcmp(made.data(), data, kept) != 0)))
        fz::finding("a game does not come back from its own export");
    if (status != 0 && !refused(said))
        fz::finding("a game that lists is refused its own export");
    if (status != 0)
        return;
    for (size_t k = 0; k + 2 < size && k < 9; k += 3) {   // edits as the data chooses
        std::string doc = edited(text, data[k], data[k + 1], data[size - 1 - k]);
        if (fz::apply_on(in, doc, &made, &said) == 0)
            check_made(made);
    }
}

}  // namespace

void fz::apply_target(const uint8_t *data, size_t size)
{
    FILE *in = open_input(data, size);
    static std::string text, made, said;   // kept from run to run, with their room
    int listed = run_on(in, {"--json", "fuzz.p"}, &text);   // as the listing fails
    if (listed == 0)
        own_export(in, data, size, text);
    if (!text.empty()) {   // one byte of it changed, as the data chooses
        size_t at = size ? (size_t)(data[0] | data[size / 2] << 8) : 0;
        text[at % text.size()] = (char)(size ? data[size - 1] : 0);
        apply_on(in, text, &made, &said);
    }
    apply_on(in, std::string((const char *)data, size), &made, &said);   // the bytes as a document
    fclose(in);
}
