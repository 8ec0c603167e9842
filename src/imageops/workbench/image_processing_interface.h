// The "IMAGE PROCESSING (GENERAL)" interface: input and output of files, the
// current data shown as an image, the exchange with the memory, and the
// sub-menus and display commands of the image workbench.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/input_options.h"

// Returns on "EXIT" (status good) or with the bad status of a choice other
// than the user escape. file_name is the current file name, which input and
// output update.
void TVO_GUI_IP(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status);

// The interface's help text: in a message box in the fixed-pitch font when
// gui is true, paged on the console otherwise.
void TVO_IP_WELCOME_TEXT(bool gui, int32_t& status);

namespace talvo {
// The menu items in the order of their boxes, and their help lines.
const std::vector<std::string>& image_processing_items();
const std::vector<std::string>& image_processing_help();
const std::vector<std::string>& image_processing_welcome_text();
}  // namespace talvo
