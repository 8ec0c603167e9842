// Small tools on the grid peak table: looking at holes, removing holes by
// hand and writing the table to a text file.
#pragma once

#include <cstdint>
#include <string>

#include "distortion/grid_table.h"

// Shows asked holes, then asked rows or columns of holes.
void TVO_VIEW2DPEAKS(const talvo::GRID_PEAK_TABLE& table, int32_t& status);

// Marks asked holes missing (their distortions 0).
void TVO_DESTROYPEAKS(talvo::GRID_PEAK_TABLE& table, int32_t& status);

// Writes the table to a text file whose name is asked (the last name used
// is the default).
void TVO_SAVE2DPEAKS(const talvo::GRID_PEAK_TABLE& table, int32_t& status);

namespace talvo {

// The line that shows one hole, or "INFO: Peak was not found".
std::string grid_hole_line(const GRID_PEAK_TABLE& table, int32_t column, int32_t row);

}  // namespace talvo
