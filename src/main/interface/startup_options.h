// The program's own command-line options, the opening of the graphics
// window, the banner page and the start-up questions on the array sizes.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogue/records.h"

// Sets the defaults of the start-up settings, reads the options, opens the
// graphics window and settles the array dimensions and the variances flag
// (from "-dim" and "-var", else from the form or the console questions).
void TVO_MSET_OPTIONS(std::string_view version, int32_t& x_dimension, int32_t& y_dimension, bool& create_memory,
                      bool& variances, bool& graphics_on, bool& graphical_interface, bool& shared_memory,
                      int32_t& memory_id, bool& menus_without_window, talvo::IMAGE_RECORD& current,
                      int32_t& status);

// The "DIMENSIONS OF PROGRAM ARRAYS" form; a cancel gives the user escape
// and leaves the values as they were.
void TVO_GUI_SIZES(int32_t& x_dimension, int32_t& y_dimension, bool& create_memory, bool& variances,
                   int32_t& status);

// The banner page in the graphics window, and the graphics transformation
// set back for the drawing that follows.
void TVO_BANNER(std::string_view version, bool graphical, int32_t& status);

namespace talvo {
// The default y dimension of the console question for an x dimension.
int32_t default_y_dimension(int32_t x_dimension);
}  // namespace talvo
