// Scaled integer output of a real array: a region of the array written into
// fixed-length records, as 1-, 2- or 4-byte integers scaled linearly from a
// chosen value range, or as the 4-byte reals themselves; by rows or by
// columns, rows in either order, optionally one record per line.
#pragma once

#include <algorithm>
#include <cstdint>

#include "dialogue/records.h"
#include "fileio/stream/record_file.h"

// Writes the region of data into the open file, whose records must be
// record_length (1 to 12000) bytes long, from record number record on;
// record returns one past the last record written. type "I" (scaled
// integers, bytes 1, 2 or 4) or "R" (reals, bytes 4), in either case. With
// ask, the range is asked for and lowest and highest return the answers.
// Values that are not numbers are written as the integer 0 and counted in a
// warning.
// Values are byte-reversed when big_endian differs from the machine's order.
// pad: each line fills one record; transpose: a line is a column; flip:
// rows from the last to the first. retstat 0 all written, 1 a write failed
// (file.error() tells why; the caller, which knows the file, reports it).
// Argument errors: 10009 record length above 12000, 10017 record length
// below 1, below the bytes of one value or unlike the file's, or
// bytes not 1, 2, 4 (4 for "R"), 10033 type, 10000 + the region check's
// class.
void FIO_UWRITE_RARRAY(bool ask, talvo::RecordFile& file, const talvo::DIM_RECORD& dim,
                       const talvo::REGION_RECORD& region, const float* data, int32_t record_length, char type,
                       int32_t bytes, bool big_endian, bool pad, bool transpose, bool flip, int32_t& record,
                       float& lowest, float& highest, int32_t& retstat, int32_t& status);

namespace talvo {

// The largest magnitude a scaling limit of integer output accepts.
inline constexpr float SCALING_LIMIT = 1.7e38f;

// A value held to the range of a scaling limit.
inline float scaling_limit(float value) { return std::clamp(value, -SCALING_LIMIT, SCALING_LIMIT); }

// The warning that count values (when there are any) were not numbers and
// were written as the integer 0.
void report_not_numbers(int64_t count);

}  // namespace talvo
