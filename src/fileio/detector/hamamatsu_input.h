// Input of Hamamatsu Photonics C4880 CCD images: a short header (two
// layouts, one beginning "IM") followed by rows of unsigned 1- or 2-byte
// pixels, least significant byte first. The image is turned through 180
// degrees on input.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/records.h"

// From the keyboard (gui false) the file name is asked on the console with
// file_name as default; from a graphical interface it is given and used as
// it is.
// return_code 0 on success; the read's code when the header cannot be read
// in full; 5 a header size that cannot be used or a file shorter than its
// header says. A failure leaves the data record as it was. The caller marks
// the record defined and sets its region of interest and data kind.
void FIO_IN_HAMAMATSU(bool gui, std::string& file_name, talvo::IMAGE_RECORD& data, int32_t& return_code,
                      int32_t& status);
