// The writers that the keyboard OUTPUT menu and the graphical output menu
// call, by the menu's choice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/records.h"
#include "main/records/experiment_record.h"

namespace talvo {

// Keyboard menu: false when the choice has no writer here.
bool write_by_keyboard_choice(const std::string& choice, std::string_view file_name, const IMAGE_RECORD& data,
                              const EXPERIMENT_RECORD& experiment, bool header_files, int32_t& result,
                              int32_t& status);

// Graphical menu: false when the item has no writer here.
bool write_by_graphical_item(std::string_view item, std::string_view file_name, bool name_given,
                             const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, std::string& output_name,
                             int32_t& result, int32_t& status);

}  // namespace talvo
