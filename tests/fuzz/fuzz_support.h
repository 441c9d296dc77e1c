// What the fuzz targets share: whole command lines run in-process on the
// fuzzer's bytes, what they write kept, the checkers of the exports' forms,
// and the finding that ends a fuzzing run.  The tests run the same targets
// over the regression fixtures (tests/regressions_test.cc).
#ifndef ZANDRIFT_TESTS_FUZZ_SUPPORT_H
#define ZANDRIFT_TESTS_FUZZ_SUPPORT_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <initializer_list>
#include <string>

namespace fz {

// A fault that a target's checks found.  The fuzzer prints `what` and
// aborts (fuzz_entry.cc); the tests throw it and report the input.
[[noreturn]] void finding(const char *what);

// The targets: each runs one input and calls finding() on a fault.
void listing_target(const uint8_t *data, size_t size);
void export_target(const uint8_t *data, size_t size);
void apply_target(const uint8_t *data, size_t size);
void tape_target(const uint8_t *data, size_t size);

// The fuzzer's bytes as an open .P file.  An empty input is given as one
// zero byte: the two make the same image.
FILE *open_input(const uint8_t *data, size_t size);

// One whole command line on `in`, which stands for the file it names; the
// listing and the messages kept in *out and *err when those are given
// (emptied first: a string kept from run to run keeps its room).  Every run
// ends with status 0 or 1: another is a finding.
int run_on(FILE *in, std::initializer_list<const char *> args,
           std::string *out = 0, std::string *err = 0);
// The same with the n arguments in args[].
int run_args(FILE *in, size_t n, const char *const *args,
             std::string *out = 0, std::string *err = 0);

// The last line of what a run said, without its newline: a failure's
// message, which ends the run after any warnings.
std::string last_message(const std::string &said);

// --apply of `doc` to the game in `in`, the new file in *made (empty when
// none) and what the run said in *said.  A run makes a file exactly when it
// ends with status 0; anything else is a finding.
int apply_on(FILE *in, const std::string &doc, std::string *made, std::string *said);

// Whether `text` is one JSON object and nothing else.  When it is and has
// a member "failure" of its own, *failure is that member's text (decoded);
// else it is left empty.
bool json_document(const std::string &text, std::string *failure = 0);

// Whether `text` is one Graphviz digraph: "digraph NAME {", statements of
// names, quoted strings, "->", "[", "]", "{", "}", "=", "," and ";",
// brackets and braces that pair, strings that end on their line, and "}"
// with a newline to end it.
bool dot_document(const std::string &text);

}  // namespace fz

#endif
