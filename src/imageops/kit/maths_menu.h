// The "MATHS" sub-menu: arithmetic on the current data inside its region of
// interest, with constants or with the memory, and the unary operations.
// Results stay in the current data; the memory is only read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {

// The help lines of the menu's items, in menu order.
const std::vector<std::string>& maths_menu_help();

// Element-by-element operations with the memory over the unmasked elements
// of the current region; the variances are carried along when the current
// data have them (the memory's variances count only when it has them too).
enum class memory_operation { add, subtract, multiply };
void combine_with_memory(memory_operation op, const IMAGE_RECORD& memory, IMAGE_RECORD& current);

// The memory is defined and its defined size covers the current region.
bool memory_covers_region(const IMAGE_RECORD& memory, const IMAGE_RECORD& current);

}  // namespace talvo

void TVO_GUI_MATHS(const talvo::EXPERIMENT_RECORD& experiment, const talvo::IMAGE_RECORD& memory,
                   talvo::IMAGE_RECORD& current, int32_t& status);
