// Places in the document, as the messages of --apply name them: a
// member's path ("messages[1].lines[0].text (line 5020)") and the item the
// listing counts ("message 2 (messages[1]), line 5020").
#ifndef ZANDRIFT_APPLY_PLACES_H
#define ZANDRIFT_APPLY_PLACES_H

#include "edits.h"

#define PLACE_SIZE 192   // "response.rows[123456].conditions[12].operands[1].value"

// Appends piece p's path to the text `out` of PLACE_SIZE bytes, cutting
// what does not fit: "objects[3]", "messages[1].lines[0]".
void place_piece(char *out, const struct piece *p);

#endif
