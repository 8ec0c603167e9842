// The graphical input of the main data array: a file chosen in the file
// selection (or named by the caller), read by the reader of its format,
// and completed as every input is: data defined, the whole data the region
// of interest, fixed experiment settings applied, the image display region
// set and the database entries of the input written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "main/records/input_options.h"

namespace talvo {
// The input mode that reads the file the file name names.
inline constexpr int32_t FIO_NAMED_FILE = static_cast<int32_t>(0x80000001u);
}  // namespace talvo

// mode 0: the user chooses the file in the file selection, whose
// instruction lines are the prompt lines; FIO_NAMED_FILE: the file named by
// file_name. A cancelled selection marks the data not defined. The format
// is found from the extension: ".tvo" native, ".tif", ".tiff" and ".mccd"
// TIFF, ".cbf" CBF; any other gives "WARNING: Unknown file format".
void FIO_GUI_INPUT(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& prompt, int32_t mode,
                   const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name,
                   talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

namespace talvo {
// The format name for a file name by its extension; empty when unknown.
std::string gui_input_format(std::string_view file_name);
}  // namespace talvo
