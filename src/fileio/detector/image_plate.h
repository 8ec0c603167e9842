// Readers of MarResearch image-plate files on the open read stream: the
// mar345 type (a header of 16 words, 63 text records, overflow records and a
// packed image) and the older format (a header one image row long, the image
// as unsigned 2-byte integers or packed, and overflow records). Each decodes
// the image into the scratch array of the image's dimensions from element
// (1, 1), the file's first row in the last row of the image, sets the pixels
// whose intensity did not fit into 16 bits, gives the image's size in the
// result and, on success, takes the geometry the input options allow into
// the experiment record. The caller has checked the record on entry and
// commits the scratch array with the result.
//
// An image larger than the arrays is cut to them, and after a good read the
// cut is warned of as every reader warns of it: in a warning box for
// graphical input (gui), on the console otherwise.
//
// A reader that fails writes its warning, closes the read stream, returns a
// non-zero return code with the status good, and leaves the records as they
// were.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fileio/stream/image_result.h"
#include "records/input_options.h"

// swap: the file's 4-byte words (and 2-byte pixels) are in the byte order
// opposite to the machine's.
void FIO_IN_MAR345(const talvo::INPUT_OPTIONS_BLOCK& input_options, bool gui, int32_t unit, bool swap,
                   int32_t& return_code, const talvo::IMAGE_RECORD& image, talvo::image_result& found,
                   talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// size_x: the row length, the file's first word. On success the result's
// title gets a blank and the date of the scan appended.
void FIO_IN_OLDMAR(const talvo::INPUT_OPTIONS_BLOCK& input_options, bool gui, bool packed, int32_t unit, bool swap,
                   int32_t size_x, int32_t& return_code, const talvo::IMAGE_RECORD& image,
                   talvo::image_result& found, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
