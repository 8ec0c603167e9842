// The size of the file open on the read stream, for checking the counts and
// offsets that a file's header gives before they are used.
#pragma once

#include <cstdint>

namespace talvo {

// Bytes in the file open on the read stream; -1 when no file is open there or
// its size cannot be found.
int64_t read_stream_size();

}  // namespace talvo
