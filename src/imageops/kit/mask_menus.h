// The mask editor of the graphical interfaces, with its sub-menus: Boolean
// operations between the masks of the current data and the memory, and the
// mask menu of one-dimensional data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The mask menu on the current data; a region of one row or one column
// opens the 1-D mask menu instead.
void TVO_MASK(bool graphical, int32_t& status);

// AND, OR and XOR of the current mask with the memory's over the current
// region, and EXCHANGE of the two data sets.
void TVO_GUI_BOOLEAN_OPS(int32_t& status);

// The mask menu of a row or a column drawn as a graph.
void TVO_1DMASK(bool graphical, const talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& data, int32_t& status);
// Sets the mask of the points inside a clicked rectangle of the graph to
// mask_value; masking is switched on for column data only.
void TVO_1DMASKREGION(bool mask_value, talvo::IMAGE_RECORD& data, int32_t& status);

namespace talvo {

// The items of the mask menu for the masking flag, as its rows have them.
std::vector<std::string> mask_menu_items(bool masking_on);

// The Boolean operations: 0 AND, 1 OR, 2 XOR of the memory's mask into the
// current one over the current region; nothing when the region reaches
// beyond the memory's defined size.
void combine_masks(int32_t operation, IMAGE_RECORD& current, const IMAGE_RECORD& memory);

}  // namespace talvo
