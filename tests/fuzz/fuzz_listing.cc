// libFuzzer target: the fuzzer's bytes as a .P file, run in-process as the
// listing plain, verbose, and verbose with sections left out as the input's
// last byte chooses, then as the JSON export and as the map.  Every run must
// end with status 0 or 1, and the JSON must parse; a crash, a sanitizer
// report, a hang, another status or a JSON that does not parse is a finding.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FILE *null = fopen("/dev/null", "w");
    static const uint8_t nothing = 0;
    // An empty file and one zero byte make the same image.
    FILE *in = size ? fmemopen((void *)data, size, "rb")
                    : fmemopen((void *)&nothing, 1, "rb");
    if (!in)
        abort();

    const char *plain[] = {"zandrift", "fuzz.p", 0};
    run(in, null, 2, plain);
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
    FILE *err = fopen("/dev/null", "w");
    rewind(in);
    int status = zandrift_main_on(in, 3, (char **)as_json, json, err);
    fclose(err);
    fclose(json);
    if ((status != 0 && status != 1) || !one_document(text, len))
        abort();
    free(text);

    const char *as_map[] = {"zandrift", "--dot", "fuzz.p", 0};
    run(in, null, 3, as_map);

    fclose(in);
    return 0;
}
