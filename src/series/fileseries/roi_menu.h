// The region-of-interest menu: the user zooms in on an image to choose the
// part of it that a series operation uses.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The menu on data, whose region of interest it sets; print_type is set to
// "image" whenever the data are drawn.
void TVO_GUI_ROI(talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment, std::string& print_type,
                 int32_t& status);

// The menu's help text: in a message box when graphical is true, else paged
// on the terminal.
void TVO_ROI_WELCOME_TEXT(bool graphical, int32_t& status);
