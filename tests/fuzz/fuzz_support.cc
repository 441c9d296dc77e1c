#include "fuzz_support.h"

#include <stdlib.h>
#include <string.h>

#include <unistd.h>

#include "cli/run.h"

namespace fz {

#define ARGS_MOST 16   // the longest command line a target runs, and its 0

FILE *open_input(const uint8_t *data, size_t size)
{
    static const uint8_t nothing = 0;
    FILE *in = size ? fmemopen((void *)data, size, "rb")
                    : fmemopen((void *)&nothing, 1, "rb");
    if (!in)
        finding("fmemopen failed");
    return in;
}

static ssize_t append(void *into, const char *bytes, size_t n)
{
    ((std::string *)into)->append(bytes, n);
    return (ssize_t)n;
}

// A stream whose bytes go to the end of *into, emptied first: a string
// that a target keeps from run to run keeps its room, so that a listing of
// many megabytes is not given new memory every time.
static FILE *string_stream(std::string *into)
{
    cookie_io_functions_t io = {0, append, 0, 0};
    into->clear();
    FILE *f = fopencookie(into, "w", io);
    if (!f)
        finding("fopencookie failed");
    return f;
}

int run_args(FILE *in, size_t n, const char *const *args, std::string *out,
             std::string *err)
{
    static FILE *null = fopen("/dev/null", "w");
    const char *argv[ARGS_MOST + 1] = {"zandrift"};
    int argc = 1;
    for (size_t k = 0; k < n && argc < ARGS_MOST; k++)
        argv[argc++] = args[k];
    argv[argc] = 0;
    FILE *o = out ? string_stream(out) : null;
    FILE *e = err ? string_stream(err) : null;
    rewind(in);
    int status = zandrift_main_on(in, argc, (char **)argv, o, e);
    if (out)
        fclose(o);
    if (err)
        fclose(e);
    if (status != 0 && status != 1)
        finding("a run ended with a status other than 0 and 1");
    return status;
}

int run_on(FILE *in, std::initializer_list<const char *> args, std::string *out,
           std::string *err)
{
    return run_args(in, args.size(), args.begin(), out, err);
}

std::string last_message(const std::string &said)
{
    size_t end = said.size() && said.back() == '\n' ? said.size() - 1 : said.size();
    size_t start = end ? said.rfind('\n', end - 1) : std::string::npos;
    start = start == std::string::npos ? 0 : start + 1;
    return said.substr(start, end - start);
}

static void save(const char *path, const std::string &bytes)
{
    FILE *f = fopen(path, "wb");
    if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || fclose(f) != 0)
        finding("the document could not be saved");
}

// The bytes of the file at `path`; false when there is none.
static bool load(const char *path, std::string *bytes)
{
    FILE *f = fopen(path, "rb");
    bytes->clear();
    if (!f)
        return false;
    char block[4096];
    size_t n;
    while ((n = fread(block, 1, sizeof block, f)) > 0)
        bytes->append(block, n);
    fclose(f);
    return true;
}

int apply_on(FILE *in, const std::string &doc, std::string *made, std::string *said)
{
    static char doc_path[64], out_path[64];
    if (!doc_path[0]) {
        const char *tmp = getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp";
        snprintf(doc_path, sizeof doc_path, "%.40s/zandrift-fuzz-%d.json", tmp, (int)getpid());
        snprintf(out_path, sizeof out_path, "%.40s/zandrift-fuzz-%d.p", tmp, (int)getpid());
    }
    save(doc_path, doc);
    remove(out_path);
    int status = run_on(in, {"--apply", doc_path, "fuzz.p", "-o", out_path}, 0, said);
    if ((status == 0) != load(out_path, made))
        finding("--apply made a file though it failed, or none though it did not");
    remove(out_path);
    remove(doc_path);
    return status;
}

// ---------------------------------------------------------------- JSON

// A small JSON reader over text[*i..]: whether a value stands there.
struct json_text {
    const char *s;
    size_t n, i;
};

static bool value(json_text *t, int depth, std::string *failure);

static void blank(json_text *t)
{
    while (t->i < t->n && strchr(" \t\r\n", t->s[t->i]) && t->s[t->i])
        t->i++;
}

// The bytes that continue a UTF-8 sequence led by c, or -1 when c leads none.
static int continuations(unsigned char c)
{
    if (c < 0x80)
        return 0;
    if (c >= 0xC2 && c <= 0xDF)
        return 1;
    if (c >= 0xE0 && c <= 0xEF)
        return 2;
    if (c >= 0xF0 && c <= 0xF4)
        return 3;
    return -1;
}

static bool utf8_char(json_text *t, std::string *into)
{
    int more = continuations((unsigned char)t->s[t->i]);
    if (more < 0 || t->i + (size_t)more >= t->n)
        return false;
    for (int k = 1; k <= more; k++)
        if (((unsigned char)t->s[t->i + (size_t)k] & 0xC0) != 0x80)
            return false;
    if (into)
        into->append(t->s + t->i, (size_t)more + 1);
    t->i += (size_t)more + 1;
    return true;
}

// \uXXXX, its character appended as UTF-8 (a surrogate as it stands).
static bool unicode_escape(json_text *t, std::string *into)
{
    unsigned u = 0;
    for (int k = 0; k < 4; k++) {
        char c = ++t->i < t->n ? t->s[t->i] : 0;
        if (!c || !strchr("0123456789abcdefABCDEF", c))
            return false;
        u = u * 16 + (unsigned)(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    t->i++;
    if (!into)
        return true;
    if (u < 0x80) {
        into->push_back((char)u);
    } else if (u < 0x800) {
        into->push_back((char)(0xC0 | u >> 6));
        into->push_back((char)(0x80 | (u & 0x3F)));
    } else {
        into->push_back((char)(0xE0 | u >> 12));
        into->push_back((char)(0x80 | (u >> 6 & 0x3F)));
        into->push_back((char)(0x80 | (u & 0x3F)));
    }
    return true;
}

static bool escape(json_text *t, std::string *into)
{
    static const char from[] = "\"\\/bfnrt", to[] = "\"\\/\b\f\n\r\t";
    char c = ++t->i < t->n ? t->s[t->i] : 0;
    const char *at = c ? strchr(from, c) : 0;
    if (c == 'u')
        return unicode_escape(t, into);
    if (!at)
        return false;
    if (into)
        into->push_back(to[at - from]);
    t->i++;
    return true;
}

// Whether c stands for itself in a JSON string, as one byte.
static bool plain(unsigned char c)
{
    return c >= 32 && c < 0x80 && c != '"' && c != '\\';
}

static bool string(json_text *t, std::string *into)
{
    if (t->i >= t->n || t->s[t->i] != '"')
        return false;
    for (t->i++; t->i < t->n;) {
        size_t run = t->i;
        while (t->i < t->n && plain((unsigned char)t->s[t->i]))
            t->i++;
        if (into)
            into->append(t->s + run, t->i - run);
        unsigned char c = t->i < t->n ? (unsigned char)t->s[t->i] : 0;
        if (c == '"') {
            t->i++;
            return true;
        }
        bool ok = c < 32 ? false   // a control code must be escaped, and the text end
                : c == '\\' ? escape(t, into)
                : utf8_char(t, into);
        if (!ok)
            return false;
    }
    return false;
}

static bool number(json_text *t)
{
    size_t start = t->i;
    if (t->i < t->n && t->s[t->i] == '-')
        t->i++;
    size_t digits = t->i;
    while (t->i < t->n && t->s[t->i] >= '0' && t->s[t->i] <= '9')
        t->i++;
    if (t->i == digits || (t->s[digits] == '0' && t->i > digits + 1))
        return false;   // no digits, or a leading zero
    return t->i > start;
}

static bool word(json_text *t, const char *w)
{
    size_t len = strlen(w);
    if (t->i + len > t->n || memcmp(t->s + t->i, w, len) != 0)
        return false;
    t->i += len;
    return true;
}

// An object's or array's members; at depth 0 a member "failure" is kept.
static bool container(json_text *t, char end, bool keyed, int depth, std::string *failure)
{
    t->i++;
    blank(t);
    if (t->i < t->n && t->s[t->i] == end) {
        t->i++;
        return true;
    }
    for (;;) {
        std::string key;
        blank(t);
        if (keyed && !string(t, &key))
            return false;
        blank(t);
        if (keyed && (t->i >= t->n || t->s[t->i++] != ':'))
            return false;
        bool kept = depth == 0 && key == "failure" && failure;
        if (!value(t, depth + 1, kept ? failure : 0))
            return false;
        blank(t);
        if (t->i < t->n && t->s[t->i] == ',') {
            t->i++;
            continue;
        }
        return t->i < t->n && t->s[t->i++] == end;
    }
}

// A value; a string at depth 1 is decoded into *into when it is given.
static bool value(json_text *t, int depth, std::string *into)
{
    blank(t);
    if (t->i >= t->n)
        return false;
    switch (t->s[t->i]) {
    case '{': return container(t, '}', true, depth, into);
    case '[': return container(t, ']', false, depth, 0);
    case '"': return string(t, into);
    case 't': return word(t, "true");
    case 'f': return word(t, "false");
    case 'n': return word(t, "null");
    default: return number(t);
    }
}

bool json_document(const std::string &text, std::string *failure)
{
    json_text t = {text.data(), text.size(), 0};
    std::string kept;
    if (failure)
        failure->clear();
    if (text.empty() || text[0] != '{' || !value(&t, 0, &kept))
        return false;
    blank(&t);
    if (failure)
        *failure = kept;
    return t.i == t.n;
}

// ---------------------------------------------------------------- DOT

// A quoted DOT string from text[*i]: it ends on its line.
static bool dot_string(const std::string &text, size_t *i)
{
    for ((*i)++; *i < text.size(); (*i)++) {
        char c = text[*i];
        if (c == '"')
            return true;
        if (c == '\n')
            return false;
        if (c == '\\' && ++*i < text.size() && text[*i] == '\n')
            return false;
    }
    return false;
}

static bool dot_name(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || c == '_' || c == '.';
}

bool dot_document(const std::string &text)
{
    static const char head[] = "digraph ";
    size_t i = sizeof head - 1, open = text.find(" {\n");
    if (text.compare(0, i, head) != 0 || open == std::string::npos
        || text.size() < 2 || text.compare(text.size() - 2, 2, "}\n") != 0)
        return false;
    for (; i < open; i++)
        if (!dot_name(text[i]))
            return false;
    int brackets = 0, braces = 0;   // an attribute list; a subgraph
    for (i = open + 3; i < text.size() - 2; i++) {
        char c = text[i];
        if (c == '"' ? !dot_string(text, &i)
            : c == '[' ? brackets++ > 0
            : c == ']' ? --brackets < 0
            : c == '{' ? brackets > 0 || braces++ < 0
            : c == '}' ? brackets > 0 || --braces < 0
            : c == '-' ? i + 1 >= text.size() || text[++i] != '>'
            : !(dot_name(c) || strchr(" \n=,;", c)))
            return false;
    }
    return brackets == 0 && braces == 0;
}

}  // namespace fz
