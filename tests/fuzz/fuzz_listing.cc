// libFuzzer target: the fuzzer's bytes as a .P file, run in-process as the
// listing plain, verbose, and verbose with sections left out as the input's
// last byte chooses, then in every other mode: the JSON export, the map, the
// program, the variables, the check and a scan; then --apply of the game's
// own export, of that export with one byte changed, with structured edits
// (a number, a code, a keyword or a text changed, a text left out, a line
// or a message added, as a user edits a document), and of the bytes
// themselves as the document.  Every run must end with status 0 or 1, the
// JSON must parse, the scan's verdict must be the message the plain listing
// ends with, and a game's own export must give the game back (or be refused
// because its areas cannot be laid out anew, or its export is larger than
// any ZX81 program); a game that an edit made must list without failure and
// give itself back from its own export in the same way.  A crash, a
// sanitizer report, a hang, another status, a JSON that does not parse, a
// verdict that differs or another file is a finding.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <unistd.h>

#include <string>

#include "cli/run.h"

static const char *const SKIPS[8] = {
    "-sc", "-so", "-sl", "-sm", "-sn", "-sv", "-ss", "-sw",
};

static int run(FILE *in, FILE *out, int argc, const char **argv)
{
    rewind(in);
    int status = zandrift_main_on(in, argc, (char **)argv, out, out);
    if (status != 0 && status != 1)
        abort();
    return status;
}

// A small JSON checker: whether text[*i..] holds one value.
static int value(const char *s, size_t n, size_t *i);

static void blank(const char *s, size_t n, size_t *i)
{
    while (*i < n && (s[*i] == ' ' || s[*i] == '\n'))
        (*i)++;
}

static int string(const char *s, size_t n, size_t *i)
{
    if (*i >= n || s[*i] != '"')
        return 0;
    for ((*i)++; *i < n; (*i)++) {
        unsigned char c = (unsigned char)s[*i];
        if (c == '"') {
            (*i)++;
            return 1;
        }
        if (c < 32)
            return 0;   // a control code must be escaped
        if (c == '\\') {
            (*i)++;
            if (*i >= n || !strchr("\"\\/bfnrtu", s[*i]))
                return 0;
            if (s[*i] == 'u') {
                for (int k = 0; k < 4; k++)
                    if (++*i >= n || !strchr("0123456789abcdefABCDEF", s[*i]))
                        return 0;
            }
        }
    }
    return 0;
}

static int number(const char *s, size_t n, size_t *i)
{
    size_t start = *i;
    if (*i < n && s[*i] == '-')
        (*i)++;
    while (*i < n && s[*i] >= '0' && s[*i] <= '9')
        (*i)++;
    return *i > start && s[*i - 1] != '-';
}

static int word(const char *s, size_t n, size_t *i, const char *w)
{
    size_t len = strlen(w);
    if (*i + len > n || memcmp(s + *i, w, len) != 0)
        return 0;
    *i += len;
    return 1;
}

static int container(const char *s, size_t n, size_t *i, char end, int keyed)
{
    (*i)++;
    blank(s, n, i);
    if (*i < n && s[*i] == end) {
        (*i)++;
        return 1;
    }
    for (;;) {
        blank(s, n, i);
        if (keyed) {
            if (!string(s, n, i))
                return 0;
            blank(s, n, i);
            if (*i >= n || s[(*i)++] != ':')
                return 0;
        }
        if (!value(s, n, i))
            return 0;
        blank(s, n, i);
        if (*i < n && s[*i] == ',') {
            (*i)++;
            continue;
        }
        return *i < n && s[(*i)++] == end;
    }
}

static int value(const char *s, size_t n, size_t *i)
{
    blank(s, n, i);
    if (*i >= n)
        return 0;
    switch (s[*i]) {
    case '{': return container(s, n, i, '}', 1);
    case '[': return container(s, n, i, ']', 0);
    case '"': return string(s, n, i);
    case 't': return word(s, n, i, "true");
    case 'f': return word(s, n, i, "false");
    case 'n': return word(s, n, i, "null");
    default: return number(s, n, i);
    }
}

// Whether the export's text is one JSON object and nothing else.
static int one_document(const char *s, size_t n)
{
    size_t i = 0;
    if (n == 0 || s[0] != '{' || !value(s, n, &i))
        return 0;
    blank(s, n, &i);
    return i == n;
}

static void save(const char *path, const void *bytes, size_t n)
{
    FILE *f = fopen(path, "wb");
    if (!f || fwrite(bytes, 1, n, f) != n || fclose(f) != 0)
        abort();
}

// The bytes of the file at `path` (malloc'd), or 0 when there is none.
static char *load(const char *path, size_t *n)
{
    FILE *f = fopen(path, "rb");
    char *bytes = (char *)malloc(65536 + 1);
    *n = 0;
    if (!f) {
        free(bytes);
        return 0;
    }
    *n = fread(bytes, 1, 65536, f);
    fclose(f);
    return bytes;
}

#define LOAD_MAX (65536 - 16393)   // the bytes of a .P file a ZX81 loads

// --apply of `doc` to the game in `in`: its status, the new file in *made
// (0 when none) and what it said in *said.
static int apply(FILE *in, const char *doc, size_t doc_len, char **made,
                 size_t *made_len, char **said)
{
    static char doc_path[64], out_path[64];
    size_t said_len;
    if (!doc_path[0]) {
        const char *tmp = getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp";
        snprintf(doc_path, sizeof doc_path, "%.40s/zandrift-fuzz-%d.json", tmp, (int)getpid());
        snprintf(out_path, sizeof out_path, "%.40s/zandrift-fuzz-%d.p", tmp, (int)getpid());
    }
    save(doc_path, doc, doc_len);
    remove(out_path);
    FILE *err = open_memstream(said, &said_len);
    const char *args[] = {"zandrift", "--apply", doc_path, "fuzz.p", "-o", out_path, 0};
    rewind(in);
    int status = zandrift_main_on(in, 6, (char **)args, err, err);
    fclose(err);
    if (status != 0 && status != 1)
        abort();
    *made = load(out_path, made_len);
    if ((status == 0) != (*made != 0))   // a file exactly when all went well
        abort();
    return status;
}

// The place of occurrence k (of all there are, cycling) of `key` in `doc`.
static size_t nth(const std::string &doc, const char *key, unsigned k)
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
static size_t string_end(const std::string &doc, size_t at)
{
    while (at < doc.size() && doc[at] != '"')
        at += doc[at] == '\\' ? 2 : 1;
    return at;
}

// The export `doc` edited as the bytes a, b and c choose: the way a user
// edits a document, and the ways one might break it.
static std::string edited(const std::string &doc, uint8_t a, uint8_t b, uint8_t c)
{
    static const char *const keys[] = {
        "\"value\": ", "\"to\": ", "\"number\": ", "\"location\": ", "\"object\": ", "\"carry\": ",
    };
    static const char *const values[] = {
        "0", "1", "-1", "9", "12", "99", "100", "-10", "2147483648", "1e1", "3.0", "\"x\"", "null",
    };
    static const char *const keywords[] = {
        "\"SWAP\"", "\"AUTOG\"", "\"PRESENT\"", "\"LET\"", "\"GOTO\"", "\"DONE\"", "null", "\"NO\"",
    };
    static const char *const inserts[] = {
        "a", "~", "\\n", "\\\"", "(", "[", "\xc3\x89", " PRINT ", "]", "9", " REM ", "00",
    };
    static const char *const added[] = {
        "{\"number\": 5140, \"text\": \" PRINT \\\"NEW\\\"\"},",
        "{\"number\": 14, \"lines\": [{\"number\": 5140, \"text\": \" PRINT \\\"NEW\\\"\"}]},",
        "{\"conditions\": [{\"code\": \"A\", \"operands\": [{\"value\": 1}]}]},",
        "{\"word\": {\"number\": 3}, \"to\": 1},",
    };
    static const char *const lists[] = { "\"lines\": [", "\"messages\": [", "\"rows\": [", "\"exits\": [" };
    std::string d = doc;
    size_t at, end;
    switch (a % 6) {
    case 0:   // a number
        if ((at = nth(d, keys[b % 6], c)) != std::string::npos) {
            at += strlen(keys[b % 6]);
            end = d.find_first_of(",\n}", at);
            d.replace(at, end - at, values[(b / 6 + c) % 13]);
        }
        break;
    case 1:   // a code
        if ((at = nth(d, "\"code\": \"", c)) != std::string::npos)
            d[at + 9] = (char)(b % 3 ? 'A' + b % 26 : ".[?"[b % 3]);
        break;
    case 2:   // a keyword
        if ((at = nth(d, "\"keyword\": ", c)) != std::string::npos) {
            at += 11;
            end = d.find_first_of(",\n}", at);
            d.replace(at, end - at, keywords[b % 8]);
        }
        break;
    case 3:   // a text
        if ((at = nth(d, "\"text\": \"", c)) != std::string::npos) {
            at += 9;
            end = string_end(d, at);
            size_t into = at + (end > at ? b % (end - at + 1) : 0);
            while (into > at && d[into - 1] == '\\')   // not inside an escape
                into--;
            d.insert(into, inserts[(b + c) % 12]);
        }
        break;
    case 4:   // a text left out, the members kept
        if ((at = nth(d, "\"text\": \"", c)) != std::string::npos) {
            end = string_end(d, at + 9);
            if (end + 1 < d.size() && d[end + 1] == ',')
                d.erase(at, end + 2 - at);
        }
        break;
    default:   // a line, a message, a row or an exit added
        if ((at = nth(d, lists[b % 4], c)) != std::string::npos)
            d.insert(at + strlen(lists[b % 4]), added[b % 4]);
        break;
    }
    return d;
}

// A game that --apply made: it lists, and its own export gives it back
// (or is refused as the game's would be).
static void check_made(const char *made, size_t made_len)
{
    static FILE *null = fopen("/dev/null", "w");
    static const char refused[] = "The game's ";
    char *text = 0, *again, *said;
    size_t len = 0, again_len;
    FILE *in = fmemopen((void *)made, made_len, "rb");
    const char *plain[] = {"zandrift", "made.p", 0};
    const char *as_json[] = {"zandrift", "--json", "made.p", 0};
    if (!in || run(in, null, 2, plain) != 0)
        abort();
    FILE *json = open_memstream(&text, &len);
    rewind(in);
    zandrift_main_on(in, 3, (char **)as_json, json, null);
    fclose(json);
    int status = apply(in, text, len, &again, &again_len, &said);
    if (status == 0 && (again_len != made_len || memcmp(again, made, made_len) != 0))
        abort();
    if (status != 0 && !strstr(said, refused) && !strstr(said, "holds more"))
        abort();
    free(again);
    free(said);
    free(text);
    fclose(in);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FILE *null = fopen("/dev/null", "w");
    static const uint8_t nothing = 0;
    // An empty file and one zero byte make the same image.
    FILE *in = size ? fmemopen((void *)data, size, "rb")
                    : fmemopen((void *)&nothing, 1, "rb");
    if (!in)
        abort();

    char *said = 0;
    size_t said_len = 0;
    FILE *err = open_memstream(&said, &said_len);
    const char *plain[] = {"zandrift", "fuzz.p", 0};
    rewind(in);
    int listed = zandrift_main_on(in, 2, (char **)plain, null, err);
    fclose(err);
    if (listed != 0 && listed != 1)
        abort();
    const char *verbose[] = {"zandrift", "-v", "fuzz.p", 0};
    run(in, null, 3, verbose);

    const char *skips[12] = {"zandrift", "-v"};   // and 8 skips, the file, 0
    int argc = 2;
    unsigned choice = size ? data[size - 1] : 0;
    for (int i = 0; i < 8; i++)
        if (choice & (1u << i))
            skips[argc++] = SKIPS[i];
    skips[argc++] = "fuzz.p";
    skips[argc] = 0;
    run(in, null, argc, skips);

    char *text = 0;
    size_t len = 0;
    FILE *json = open_memstream(&text, &len);
    const char *as_json[] = {"zandrift", "--json", "fuzz.p", 0};
    rewind(in);
    int status = zandrift_main_on(in, 3, (char **)as_json, json, null);
    fclose(json);
    if ((status != 0 && status != 1) || !one_document(text, len))
        abort();

    // The game's own export gives it back, as far as a ZX81 loads it.
    char *made, *applied;
    size_t made_len;
    static const char refused[] = "The game's ";   // areas that cannot be laid out anew
    status = apply(in, text, len, &made, &made_len, &applied);
    size_t kept = size < LOAD_MAX ? size : LOAD_MAX;
    if (listed == 0 && status == 0
        && (made_len != (size ? kept : 0) || memcmp(made, data, made_len) != 0))
        abort();
    const char *reason = applied;   // the last line: warnings may come first
    for (const char *p = applied; *p; p++)
        if (p[0] == '\n' && p[1])
            reason = p + 1;
    if (listed == 0 && status != 0 && strncmp(reason, refused, sizeof refused - 1) != 0
        && !strstr(reason, "holds more text than") && !strstr(reason, "holds more items than"))
        abort();
    free(made);
    free(applied);
    if (listed == 0 && status == 0) {   // edits as a user makes them, as the data chooses
        const std::string own(text, len);
        for (size_t k = 0; k + 2 < size && k < 9; k += 3) {
            std::string doc = edited(own, data[k], data[k + 1], data[size - 1 - k]);
            if (apply(in, doc.data(), doc.size(), &made, &made_len, &applied) == 0)
                check_made(made, made_len);
            free(made);
            free(applied);
        }
    }
    if (len > 0) {   // one byte of it changed, as the data chooses
        text[(size ? data[0] | data[size / 2] << 8 : 0) % len] = (char)(size ? data[size - 1] : 0);
        apply(in, text, len, &made, &made_len, &applied);
        free(made);
        free(applied);
    }
    free(text);
    apply(in, (const char *)data, size, &made, &made_len, &applied);   // the bytes as a document
    free(made);
    free(applied);

    static const char *const MODES[] = {"--dot", "--basic", "--vars", "--check"};
    for (const char *mode : MODES) {
        const char *args[] = {"zandrift", mode, "fuzz.p", 0};
        run(in, null, 3, args);
    }

    // The scan's verdict, its third column, against the listing's last
    // message (the number warnings aside).
    FILE *scan = open_memstream(&text, &len);
    const char *as_scan[] = {"zandrift", "--scan", "fuzz.p", 0};
    if (run(in, scan, 3, as_scan) != 0)
        abort();
    fclose(scan);
    const char *line = strchr(text, '\n') + 1;
    const char *verdict = strchr(strchr(line, '\t') + 1, '\t') + 1;
    size_t verdict_len = strcspn(verdict, "\t");
    const char *last = said;
    for (const char *p = said; *p; p++)
        if (p[0] == '\n' && p[1])
            last = p + 1;
    static const char warning[] = "Floating-point parser can't handle this\n";
    int game = listed == 0;
    if (game ? verdict_len != 4 || memcmp(verdict, "game", 4) != 0
             : strlen(last) != verdict_len + 1 || memcmp(verdict, last, verdict_len) != 0
                   || strcmp(last, warning) == 0)
        abort();
    free(text);
    free(said);

    fclose(in);
    return 0;
}
