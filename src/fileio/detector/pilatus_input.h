// Input of pixel-array detector images: a CBF file whose text header
// carries the detector's own lines, with the image byte-offset compressed.
// Read through the byte-stream layer, not the CBF library.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Without name_given the name is asked for on the console. retstat: 0
// read; the byte-stream open's code when the file cannot be opened; 5 a
// read error or a file that ends inside the image; 6 the image is larger
// than the data array; 7 no binary section; 8 an image compressed other
// than by byte offset; -1 a header without the image size (a warning is
// written in both). Only a complete image changes the records:
// the data, defined size, title (the file name), axis values and labels,
// overload value 1048500.0, data kind 1 and defined flag, and the pixel
// sizes, wavelength and distance that the header gives.
void FIO_IN_PILATUS(bool name_given, std::string& file_name, talvo::IMAGE_RECORD& data,
                    talvo::EXPERIMENT_RECORD& experiment, int32_t& retstat, int32_t& status);
