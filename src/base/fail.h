// Ending a run: the one way out for every failure.
#ifndef ZANDRIFT_BASE_FAIL_H
#define ZANDRIFT_BASE_FAIL_H

#include <setjmp.h>
#include <stdio.h>

extern FILE *errfile;       // the run's standard error; set by the run's entry
extern jmp_buf fail_jump;   // the run's exit point; set by the run's entry

// Flushes the output, writes the message to `errfile` and leaves through
// `fail_jump` with status 1.  An output that could not be written is
// reported as well.
[[noreturn]] void fail(const char *fmt, ...);

// Writes the message and goes on.
void warn(const char *fmt, ...);

// Flushes the output; on a write error, reports it as "NAME: DESCRIPTION"
// and returns 1, else 0.
int finish_output(void);

#endif
