// The file series menu: the series operations (average, summation,
// statistics, projections, row input, integration, composite image) and the
// display, print, output and exchange of their results.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/input_options.h"
#include "records/results_vectors.h"

void TVO_GUI_FS(const talvo::INPUT_OPTIONS_BLOCK& options, std::string& current_file_name,
                talvo::RESULTS_VECTORS_RECORD& results, int32_t& status);

// The help text of the menu, in a message box (graphical) or the pager.
void TVO_FS_WELCOME_TEXT(bool graphical, int32_t& status);

namespace talvo {
const std::vector<std::string>& file_series_items();
const std::vector<std::string>& file_series_help();
const std::vector<std::string>& file_series_welcome_text();
}  // namespace talvo
