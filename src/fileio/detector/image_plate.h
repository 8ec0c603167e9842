// Readers of MarResearch image-plate files on the open read stream: the
// mar345 type (a header of 16 words, 63 text records, overflow records and a
// packed image) and the older format (a header one image row long, the image
// as unsigned 2-byte integers or packed, and overflow records). Each fills
// the image's defined size and data array from element (1, 1), the file's
// first row in the last row of the defined size, takes the geometry the
// input options allow into the experiment record, and sets the pixels whose
// intensity did not fit into 16 bits.
//
// A reader that fails writes its warning, closes the read stream, returns a
// non-zero return code with the status good, and leaves the image and the
// experiment record as they were.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "main/records/input_options.h"

// swap: the file's 4-byte words (and 2-byte pixels) are in the byte order
// opposite to the machine's.
void FIO_IN_MAR345(const talvo::INPUT_OPTIONS_BLOCK& input_options, int32_t unit, bool swap, int32_t& return_code,
                   talvo::IMAGE_RECORD& image, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// On entry the image's defined size x holds the row length, the file's first
// word. On success the title gets a blank and the date of the scan appended.
void FIO_IN_OLDMAR(const talvo::INPUT_OPTIONS_BLOCK& input_options, bool packed, int32_t unit, bool swap,
                   int32_t& return_code, talvo::IMAGE_RECORD& image, talvo::EXPERIMENT_RECORD& experiment,
                   int32_t& status);
