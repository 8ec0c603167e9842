// The size of the file open on the read stream, for checking the counts and
// offsets that a file's header gives before they are used.
#pragma once

#include <cstdint>

namespace talvo {

// Bytes in the file open on the read stream; -1 when no file is open there or
// its size cannot be found.
int64_t read_stream_size();

// Bytes of a work buffer through which a reader takes the file open on the
// read stream: the whole file and a byte more, so that a read which fills
// the buffer shows that the file goes on, in whole 8-byte units, at least
// 64 and at most cap (a positive multiple of 8); cap when the file's size
// is not known. A small file is then read without a large buffer.
int32_t read_stream_buffer_bytes(int32_t cap);

}  // namespace talvo
