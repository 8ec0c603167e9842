// Checks and small services shared by the image operations: the record
// check with the subsystem's status base, the mask that applies to a
// record, and the stand-in for the graphics-window questions.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dialogue/records.h"

namespace talvo {

// IO_IMAGE_CHECK, arrays that hold the declared dimensions (code 1), and a
// region starting at element 1 or later: true (status 110000 plus the code,
// position recorded) when the record cannot be worked on.
bool image_check_failed(const IMAGE_RECORD& image, int32_t& status, std::string_view position);

// The mask that decides which elements are left alone: the record's mask
// while it is in use, otherwise an all-clear mask of the same size held in
// the scratch vector.
const uint8_t* applied_mask(const IMAGE_RECORD& image, std::vector<uint8_t>& scratch);

// The questions and warning boxes of an operation in the graphics window
// need routines of the graphics system that are not built yet: the
// operation changes nothing.
void graphical_questions_not_yet(std::string_view routine, std::string_view graphics_routines);

}  // namespace talvo
