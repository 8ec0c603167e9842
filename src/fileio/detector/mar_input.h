// Input of MarResearch image-plate files: the file's first word chooses the
// reader (mar345 type or the older format) and the byte order, and the data
// record is completed alike for both.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "records/input_options.h"

// gui: the name is given; otherwise it is asked on the console with
// file_name as default. packed: older-format files hold a packed image.
// result 0 on success; a failure leaves the data record as it was, its title
// included.
void FIO_IN_MAR(const talvo::INPUT_OPTIONS_BLOCK& input_options, bool gui, bool packed, std::string& file_name,
                int32_t& result, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
