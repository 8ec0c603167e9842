// The movement sub-menu: the data shown as an image, and the displayed
// region (the region of interest) moved over the data in half steps or to
// the edges, zoomed, and handed to the display, options and print commands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// gui: false when the keyboard interface runs without the graphical top
// menu; leaving then shows that control went back to the terminal window.
// page_left, where given, is set to what draws again the page left shown on
// leaving (the image, the menu and that prompt) for the window's present
// shape, when the menu's own page is left shown outside the graphical top
// menu; it is emptied otherwise. It draws `data` and sets `print_type`, both
// by reference: they must outlive it.
void TVO_IMAGE(bool gui, talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment,
               std::string& print_type, int32_t& status, std::function<void(int32_t&)>* page_left = nullptr);

namespace talvo {
// The region after one of the movement items ("LEFT", "R-TOP", ...) within
// the defined size; the region keeps its size. Unknown items leave it.
REGION_RECORD moved_region(std::string_view item, const REGION_RECORD& roi, const DIM_RECORD& size);
}  // namespace talvo
