// Ending a run: the one way out for every failure.
#ifndef ZANDRIFT_BASE_FAIL_H
#define ZANDRIFT_BASE_FAIL_H

#include <setjmp.h>
#include <stdio.h>

// The longest message kept; a longer one is cut, and still ends its line.
#ifdef ZANDRIFT_DOS
#define FAIL_TEXT_SIZE 160    // DOS names are short
#else
#define FAIL_TEXT_SIZE 1024   // room for a long file name in the message
#endif

extern FILE *errfile;       // the run's standard error; set by the run's entry
extern jmp_buf fail_jump;   // the run's exit point; set by the run's entry
extern char fail_text[FAIL_TEXT_SIZE];   // the last failure's message
extern int fail_quiet;      // 1: messages are kept, not written; set by the run

// Writes what is buffered of the output, then the message to `errfile`
// (unless `fail_quiet`), keeps it in `fail_text`, and leaves through
// `fail_jump` with status 1.  The formats are sink_vfmt's (fmt.h); %s and
// %c as say() writes them.
[[noreturn]] void fail(const char *fmt, ...);

// Writes a message to `errfile`, formatted as fail's are, and goes on.
// A %s or %c argument (a file name, an argument, a text from outside) has
// its control codes escaped ("\n", "\x1b"): every message stays one line.
void say(const char *fmt, ...);

// Writes the message (unless `fail_quiet` or `warn_quiet`) and goes on.
void warn(const char *fmt, ...);
extern int warn_quiet;      // 1: warnings are not written; set by the run

// Writes "NAME: DESCRIPTION" for the error number `err`: a file that will
// not open, read or be written.
void report_file_error(const char *name, int err);

// Flushes the output; on a write error, reports it as "NAME: DESCRIPTION"
// and returns 1, else 0.
int finish_output(void);

#endif
