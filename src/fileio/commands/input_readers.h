// The readers that the keyboard INPUT menu calls, by the menu's choice.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/records.h"
#include "main/records/experiment_record.h"
#include "main/records/input_options.h"

namespace talvo {

// Reads the file of the chosen format into the data record. result is the
// reader's own code (0 read). False when the choice has no reader here.
bool read_by_choice(const std::string& choice, const INPUT_OPTIONS_BLOCK& input_options, std::string& file_name,
                    IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t& result, int32_t& status);

}  // namespace talvo
