// Running the program's routines and its whole command line in-process.
#ifndef ZANDRIFT_TESTS_SUPPORT_H
#define ZANDRIFT_TESTS_SUPPORT_H

#include <functional>
#include <string>
#include <vector>

#include "pbuilder.h"

namespace zt {

// Fresh state (image, flags, figures, inverse), then the bytes loaded from
// VERSN as a .P file would be.  Does not run the layout analysis.
void load(const pb::Bytes &image);
// load(), then the variables area bounds from VARS and E_LINE, as the
// layout analysis sets them first.
void load_with_vars(const pb::Bytes &image);

// What a piece of the program writes: `outfile` points at a temporary file
// while `body` runs; standard error goes to another.  A failure inside
// `body` is caught: `status` is 1 then, else 0.
struct Output {
    int status;
    std::string out;
    std::string err;
};
Output capture(const std::function<void()> &body);

// One whole run of the command line in-process; argument 0 is "zandrift".
Output run(const std::vector<std::string> &args);

// A file in a fresh temporary folder of this test process.
std::string temp_path(const std::string &name);
// Saves the image under temp_path(name) and returns the path.
std::string save_temp(const std::string &name, const pb::Bytes &image);
std::string read_file(const std::string &path);

}  // namespace zt

#endif
