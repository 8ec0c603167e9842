// One-dimensional numeric data from plain text files: a list of values, one
// per line (d-spacings, a matrix), and abscissas and values from columns of
// numbers laid out as the user describes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/records.h"

// Reads the first number of each line into values (at most max_values
// lines). return_code 0 read, else the open's code (num_values not set).
void FIO_IN_1DASCII(std::string& file_name, int32_t max_values, int32_t& return_code, int32_t& num_values,
                    float* values, int32_t& status);

// Shows the start of a file, asks its layout and reads one point per line:
// x_values and y_values of max_points elements; num_points in: the default
// number of points, out: the number read; title: the file name.
void FIO_IN_FREEFORMAT(std::string_view prompt, int32_t max_points, int32_t& num_points, float* x_values,
                       float* y_values, std::string& title, int32_t& status);


namespace talvo {

// The INPUT command's one-dimensional free-format text: FIO_IN_FREEFORMAT
// with the record's X dimension as the most points, its defined size X as
// the default, its abscissas, first row and title; the points read become
// the record's first row with the labels "X-axis", " " and "Intensity".
// The Y axis, the variances and the region stay as they were. Returns 0
// read, 1 when no point was read (the record then stays as it was).
int32_t read_free_format_curve(IMAGE_RECORD& data, int32_t& status);

}  // namespace talvo
