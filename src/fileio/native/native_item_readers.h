// Readers of one named item of an open native data file each.
//
// Return codes: 0 read whole; 1 no item of that name; 2 an item of that
// name of another type; -1 read but cut (a text longer than the destination,
// an array larger than it); 3 the item is damaged: its record does not hold
// its value fields, its sizes are negative, or its data records are fewer
// than its elements need or run past the end of the file. The status is not
// changed by any of these outcomes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fileio/stream/record_file.h"

namespace talvo {
inline constexpr int32_t ITEM_DAMAGED = 3;
}  // namespace talvo

// text gets at most capacity characters, without padding.
void FIO_FREAD_STRING(talvo::RecordFile& file, std::string_view name, int32_t& return_code, std::string& text,
                      std::size_t capacity, int32_t& status);
void FIO_FREAD_REAL(talvo::RecordFile& file, std::string_view name, int32_t& return_code, float& value,
                    int32_t& status);
void FIO_FREAD_INTEGER(talvo::RecordFile& file, std::string_view name, int32_t& return_code, int32_t& value,
                       int32_t& status);
// values is declared x_dimension by y_dimension; nx and ny return the extent
// stored (the file's, cut to the dimensions). swap reverses each 4-byte word.
void FIO_FREAD_RARRAY(talvo::RecordFile& file, bool swap, std::string_view name, int32_t x_dimension,
                      int32_t y_dimension, int32_t& return_code, int32_t& nx, int32_t& ny, float* values,
                      int32_t& status);
namespace talvo {
// The extent (nx by ny) the file gives for the named array item, of reals
// (kind 'r') or of flags (kind 'l'), from its item record alone; false when
// the item is missing, of another type or damaged.
bool native_array_extent(RecordFile& file, std::string_view name, char kind, int32_t& nx, int32_t& ny);
}  // namespace talvo

// flags get 1 (set) or 0; swap reverses each 4-byte word of a file written
// in the other byte order.
void FIO_FREAD_L1ARRAY(talvo::RecordFile& file, bool swap, std::string_view name, int32_t x_dimension,
                       int32_t y_dimension, int32_t& return_code, int32_t& nx, int32_t& ny, uint8_t* flags,
                       int32_t& status);
