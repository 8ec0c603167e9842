// Input of Fuji BAS-2000 / BAS-1500 image-plate scans: a ".inf" text header
// (pixel sizes, bits per pixel, image size, sensitivity, latitude) and a
// ".img" file of logarithmically coded pixels, which are turned into linear
// intensities on input.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// From the keyboard (gui false) asks for the header file name on the
// console with file_name as default; from a graphical interface the name is
// given and used as it is, and a question goes to the graphics window. The
// data file is found beside the header (".img" or ".IMG") or asked for.
// return_code 0 when an image was input; 1 a header value is missing or
// unusable, or the data file question was escaped; 2 the header cannot be
// read; 3 the data file cannot be opened; 5 the data file is shorter than
// the header says. A failure leaves the data record and the pixel sizes as
// they were. The caller marks the record defined and sets its region of
// interest, overload value and data kind.
void FIO_IN_BAS2000(bool gui, std::string& file_name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment,
                    int32_t& return_code, int32_t& status);
