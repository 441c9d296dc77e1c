// The texts of the map's labels: wrapped at their spaces into lines of
// about 30 characters, never cut, and escaped for Graphviz.
#ifndef ZANDRIFT_EXPORT_DOTLABEL_H
#define ZANDRIFT_EXPORT_DOTLABEL_H

#define LABEL_BREAK 26   // a line ends at the first space past this many characters
#define LABEL_MAX 40     // or at this many, within a word

// A text that starts on a line of the label of its own, if it writes
// anything.
void wrap_begin(void);
// Decoded ZX81 text (POUND_BYTE for the pound sign), broken at its spaces;
// runs of spaces count as one.
void wrap_decoded(const char *text);

// The first sentence of the BASIC line at `line`: its string literals up
// to the first "." or "?" (the ZX81 has no "!"), or its whole first
// literal when none has one.  A quote inside a literal shows as one.
void wrap_sentence(long line);

#endif
