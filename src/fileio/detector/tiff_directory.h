// TIFF directory entries and byte reads: a run of bytes at an offset of the
// read stream, integers of 1 to 4 bytes in either byte order, and the
// integer values of a 12-byte image file directory entry (tag, field type,
// count, value or offset of the values).
#pragma once

#include <cstdint>

namespace talvo {

// TIFF integer field types.
inline constexpr int32_t TIFF_BYTE = 1;
inline constexpr int32_t TIFF_ASCII = 2;
inline constexpr int32_t TIFF_SHORT = 3;
inline constexpr int32_t TIFF_LONG = 4;
inline constexpr int32_t TIFF_RATIONAL = 5;
inline constexpr int32_t TIFF_SBYTE = 6;
inline constexpr int32_t TIFF_SSHORT = 8;
inline constexpr int32_t TIFF_SLONG = 9;

inline constexpr int32_t TIFF_ENTRY_BYTES = 12;

// Bytes per value of an integer field type, 0 for any other type.
int32_t tiff_integer_type_size(int32_t type);

// The count of values that a directory entry gives.
uint32_t tiff_entry_count(const uint8_t* entry, bool big_endian);

}  // namespace talvo

// The bytes read most significant first when big_endian, else least
// significant first; signed reading sign-extends 1, 2 and 3 bytes. Four
// bytes give the same 32-bit pattern either way; any other count gives 0.
int32_t FIO_BYTES_TO_INT(const uint8_t* bytes, int32_t num_bytes, bool big_endian, bool is_unsigned);

// Reads num_bytes bytes at the byte offset of the read stream, unswapped.
// A read that meets the end of the file is no error: the bytes beyond the
// end come back as zero. Status 180001 buffer size below 1, 180005 count
// below 0 or above the buffer size, 181005 a read failure.
void FIO_TREAD_BYTES(int32_t unit, int64_t offset, int32_t buffer_size, int32_t num_bytes, uint8_t* buffer,
                     int32_t& status);

// The single integer value of an entry: unsigned for BYTE, SHORT and LONG,
// signed for SBYTE, SSHORT and SLONG. A count other than 1 (with a warning)
// or another type sets status 181005.
int64_t FIO_TIFF_INTENTRY(const uint8_t* entry, bool big_endian, int32_t& status);

// All integer values of an entry, each by the size of its type, from the
// entry's value field when they fit in its four bytes and otherwise from the
// offset it holds. retstat 1 (nothing read, num_values 0) when the entry
// holds more than max_values values; a type that is not an integer type sets
// status 181005. buffer holds 4 x max_values bytes. num_values never exceeds
// the values set.
void FIO_TIFF_INTS(int32_t unit, const uint8_t* entry, bool big_endian, int32_t max_values, int32_t& retstat,
                   int32_t& num_values, int64_t* values, uint8_t* buffer, int32_t& status);
