// The game as one JSON document: every section of the listing as data.
#ifndef ZANDRIFT_EXPORT_JSON_H
#define ZANDRIFT_EXPORT_JSON_H

#define JSON_FORMAT 1   // the document's format; docs/zandrift.schema.json

// Writes the document of the loaded image, analysing it first; the skip
// flags leave out the same sections as in the listing.
void export_json(void);

#endif
