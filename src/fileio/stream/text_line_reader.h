// Whole text lines from the read stream of the byte-stream layer: a line is
// read to its end (LF, or CR LF in a text-mode stream) and cut to the
// length its reader takes, so a long line never turns into several lines.
#pragma once

#include <cstdint>
#include <string>

namespace talvo {

// False at the end of the file (nothing read) or when the stream is not
// open. The line comes back without its line end, at most max_chars long;
// cut tells whether characters were dropped.
bool read_text_line(int32_t unit, std::size_t max_chars, std::string& line, bool& cut);

}  // namespace talvo
