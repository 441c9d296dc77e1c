// Tapes in the tests: read every program of a tape's bytes, or write
// programs as a tape, with the tape library, in-process.
#ifndef ZANDRIFT_TESTS_TAPE_SUPPORT_H
#define ZANDRIFT_TESTS_TAPE_SUPPORT_H

#include <string>
#include <utility>
#include <vector>

#include "pbuilder.h"
#include "support.h"   // read_file

namespace zt {

const std::string SHARED = ZANDRIFT_SOURCE_DIR "/../shared";

// One program as the reader gave it.
struct TapeEntry {
    unsigned number;
    std::string name;       // as text
    pb::Bytes bytes;        // from VERSN
    bool refused;
    std::string trouble;
    unsigned odd, doubts;
    std::string doubt;
};

struct TapeRead {
    int status;             // 1 when the reading ended the run
    std::string err;        // what it said: the warnings of odd programs, a failure
    std::vector<TapeEntry> programs;
};

// Every program of the tape `bytes`, named `name`.
TapeRead read_tape(const std::string &bytes, const std::string &name = "tape.wav");

// The programs (a name as text and the bytes from VERSN) written as the
// form that `path` names, at `rate` for a WAV.  Throws when the writer
// ends the run, with its message.
std::string write_tape(const std::vector<std::pair<std::string, pb::Bytes>> &programs,
                       const std::string &path, unsigned long rate = 44100);

// A name as a ZX81 sends it: its characters' codes, the last with bit 7.
pb::Bytes zx_name(const std::string &text);

// Saves a tape's bytes as the file `name` in the tests' temporary folder
// and returns its path.  Unlike save_temp, no tape is kept as a seed of
// the .P files that the fuzzer and the target checks take.
std::string save_tape(const std::string &name, const pb::Bytes &bytes);
pb::Bytes file_program(const std::string &path);

}  // namespace zt

#endif
