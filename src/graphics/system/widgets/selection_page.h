// The page of the file selection: the caller's prompt lines, the current
// directory, the "UP DIR" and "UPDATE" buttons, the list boxes of the
// sub-directories and of the files (or the finish button of a directory
// choice), the command buttons with their labels, and room for the typed
// name. The layout of the page drawn last is kept for reading clicks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/system/attributes/attribute_store.h"

namespace talvo {

// A list of names as the directory services fill it: the names packed end
// to end into one buffer (start[i-1] is the 1-based buffer position of name
// i, start[num] one past the last), the flags of the names that pass the
// current selection, and the numbers of the flagged names in the order they
// are shown.
struct IO_NAME_LIST {
  int32_t max = 0;           // the most names the list holds
  int32_t num = 0;           // names listed
  int32_t num_selected = 0;  // flagged names; order holds their numbers
  std::vector<int32_t> start;
  std::string buffer;  // its size is the capacity of the store
  std::vector<bool> flags;
  std::vector<int32_t> order;

  IO_NAME_LIST() = default;
  IO_NAME_LIST(int32_t max_names, std::size_t store_size);
  // Name i (1-based); empty when the list does not hold it.
  std::string name(int32_t i) const;
  // The name shown in row k (1-based) of the list box; empty when there is
  // none.
  std::string shown(int32_t k) const;
};

}  // namespace talvo

// Computes the layout of the page from the region, keeps it in the store,
// and draws the whole page. A bad region gives 140013 or 140014, a list or
// text maximum below 1 140001, a count outside 0..maximum 140005.
void GS_DRAW_SELECTION(bool directory_mode, const talvo::GS_REGION& region, int32_t max_prompt, int32_t num_prompt,
                       const std::vector<std::string>& prompt, std::string_view directory,
                       const talvo::IO_NAME_LIST& files, int32_t file_first_row,
                       const talvo::IO_NAME_LIST& directories, int32_t directory_first_row, int32_t max_buttons,
                       int32_t num_buttons, const std::vector<std::string>& buttons, int32_t max_labels,
                       int32_t num_labels, const std::vector<std::string>& labels, int32_t& status);

// Draws one list box in the region: the text size from the box and the
// longest name, a horizontal scroll bar when a name is longer than
// max_chars, a vertical one when not every name fits, and the rows from
// first_row, each from its character h_offset on. An empty list shows the
// empty text. The geometry found goes to layout.
void GS_DRAW_SLIST(const talvo::GS_REGION& region, int32_t max_chars, int32_t min_chars, float dx, float dy,
                   const talvo::IO_NAME_LIST& list, int32_t first_row, int32_t h_offset, std::string_view empty_text,
                   talvo::GS_SELECTION_LIST& layout, int32_t& status);

// Redraws the rows of a list box after scrolling, with the geometry that
// GS_DRAW_SLIST found and the layout's first row and offset.
void GS_DRAW_LIST(const talvo::GS_SELECTION_LIST& layout, float dx, float dy, const talvo::IO_NAME_LIST& list,
                  int32_t& status);
