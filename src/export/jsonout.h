// Writing JSON: objects and arrays laid out with two spaces of indentation,
// one member or element to a line, as Python's json module writes them.  A
// small stack of what is open lets a failure close the document properly.
#ifndef ZANDRIFT_EXPORT_JSONOUT_H
#define ZANDRIFT_EXPORT_JSONOUT_H

#define JSON_DEPTH 10  // objects and arrays open at once, the document's included

// Each routine that takes `key` writes a member of the open object under
// that key, or, with a key of 0, an element of the open array.
void json_clear(void);   // nothing open: a run's fresh start
void json_begin(void);   // the document's object
void json_object(const char *key);
void json_array(const char *key);
void json_close(void);   // the innermost open object or array

void json_int(const char *key, long v);
void json_unsigned(const char *key, unsigned long v);
void json_bool(const char *key, int v);
void json_null(const char *key);
// A decoded ZX81 text (POUND_BYTE for the pound sign), escaped.
void json_text(const char *key, const char *decoded);
// A string whose content the caller writes with the output's routines,
// between these two; the filter escapes it.
void json_string_begin(const char *key);
void json_string_end(void);

// Whether a document is open.
int json_open(void);
// Closes every open string, array and object but the document's, adds the
// member "failure" with `message` (its line end left out) and ends the
// document.
void json_fail(const char *message);
// Ends the document after its last member.
void json_end(void);

#endif
