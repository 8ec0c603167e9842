// The "OPTIONS" menu of the display: colour tables, the colour bar, grid
// lines, the page position, rotation of the colour table, the title and
// labels of the data, intensity scaling and the aspect ratio.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

void TVO_OPTIONS(const talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& data, std::string& print_type,
                 int32_t& status);

// The "GRID OPTIONS" menu: the four kinds of grid lines on and off.
void TVO_GUI_GRID(talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
