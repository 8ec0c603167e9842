// Item records of the native data format: writers of one item each (text,
// real, integer, real array, mask array) and the search for an item by name.
// Records are 512 bytes; RECORD is the running record number, advanced past
// what each writer wrote.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogue/records.h"
#include "fileio/stream/record_file.h"

namespace talvo {
inline constexpr int32_t NATIVE_RECORD_LENGTH = 512;
inline constexpr int32_t NATIVE_VALUES_PER_RECORD = 128;
inline constexpr int32_t NATIVE_FLAGS_PER_WORD = 31;
}  // namespace talvo

void FIO_FWRITE_STRING(talvo::RecordFile& file, std::string_view name, std::string_view text, int32_t& record,
                       int32_t& status);
void FIO_FWRITE_REAL(talvo::RecordFile& file, std::string_view name, float value, int32_t& record,
                     int32_t& status);
void FIO_FWRITE_INTEGER(talvo::RecordFile& file, std::string_view name, int32_t value, int32_t& record,
                        int32_t& status);
// The region of the array (declared dimensions dim), row by row.
void FIO_FWRITE_RARRAY(talvo::RecordFile& file, std::string_view name, const talvo::DIM_RECORD& dim,
                       const talvo::REGION_RECORD& region, const float* array, int32_t& record, int32_t& status);
// The region's flags (lowest bit of each mask byte), 31 to a word.
void FIO_FWRITE_L1ARRAY(talvo::RecordFile& file, std::string_view name, const talvo::DIM_RECORD& dim,
                        const talvo::REGION_RECORD& region, const uint8_t* mask, int32_t& record, int32_t& status);

// Finds the item record of the name from start_record on. Found: type is
// its first type letter, record its number and position (from 1) that of
// the type letter. Not found: found false and type "!". Damaged item
// records (no ":", a negative count) are stepped over one record at a time;
// the search always ends.
void FIO_FREAD_SEARCHITEM(talvo::RecordFile& file, std::string_view name, int32_t start_record, bool& found,
                          char& type, int32_t& record, int32_t& position, int32_t& status);
