#include "codes.h"

#define N NAMES_NOTHING
#define LOC NAMES_LOCATION
#define OBJ NAMES_OBJECT
#define MSG NAMES_MESSAGE
#define CTR NAMES_COUNTER
#define NUM NAMES_NUMBER
#define ANY ANY_OPERAND
#define READ READ_SECOND

static const struct code condition_codes[] = {
    { 'A', "AT", ANY, 3, 1, READ, { LOC, N } },
    { 'B', "PRESENT", ANY, 3, 1, READ, { OBJ, N } },
    { 'C', "ABSENT", ANY, 3, 1, READ, { OBJ, N } },
    { 'D', "CARRIED", ANY, 3, 1, READ, { OBJ, N } },
    { 'E', "NOTZERO", ANY, 3, 1, READ, { CTR, N } },
    { 'F', "ZERO", ANY, 3, 1, READ, { CTR, N } },
    { 'G', "TIMEOUT", ANY, 3, 1, READ, { NUM, N } },
    { 'H', "CHANCE", ANY, 3, 1, READ, { NUM, N } },
    { 0, 0, ANY, 0, 0, READ, { N, N } },
};

static const struct code action_codes[] = {
    { 'A', "INVEN", ANY, 1, 0, READ, { N, N } },
    { 'B', "GET", ANY, 3, 1, READ, { OBJ, N } },
    { 'C', "DROP", ANY, 3, 1, READ, { OBJ, N } },
    { 'D', "MESSAGE", ANY, 3, 1, READ, { MSG, N } },
    { 'E', "SET", ANY, 3, 1, READ, { CTR, N } },
    { 'F', "CLEAR", ANY, 3, 1, READ, { CTR, N } },
    { 'G', "LET", ANY, 5, 2, READ, { CTR, NUM } },
    { 'H', "SWAP", ANY, 3, 2, 1, { OBJ, OBJ } },
    { 'I', "CREATE", ANY, 3, 1, READ, { OBJ, N } },
    { 'J', "DESTROY", ANY, 3, 1, READ, { OBJ, N } },
    { 'K', "GOTO", ANY, 3, 1, READ, { LOC, N } },
    { 'L', "OKAY", ANY, 1, 0, READ, { N, N } },
    { 'M', "DONE", ANY, 1, 0, READ, { N, N } },
    { 'N', "NEWTEXT", ANY, 1, 0, READ, { N, N } },
    { 'O', "DESC", ANY, 1, 0, READ, { N, N } },
    { 'P', "QUIT", ANY, 1, 0, READ, { N, N } },
    { 'Q', "EXIT", ANY, 1, 0, READ, { N, N } },
    { 'R', "SWAP", ANY, 3, 2, -1, { OBJ, OBJ } },
    { 'S', "AUTOG", 70, 3, 0, READ, { N, N } },
    { 'S', "AUTOD", 71, 3, 0, READ, { N, N } },
    { 'S', "SCORE", 72, 3, 0, READ, { N, N } },
    { 'S', 0, ANY, 3, 1, READ, { NUM, N } },
    { 'T', "DEC", ANY, 3, 1, READ, { CTR, N } },
    { 0, 0, ANY, 0, 0, READ, { N, N } },
};

const struct code *code_entries(int list)
{
    return list == CONDITIONS ? condition_codes : action_codes;
}

const struct code *find_code(int list, int letter, int n)
{
    const struct code *c = code_entries(list);
    for (; c->letter; c++)
        if (c->letter == letter && (c->select == ANY || c->select == n))
            return c;
    return 0;
}

const char *names_text(int names)
{
    switch (names) {
    case LOC: return "location";
    case OBJ: return "object";
    case MSG: return "message";
    case CTR: return "counter";
    case NUM: return "number";
    default: return 0;
    }
}
