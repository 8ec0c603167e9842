// Input of Princeton Instruments CCD files (".spe"): a 4100-byte header, then
// one or more frames of equal size in least significant byte first order.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/records.h"

// gui: the name is given; otherwise it is asked on the console with
// file_name as default. With several frames the user chooses one, the last
// choice plus 1 being proposed. The file's first row becomes the last defined
// row of the data. return_code 0 on success; 1 the graphical open fails or
// the frame choice is escaped; the read's code when the header cannot be
// read; 5 a header size or data type that cannot be used, or a file shorter
// than its header says. A failure leaves the data record as it was.
void FIO_IN_PRINCETON(bool gui, std::string& file_name, int32_t& return_code, talvo::IMAGE_RECORD& data,
                      int32_t& status);

