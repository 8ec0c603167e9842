// Whether the CBF library may be given a file: the library's parser takes
// the file's text (everything outside its binary sections) as C strings, and
// a NUL byte there makes it read far outside its buffers. Such a file is no
// CBF file; the readers refuse it before the library sees it.
#pragma once

#include <cstdio>

namespace talvo {

// True when no NUL byte stands in the stream's text. A binary section runs
// from its start marker (bytes 0C 1A 04 D5) to the boundary that closes it
// (or to the end of the file). The stream is read from its start and left
// at its start; a stream that cannot be read counts as clean (the library
// then reports it).
bool cbf_text_free_of_nul(std::FILE* stream);

}  // namespace talvo
