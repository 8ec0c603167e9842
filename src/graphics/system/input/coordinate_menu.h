// Coordinate input with buttons, as the scientific interfaces call it:
// CANCEL, HELP, KEYBOARD (a typed point) and the switch between one-click
// and two-click input, with a spy-glass that magnifies the image round the
// cursor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "graphics/system/attributes/attribute_store.h"

// Takes points in world coordinates of the image or graph drawn last, laid
// out in the page region: the spy-glass column at the left (when allowed
// and the image's region has more than one row and column), the buttons at
// the right, the prompt between. count and the arrays as for
// GS_INP_COORDINATES. Fewer than 1 info line gives 140017, a count above
// max 140005, a bad region 140013 or 140014. CANCEL returns the user
// escape with the points taken so far counted.
void GS_INPS_COORDINATES(bool spyglass, talvo::IMAGE_RECORD& image, const talvo::GS_REGION& region,
                         const std::string& prompt, int32_t info_lines, const std::vector<std::string>& info,
                         bool join, int32_t max, int32_t& count, std::vector<float>& x, std::vector<float>& y,
                         int32_t& status);
// GS_INPS_COORDINATES in the interface region. A count above max writes
// the count and the maximum to the console first.
void GS_INPS_FCOORDINATES(bool spyglass, talvo::IMAGE_RECORD& image, const std::string& prompt, int32_t info_lines,
                          const std::vector<std::string>& info, bool join, int32_t max, int32_t& count,
                          std::vector<float>& x, std::vector<float>& y, int32_t& status);
