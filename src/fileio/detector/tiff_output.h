// TIFF output: the region of interest of the data as an uncompressed,
// single-strip baseline TIFF file of 512-byte records, in 8- or 16-bit
// unsigned integers scaled between two limits or in 4-byte reals; and the
// writers of the directory entries of its 512-byte header block.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {

inline constexpr int32_t TIFF_BLOCK_BYTES = 512;
using TiffHeaderBlock = std::array<uint8_t, TIFF_BLOCK_BYTES>;

// The description the writer stores: the title without trailing blanks,
// "TALVO: " in front of a title of three characters or fewer, at most 325
// characters.
std::string tiff_description(std::string_view title);

// XResolution or YResolution numerator (pixels per centimetre x 10000) of a
// pixel size in metres; 0 for a size that is not above 0.
uint32_t tiff_resolution(float pixel_size);

// The whole header block of an image of columns x rows pixels of data_type
// (8, 16 or -32).
void tiff_header_block(bool big_endian, int32_t columns, int32_t rows, int32_t data_type, uint32_t x_resolution,
                       uint32_t y_resolution, std::string_view description, TiffHeaderBlock& block, int32_t& status);

}  // namespace talvo

// Writes the region of interest. data_type: 8, 16 or -32 in; out, the type
// written (the keyboard dialogue lets the user choose it). Status 110000 +
// the record check's class for a bad data record, 110017 for a bad type.
void FIO_OUT_TIFF(bool gui, std::string_view input_file, const talvo::IMAGE_RECORD& data,
                  const talvo::EXPERIMENT_RECORD& experiment, int32_t& data_type, int32_t& status);

// Directory entries of the header block, stored at byte position of the
// block in the byte order asked for. An entry or value that would not lie
// inside the block sets status 180005 and stores nothing.
void FIO_OUT_TIFFSHORT(bool big_endian, int32_t position, int32_t tag, int32_t value, talvo::TiffHeaderBlock& block,
                       int32_t& status);
void FIO_OUT_TIFFLONG(bool big_endian, int32_t position, int32_t tag, int64_t value, talvo::TiffHeaderBlock& block,
                      int32_t& status);
// The numerator and denominator go to value_offset of the block.
void FIO_OUT_TIFFRAT(bool big_endian, int32_t position, int32_t tag, int64_t numerator, int64_t denominator,
                     int32_t value_offset, talvo::TiffHeaderBlock& block, int32_t& status);
// The text without trailing blanks and a zero byte go to value_offset of the
// block.
void FIO_OUT_TIFFCHAR(bool big_endian, int32_t position, int32_t tag, std::string_view text, int32_t value_offset,
                      talvo::TiffHeaderBlock& block, int32_t& status);
