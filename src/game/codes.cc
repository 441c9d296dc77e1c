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
    { 'A', "AT", ANY, 3, 1, READ, { LOC, N } },        // AT n: the player is at location n
    { 'B', "PRESENT", ANY, 3, 1, READ, { OBJ, N } },   // PRESENT n: object n is carried or here
    { 'C', "ABSENT", ANY, 3, 1, READ, { OBJ, N } },    // ABSENT n: object n is not here
    { 'D', "CARRIED", ANY, 3, 1, READ, { OBJ, N } },   // CARRIED n: the player carries object n
    { 'E', "NOTZERO", ANY, 3, 1, READ, { CTR, N } },   // NOTZERO n: counter n is not 0
    { 'F', "ZERO", ANY, 3, 1, READ, { CTR, N } },      // ZERO n: counter n is 0
    { 'G', "TIMEOUT", ANY, 3, 1, READ, { NUM, N } },   // TIMEOUT n: time-out n has come
    { 'H', "CHANCE", ANY, 3, 1, READ, { NUM, N } },    // CHANCE n: a chance of n in 100 comes up
    { 0, 0, ANY, 0, 0, READ, { N, N } },               // the end
};

static const struct code action_codes[] = {
    { 'A', "INVEN", ANY, 1, 0, READ, { N, N } },       // INVEN: lists what the player carries
    { 'B', "GET", ANY, 3, 1, READ, { OBJ, N } },       // GET n: the player takes object n
    { 'C', "DROP", ANY, 3, 1, READ, { OBJ, N } },      // DROP n: the player puts object n down
    { 'D', "MESSAGE", ANY, 3, 1, READ, { MSG, N } },   // MESSAGE n: prints message n
    { 'E', "SET", ANY, 3, 1, READ, { CTR, N } },       // SET n: sets counter n
    { 'F', "CLEAR", ANY, 3, 1, READ, { CTR, N } },     // CLEAR n: sets counter n to 0
    { 'G', "LET", ANY, 5, 2, READ, { CTR, NUM } },     // LET n m: counter n becomes m
    { 'H', "SWAP", ANY, 3, 2, 1, { OBJ, OBJ } },       // SWAP n: objects n and n + 1 change places
    { 'I', "CREATE", ANY, 3, 1, READ, { OBJ, N } },    // CREATE n: object n appears here
    { 'J', "DESTROY", ANY, 3, 1, READ, { OBJ, N } },   // DESTROY n: object n leaves the game
    { 'K', "GOTO", ANY, 3, 1, READ, { LOC, N } },      // GOTO n: the player moves to location n
    { 'L', "OKAY", ANY, 1, 0, READ, { N, N } },        // OKAY: says so and ends the turn
    { 'M', "DONE", ANY, 1, 0, READ, { N, N } },        // DONE: ends the turn
    { 'N', "NEWTEXT", ANY, 1, 0, READ, { N, N } },     // NEWTEXT: starts a new text on the screen
    { 'O', "DESC", ANY, 1, 0, READ, { N, N } },        // DESC: describes the location
    { 'P', "QUIT", ANY, 1, 0, READ, { N, N } },        // QUIT: ends the game
    { 'Q', "EXIT", ANY, 1, 0, READ, { N, N } },        // EXIT: leaves the table
    { 'R', "SWAP", ANY, 3, 2, -1, { OBJ, OBJ } },      // SWAP n: objects n and n - 1 change places
    { 'S', "AUTOG", 70, 3, 0, READ, { N, N } },        // S70: takes the object the typed word names
    { 'S', "AUTOD", 71, 3, 0, READ, { N, N } },        // S71: puts that object down
    { 'S', "SCORE", 72, 3, 0, READ, { N, N } },        // S72: shows the score
    { 'S', 0, ANY, 3, 1, READ, { NUM, N } },           // any other S n: no keyword, shown as ?Snn
    { 'T', "DEC", ANY, 3, 1, READ, { CTR, N } },       // DEC n: takes 1 from counter n
    { 0, 0, ANY, 0, 0, READ, { N, N } },               // the end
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
