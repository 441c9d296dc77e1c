#include "encode_check.h"

#include "charset.h"
#include "number.h"

// ZX81 codes the check reads, beside those of charset.h.
#define CH_DOLLAR 13
#define CH_LPAREN 16
#define CH_RPAREN 17
#define CH_GREATER 18
#define CH_LESS 19
#define CH_EQUALS 20
#define CH_STAR 23
#define CH_SLASH 24
#define FN_RND 64            // RND, INKEY$ and PI: functions of nothing
#define FN_PI 66
#define TK_TAB 194
#define TK_CODE 196          // CODE to CHR$: functions of what follows
#define TK_CHR 214
#define TK_NOT 215
#define TK_POWER 216         // ** to <>: operators between two operands
#define TK_NOT_EQUAL 221
#define TK_TO 223
#define TK_STEP 224
#define TK_LPRINT 225        // LPRINT to COPY: the commands
#define TK_LLIST 226
#define TK_DIM 233
#define TK_FOR 235
#define TK_GOTO 236
#define TK_GOSUB 237
#define TK_INPUT 238
#define TK_LOAD 239
#define TK_LIST 240
#define TK_LET 241
#define TK_PAUSE 242
#define TK_NEXT 243
#define TK_POKE 244
#define TK_PLOT 246
#define TK_RUN 247
#define TK_SAVE 248
#define TK_RAND 249
#define TK_IF 250
#define TK_UNPLOT 252
#define TK_CLEAR 253
#define END_OF_LINE -1
#define DEPTH_MOST 64        // brackets and operators within each other, at most

struct scan {
    const unsigned char *codes;
    unsigned long n, at;     // the codes; the next one
    int depth;               // operands being read within each other
    const char *why;         // what the check wanted where it stopped
};

static int bad(struct scan *s, const char *why)
{
    s->why = why;
    return 0;
}

// The next code past spaces, which the ROM passes over, or END_OF_LINE.
static int next(struct scan *s)
{
    while (s->at < s->n && s->codes[s->at] == CH_SPACE)
        s->at++;
    return s->at < s->n ? s->codes[s->at] : END_OF_LINE;
}

static int is_letter(int c)
{
    return c >= CH_A && c < CH_A + 26;
}

static int is_digit(int c)
{
    return c >= CH_ZERO && c <= CH_NINE;
}

static int takes(struct scan *s, int code)   // the code is next: taken
{
    if (next(s) != code)
        return 0;
    s->at++;
    return 1;
}

static int expression(struct scan *s);

// A string literal, its quote next; a quote inside it is the token "".
static int string_literal(struct scan *s)
{
    unsigned long start = s->at++;
    while (s->at < s->n && s->codes[s->at] != CH_QUOTE)
        s->at++;
    if (s->at == s->n) {
        s->at = start;
        return bad(s, "a string that is not closed");
    }
    s->at++;
    return 1;
}

// A number's digits, point and exponent, then its marker and five bytes.
static int number(struct scan *s)
{
    while (s->at < s->n && s->codes[s->at] != NUMBER_MARK) {
        int c = s->codes[s->at];
        if (!is_digit(c) && c != CH_POINT && c != CH_E && c != CH_PLUS
            && c != CH_MINUS && c != CH_SPACE)
            return bad(s, "a number that the ZX81 cannot read");
        s->at++;
    }
    if (s->at + NUMBER_SIZE >= s->n)
        return bad(s, "a number that the ZX81 cannot read");
    s->at += 1 + NUMBER_SIZE;
    return 1;
}

// Subscripts or a slice in brackets, the "(" next: A(1, 2), A$(2 TO ).
static int brackets(struct scan *s)
{
    s->at++;
    for (;;) {
        int c = next(s);
        if (c != TK_TO && c != CH_COMMA && c != CH_RPAREN && !expression(s))
            return 0;
        if (takes(s, TK_TO)) {
            c = next(s);
            if (c != CH_COMMA && c != CH_RPAREN && !expression(s))
                return 0;
        }
        if (takes(s, CH_COMMA))
            continue;
        if (takes(s, CH_RPAREN))
            return 1;
        return bad(s, next(s) == END_OF_LINE ? "a bracket that is not closed"
                                            : "a ',' or a ')' here");
    }
}

// A variable's name, its first letter next, and what brackets follow it.
static int variable(struct scan *s)
{
    int c;
    if (!is_letter(next(s)))
        return bad(s, "the ZX81's editor wants a variable's name here");
    s->at++;
    if (!takes(s, CH_DOLLAR))
        while (is_letter(c = next(s)) || is_digit(c))
            s->at++;
    return next(s) == CH_LPAREN ? brackets(s) : 1;
}

static int operand(struct scan *s);

static int inner_operand(struct scan *s)   // what follows a sign or function
{
    int ok;
    if (++s->depth > DEPTH_MOST)
        return bad(s, "brackets or functions nested too deep");
    ok = operand(s);
    s->depth--;
    return ok;
}

// An operand: a number, string, variable, function or expression in
// brackets, after any signs and NOT.
static int operand(struct scan *s)
{
    int c = next(s);
    if (c == CH_MINUS || c == CH_PLUS || c == TK_NOT || (c >= TK_CODE && c <= TK_CHR)) {
        s->at++;
        return inner_operand(s);
    }
    if (c == CH_QUOTE)
        return string_literal(s) && (next(s) != CH_LPAREN || brackets(s));
    if (is_digit(c) || c == CH_POINT)
        return number(s);
    if (is_letter(c))
        return variable(s);
    if (c >= FN_RND && c <= FN_PI) {
        s->at++;
        return 1;
    }
    if (c == CH_LPAREN) {
        s->at++;
        if (++s->depth > DEPTH_MOST)
            return bad(s, "brackets or functions nested too deep");
        if (!expression(s))
            return 0;
        s->depth--;
        if (!takes(s, CH_RPAREN))
            return bad(s, next(s) == END_OF_LINE ? "a bracket that is not closed"
                                                : "a ')' here");
        return next(s) != CH_LPAREN || brackets(s);
    }
    if (c == END_OF_LINE)
        return bad(s, "the line ends where the ZX81's editor wants an expression");
    if (c == CH_RPAREN)
        return bad(s, "a ')' where the ZX81's editor wants an expression");
    if (c >= FIRST_TOKEN)
        return bad(s, "a keyword where the ZX81's editor wants an expression");
    return bad(s, "a character where the ZX81's editor wants an expression");
}

static int is_operator(int c)
{
    return c == CH_PLUS || c == CH_MINUS || c == CH_STAR || c == CH_SLASH
           || c == CH_EQUALS || c == CH_LESS || c == CH_GREATER
           || (c >= TK_POWER && c <= TK_NOT_EQUAL);
}

static int expression(struct scan *s)
{
    if (!operand(s))
        return 0;
    while (is_operator(next(s))) {
        s->at++;
        if (!operand(s))
            return 0;
    }
    return 1;
}

// Two expressions with a comma between them: PLOT x, y.
static int two(struct scan *s)
{
    if (!expression(s))
        return 0;
    if (!takes(s, CH_COMMA))
        return bad(s, "a ',' here");
    return expression(s);
}

// What PRINT and LPRINT take: items, AT y, x and TAB n, between ";" and ",".
static int print_list(struct scan *s)
{
    for (;;) {
        int c = next(s), ok;
        if (c == END_OF_LINE)
            return 1;
        if (c == CH_SEMICOLON || c == CH_COMMA) {
            s->at++;
            continue;
        }
        if (takes(s, TK_AT))
            ok = two(s);
        else if (takes(s, TK_TAB))
            ok = expression(s);
        else
            ok = expression(s);
        if (!ok)
            return 0;
        c = next(s);
        if (c != END_OF_LINE && c != CH_SEMICOLON && c != CH_COMMA)
            return bad(s, "a ';' or a ',' between the items of a PRINT");
    }
}

// FOR v = a TO b, with STEP c or not.
static int for_loop(struct scan *s)
{
    if (!is_letter(next(s)))
        return bad(s, "the ZX81's editor wants a letter here");
    s->at++;
    if (!takes(s, CH_EQUALS))
        return bad(s, "an '=' here");
    if (!expression(s))
        return 0;
    if (!takes(s, TK_TO))
        return bad(s, "TO here");
    if (!expression(s))
        return 0;
    return !takes(s, TK_STEP) || expression(s);
}

// DIM a(n, ...) or DIM a$(n, ...).
static int dim(struct scan *s)
{
    if (!is_letter(next(s)))
        return bad(s, "the ZX81's editor wants a letter here");
    s->at++;
    takes(s, CH_DOLLAR);
    if (!takes(s, CH_LPAREN))
        return bad(s, "a '(' here");
    do
        if (!expression(s))
            return 0;
    while (takes(s, CH_COMMA));
    if (!takes(s, CH_RPAREN))
        return bad(s, next(s) == END_OF_LINE ? "a bracket that is not closed" : "a ')' here");
    return 1;
}

// A command and what it takes.
static int statement(struct scan *s)
{
    int c = next(s);
    if (c < TK_LPRINT)
        return bad(s, "the ZX81's editor wants a command keyword here");
    s->at++;
    switch (c) {
    case TK_REM:
        s->at = s->n;
        return 1;
    case TK_PRINT:
    case TK_LPRINT:
        return print_list(s);
    case TK_LET:
        if (!variable(s))
            return 0;
        if (!takes(s, CH_EQUALS))
            return bad(s, "an '=' here");
        return expression(s);
    case TK_GOTO:
    case TK_GOSUB:
    case TK_PAUSE:
    case TK_SAVE:
    case TK_LOAD:
        return expression(s);
    case TK_RUN:
    case TK_LIST:
    case TK_LLIST:
    case TK_RAND:
    case TK_CLEAR:
        return next(s) == END_OF_LINE || expression(s);
    case TK_IF:
        if (!expression(s))
            return 0;
        if (!takes(s, TK_THEN))
            return bad(s, "THEN here");
        return next(s) == END_OF_LINE || statement(s);   // THEN and nothing: the ROM takes it
    case TK_INPUT:
        return variable(s);
    case TK_FOR:
        return for_loop(s);
    case TK_NEXT:
        if (!is_letter(next(s)))
            return bad(s, "the ZX81's editor wants a letter here");
        s->at++;
        return 1;
    case TK_DIM:
        return dim(s);
    case TK_POKE:
    case TK_PLOT:
    case TK_UNPLOT:
        return two(s);
    default:   // STOP, SLOW, FAST, NEW, SCROLL, CONT, CLS, RETURN, COPY
        return 1;
    }
}

long check_line(const unsigned char *codes, unsigned long n, const char **why)
{
    struct scan s = { codes, n, 0, 0, 0 };
    if (statement(&s) && next(&s) != END_OF_LINE)
        bad(&s, "the ZX81's editor wants the end of the line here");
    if (!s.why)
        return 0;
    *why = s.why;
    return (long)(s.at < n ? s.at : n) + 1;
}
