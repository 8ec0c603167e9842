// Whether the CBF library may be given a file. The library's parser takes
// the file's text (everything outside its binary sections) as C strings and
// copies data names into buffers of fixed size: characters the format does
// not allow in its text (a NUL byte among them), or a data name longer than
// the 75 characters the format allows, make it read or write far outside
// its buffers. Such a file is no CBF file; the readers refuse it before the
// library sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "fileio/detector/cbf_header_check.h"

namespace talvo {

// True when the CBF library may be given the file: see
// cbf_text_reading::acceptable.
bool cbf_text_acceptable(std::string_view file);

// The same for a stream, read from its start and left at its start; a
// stream that cannot be read counts as acceptable (the library then reports
// it), one too large to be held in memory as not.
bool cbf_text_acceptable(std::FILE* stream);

// The same, giving the file's bytes as read (they stay in the readers' work
// buffer, file_read_block, until it is next used) and its binary sections,
// from the same reading of its text.
bool cbf_text_acceptable(std::FILE* stream, std::string_view& file, std::vector<cbf_section>& sections);

}  // namespace talvo
