// The look-up-table file (".dclt"): a text header at fixed offsets, then
// packed sections for an optional flat-field image (16-bit codes scaled to
// its range), the shifts (nibble differences) and the fractions (a mask
// byte and all non-zero fractions but the last), moved through blocks of
// 1024 bytes on the byte-stream layer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/records.h"
#include "distortion/distortion_types.h"

namespace talvo {

inline constexpr int32_t LUT_BLOCK_SIZE = 1024;

// One block buffer of a table file: the stream unit, the bytes, how many of
// them are collected (writing) or handed out (reading), how many a read
// brought in, and whether a transfer failed (after which nothing more is
// moved).
struct lut_block_buffer {
  int32_t unit = 0;
  std::array<uint8_t, LUT_BLOCK_SIZE> bytes{};
  int32_t count = 0;
  int32_t valid = 0;
  bool failed = false;
};

}  // namespace talvo

// Stores a byte, writing the full block first. A failed write closes the
// file without keeping it (its code in the return code) and marks the
// buffer failed; the writer, which knows the file, says why
// (fio_write_error()).
void TVO_LUT_PUT_BYTE(talvo::lut_block_buffer& block, uint8_t byte, int32_t& return_code, int32_t& status);
// Hands out the next byte, reading the next block when the buffer is used
// up. A file that has no more bytes marks the buffer failed and gives 0.
void TVO_LUT_NEXT_BYTE(talvo::lut_block_buffer& block, int32_t& return_code, uint8_t& byte, int32_t& status);

// Writes the table, and on request the current data as its flat field, to a
// file whose name is asked for. The current data's defined size must be the
// table's. File problems are reported by message and return code, the
// status staying good.
void TVO_OUT_DCLUT(bool graphical, std::string_view current_file_name, const talvo::DISTORTION_LUT& lut,
                   const talvo::IMAGE_RECORD& current, int32_t& return_code, int32_t& status);

// Asks for a table file and reads it; a flat field in it goes into the
// current data, which then takes the table's size and the title "Inverse
// Flat-Field Response Image".
void TVO_INP_DCLUT(bool graphical, std::string_view current_file_name, int32_t& return_code,
                   talvo::DISTORTION_LUT& lut, talvo::IMAGE_RECORD& current, bool& flat_field_stored,
                   int32_t& status);

// Reads a table file. Return code 0 after a complete read (the defined flag
// then true), 1 for a refused, short or unopened file. A refused or short
// file changes neither the table's entries nor the data; the flat field goes
// into the data array (rows of data_x_dim elements) only after a complete
// read.
void TVO_IN2DCLUT(std::string_view file_name, int32_t& return_code, talvo::DISTORTION_LUT& lut, int32_t data_x_dim,
                  int32_t data_y_dim, float* data, bool& flat_field_stored, int32_t& status);
