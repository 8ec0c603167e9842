// The start of a text file shown before the questions about its layout.
#pragma once

#include <cstddef>

namespace talvo {

// Writes "Sample of start of the input file:" and the first six lines of
// the file open on the text unit, each cut to line_length characters, then
// opens the file on the unit again at its first line. False, with nothing
// shown, for a file that is not a regular file (a device may give bytes for
// ever); false also for a line of the sample that is refused (longer than
// the text-file line length, or not text) and when the file cannot be
// opened again (the unit is then closed).
bool show_sample_and_rewind(int unit, std::size_t line_length);

}  // namespace talvo
