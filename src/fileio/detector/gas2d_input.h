// Input of the MIRN beam-lines' 2-D gas detector data: a text header file
// describing the image (found by a "-1" marker line, a "3" section line two
// lines later, then bits per pixel, columns, rows and frames) and a binary
// "histogramming memory" file, the header file's name followed by "hm",
// holding the frames, perhaps after a 512-byte header record.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/records.h"

// Asks for the header file (its name kept for the run as the next default),
// the header record, the frame, the byte order and the sign, and reads the
// frame. From a graphical interface (gui true) the header file is the one
// named by file_name, and the questions go to the graphics window; from the
// keyboard file_name is not used. return_code 0 when an image was input,
// 1 when none was; a failure leaves the data record as it was. The caller
// marks the record defined and sets its region of interest and data kind.
void FIO_IN_GAS2D(bool gui, const std::string& file_name, talvo::IMAGE_RECORD& data, int32_t& return_code,
                  int32_t& status);

// Reads frame image_number (from 1) of 4-byte integers from the data file
// open on the read stream, the frame being data.size.x by data.size.y values
// after an optional 512-byte header record. False (after a message) when the
// file ends before the frame does; the data array is then unchanged.
bool FIO_IN_GAS4(int32_t unit, int32_t image_number, bool swap, bool is_signed, bool header_present,
                 talvo::IMAGE_RECORD& data, int32_t& status);

