// Reading the rows of a large uncompressed image on several threads at
// once. The rows are shared out in contiguous parts; each part reads its
// own rows at their places in the file into a work buffer of its own and
// converts them, so the reading and the conversion of the parts overlap.
// Small images, and files that cannot be read at given places (not a
// regular file), are read in one part on the calling thread through the
// read stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace talvo {

// Reads count bytes at byte place of the file into buffer; true when all
// count bytes were read.
using block_read = std::function<bool(int64_t place, int32_t count, uint8_t* buffer)>;

// Reads and stores the rows first..end - 1 (from 0), reading with read into
// buffer, which holds the buffer_bytes given to read_row_parts; false on a
// failure. A part must only store what belongs to its own rows.
using row_part = std::function<bool(int32_t first, int32_t end, const block_read& read, uint8_t* buffer)>;

// Calls part for parts of the rows 0..rows - 1 that together cover each row
// exactly once (in parallel when may_share and rows x row_bytes is large)
// and returns when all are done: true when every part succeeded. The
// stores of each part are complete on return.
bool read_row_parts(int32_t unit, int32_t rows, int64_t row_bytes, std::size_t buffer_bytes, bool may_share,
                    const row_part& part);

}  // namespace talvo
