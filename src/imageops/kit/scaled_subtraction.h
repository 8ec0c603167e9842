// Interactive subtraction of the scaled memory from the current data: the
// difference is shown while the user tunes the factor; "O.K." writes it
// into the current data's region of interest, "CANCEL" leaves them alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {

// The menu's title line for a factor.
std::string scaled_subtraction_title(float factor);

// The difference current - factor x memory over the current region, as a
// record of the region's size whose element (1, 1) is the region's first.
// The current mask of the region comes along while it is in use.
void scaled_difference(const IMAGE_RECORD& current, const IMAGE_RECORD& memory, float factor, IMAGE_RECORD& work,
                       int32_t& status);

}  // namespace talvo

void TVO_GUI_SCALEDSUB(const talvo::EXPERIMENT_RECORD& experiment, const talvo::IMAGE_RECORD& memory,
                       talvo::IMAGE_RECORD& current, int32_t& status);
void TVO_SCALEDSUB_WELCOME_TEXT(bool gui, int32_t& status);
