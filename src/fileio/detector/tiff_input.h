// TIFF and ImageQuant input: the size of an image of a TIFF file, a region
// of an uncompressed 8-, 12-, 16- or 32-bit image read into a real array,
// and the input of the first image into the data record.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/records.h"

// Reads the first image of a TIFF file into the data record. reflect_x and
// imagequant are both true for ImageQuant ".gel" files (columns reversed,
// each 16- or 32-bit value v taken as v x v / 21471) and both false for
// plain TIFF. Without gui the name is asked for on the console, with
// file_name as default. failed: 0 read; 1, or the path translation's code,
// when nothing was read: the record then keeps its data and title. The
// region of interest and the defined flag are the caller's.
void FIO_IN_IQ(bool gui, bool reflect_x, bool imagequant, std::string& file_name, int32_t& failed,
               talvo::IMAGE_RECORD& data, int32_t& status);

// Width and height of image image_number (from 1) of the TIFF file open on
// the read stream. result: 0 found, 2 no such image, 3 not a TIFF file,
// 4 no ImageWidth, 5 no ImageLength.
void FIO_TIFF_IMAGESIZE(int32_t unit, int32_t image_number, int32_t& result, int64_t& width, int64_t& height,
                        int32_t& status);

// Reads the region x_start..x_end, y_start..y_end (array coordinates: row 1
// is the bottom row of the image; with reflect_x column 1 is its rightmost)
// of image image_number, binned by x_bin and y_bin, into elements (1, 1) to
// (columns, rows) of the array of dim_x by dim_y. result: 0 read; -1 the
// region reaches beyond the image; 1 no such image; 2 the image cannot be
// decoded (including strips that end before the file does); 3 not a TIFF
// file; 4 the image contains none of the region. Only with result 0 is the
// array changed.
void FIO_IN_IQRIMAGE(int32_t unit, int32_t image_number, bool reflect_x, bool imagequant, int32_t dim_x, int32_t dim_y,
                     int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end, int32_t x_bin, int32_t y_bin,
                     int32_t& result, int32_t& columns, int32_t& rows, float* array, int32_t& status);
