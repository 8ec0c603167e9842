// One-dimensional numeric data from plain text files: a list of values, one
// per line (d-spacings, a matrix), and abscissas and values from columns of
// numbers laid out as the user describes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads the first number of each line into values (at most max_values
// lines). return_code 0 read, else the open's code (num_values not set).
void FIO_IN_1DASCII(std::string& file_name, int32_t max_values, int32_t& return_code, int32_t& num_values,
                    float* values, int32_t& status);

// Shows the start of a file, asks its layout and reads one point per line:
// x_values and y_values of max_points elements; num_points in: the default
// number of points, out: the number read; title: the file name.
void FIO_IN_FREEFORMAT(std::string_view prompt, int32_t max_points, int32_t& num_points, float* x_values,
                       float* y_values, std::string& title, int32_t& status);

