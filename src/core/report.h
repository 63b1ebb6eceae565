// The program keeps no log: the few things it has to say outside the window go to standard
// error through this one function.
#pragma once

#include <string_view>

namespace qc {

// Prints "quorline-code: {line}" on standard error as one write, so that lines from several
// threads never interleave.
void report_line(std::string_view line);

}  // namespace qc
