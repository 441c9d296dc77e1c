// The name a program has on tape: ZX81 characters, of which a ZX81 marks
// the last by setting its bit 7.  Names are kept here without that mark.
#ifndef ZANDRIFT_TAPE_TAPENAME_H
#define ZANDRIFT_TAPE_TAPENAME_H

#define TAPE_NAME_MAX 127              // a longer one is cut
#define NAME_TEXT_SIZE (2 * TAPE_NAME_MAX + 1)   // the pound sign takes two bytes
#define DEFAULT_TAPE_NAME "PROGRAM"    // when no other name has a ZX81 character
#define NAME_END 128                   // the mark on a name's last character

// `text` in ZX81 characters, the letters in capitals and what the ZX81
// lacks left out; returns the name's length.
unsigned name_from_text(const char *text, unsigned char *name);

// The same for the base name of `path`: no folders, no extension.
unsigned name_from_path(const char *path, unsigned char *name);

// Whether `name` is the name that `text` gives, as --program NAME asks:
// letters in either case, what the ZX81 lacks left out.
int name_is(const unsigned char *name, unsigned length, const char *text);

// The name as text (UTF-8 for the pound sign) into `text`, of
// NAME_TEXT_SIZE bytes.
void name_text(const unsigned char *name, unsigned length, char *text);

// The name a tape gets: `given` unless it is 0, else the source's name
// (when `source_length` is not 0), else the base name of `out_path`; a
// name left empty becomes DEFAULT_TAPE_NAME.  Returns its length.
unsigned choose_name(const char *given, const unsigned char *source,
                     unsigned source_length, const char *out_path, unsigned char *name);

#endif
