// Image row readers: a block of fixed-width numbers in the open read stream
// (W elements a row, H rows, from a start byte counted from 1) is read row by
// row through the caller's work buffer, each element turned into a real, and
// the requested region of the (optionally reflected) file image stored from
// element (1, 1) of the real output array.
//
// Argument errors set status base + n (dimension x < 1: 1, y: 2; W or
// x start < 1: 17; H or y start < 1: 18; x end > W or x start > x end: 5; the
// same in y: 6; binning factors, start byte or buffer size < 1: 17), with
// base 180000 except for the 4- and 8-byte integer readers (10000). Binning
// other than 1 or a transpose: a message and status 9999. A file that ends
// (or cannot be positioned) before the block: status 11005, with the rows
// before the failure stored and no size returned.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

void FIO_INP_2DBYTE(int32_t unit, bool is_signed, bool x_reflect, bool y_reflect, bool transpose, int32_t width,
                    int32_t height, int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end, int32_t x_bin,
                    int32_t y_bin, int32_t start_byte, int32_t buffer_size, int8_t* buffer, int32_t x_dimension,
                    int32_t y_dimension, int32_t& x_size, int32_t& y_size, float* data, int32_t& status);
void FIO_INP_2DI2(int32_t unit, bool swap, bool is_signed, bool x_reflect, bool y_reflect, bool transpose,
                  int32_t width, int32_t height, int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end,
                  int32_t x_bin, int32_t y_bin, int32_t start_byte, int32_t buffer_size, int16_t* buffer,
                  const talvo::DIM_RECORD& dim, talvo::DIM_RECORD& size, float* data, int32_t& status);
void FIO_INP_2DI4(int32_t unit, bool swap, bool is_signed, bool x_reflect, bool y_reflect, bool transpose,
                  int32_t width, int32_t height, int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end,
                  int32_t x_bin, int32_t y_bin, int32_t start_byte, int32_t buffer_size, int32_t* buffer,
                  int32_t x_dimension, int32_t y_dimension, int32_t& x_size, int32_t& y_size, float* data,
                  int32_t& status);
void FIO_INP_2DR4(int32_t unit, bool swap, bool x_reflect, bool y_reflect, bool transpose, int32_t width,
                  int32_t height, int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end, int32_t x_bin,
                  int32_t y_bin, int32_t start_byte, int32_t buffer_size, float* buffer, int32_t x_dimension,
                  int32_t y_dimension, int32_t& x_size, int32_t& y_size, float* data, int32_t& status);
void FIO_INP_2DI8(int32_t unit, bool swap, bool is_signed, bool x_reflect, bool y_reflect, bool transpose,
                  int32_t width, int32_t height, int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end,
                  int32_t x_bin, int32_t y_bin, int32_t start_byte, int32_t buffer_size, int64_t* buffer,
                  int32_t x_dimension, int32_t y_dimension, int32_t& x_size, int32_t& y_size, float* data,
                  int32_t& status);
