// The compression test output: the region of interest as predictively
// coded, Huffman-coded 16-bit integers (".huf", default "test.huf"), written
// only, to measure how well images compress.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogue/records.h"

// Asks for the file name, the predictor and the mode (all kept for the run)
// and writes the file. graphical: the input's name with ".huf" is offered,
// with the file selection for another. return_code: 0 written, 1 nothing
// or not all written.
void FIO_OUT_HUFFMAN(bool graphical, std::string_view input_file_name, const talvo::IMAGE_RECORD& data,
                     int32_t& return_code, int32_t& status);
