// Whole text lines from the read stream of the byte-stream layer: a line is
// read to its end (LF or CR LF) and cut to the length its reader takes, so
// a long line never turns into several lines. No line is read beyond the
// text-file line length (dialogue/files/bounded_line.h).
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/files/bounded_line.h"

namespace talvo {

// The line comes back without its line end, at most max_chars long; cut
// tells whether characters were dropped. line_result::end also when the
// stream is not open; after too_long or not_text the stream is read no
// further.
line_result read_text_line(int32_t unit, std::size_t max_chars, std::string& line, bool& cut);

}  // namespace talvo
