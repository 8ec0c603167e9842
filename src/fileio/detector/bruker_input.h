// Input of Bruker area-detector frames of formats 86 and 100: a header of
// 80-byte text lines, the pixel block (1, 2 or 4 bytes a pixel, little-endian,
// first row of the file last in the data), and the overflow tables that give
// the values of the pixels that did not fit: records of text for format 86,
// tables of 2- and 4-byte values for format 100.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// name_given: open file_name as it is; otherwise ask for the name on the
// console. return_code 0 read; the open's code; 5 the header not read or the
// file shorter than its header says; 9 a pixel width other than 1, 2 or 4;
// 2 an overflow table not read. A failure leaves the data record as it was.
// The experiment record is not touched.
void FIO_IN_BRUKER(bool name_given, std::string& file_name, talvo::IMAGE_RECORD& data,
                   talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status);

// Reads the header lines from the start of the file up to the line that ends
// the header (or the end of the header blocks). Values the header lacks stay
// -1; an underflow count of -1 becomes 0. first_data_byte counts from 1.
// return_code 0, or 2 when a line cannot be read.
void FIO_IN_HEADBRUKER(int32_t unit, int32_t& format, int32_t& columns, int32_t& rows, int32_t& bytes_per_pixel,
                       int32_t& bytes_per_underflow, int64_t& first_data_byte, int32_t& underflow_count,
                       int32_t& overflow_count, int32_t& overflow2_count, int32_t& return_code, int32_t& status);

// The overflow passes over the data array (x_dimension by y_dimension, the
// frame stored in its first columns x rows): table_byte counts from 1.
// The 2-byte table replaces pixels of 255, the 4-byte table pixels above
// 65534.5, in file order; format 86 records place their values by position.
// return_code 0, or 2 when the table cannot be read.
void FIO_IN_OVERBRUKER100(int32_t unit, int64_t table_byte, int32_t count, int32_t columns, int32_t rows,
                          int32_t x_dimension, int32_t y_dimension, int32_t x_size, int32_t y_size, float* data,
                          int32_t& return_code, int32_t& status);
void FIO_IN_OVERBRUKER2(int32_t unit, int64_t table_byte, int32_t count, int32_t columns, int32_t rows,
                        int32_t x_dimension, int32_t y_dimension, int32_t x_size, int32_t y_size, float* data,
                        int32_t& return_code, int32_t& status);
void FIO_IN_OVERBRUKER(int32_t unit, int64_t table_byte, int32_t count, int32_t columns, int32_t rows,
                       int32_t x_dimension, int32_t y_dimension, int32_t x_size, int32_t y_size, float* data,
                       int32_t& return_code, int32_t& status);
