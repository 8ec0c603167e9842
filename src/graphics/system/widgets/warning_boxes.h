// Warning boxes: a red box headed "!!! WARNING !!!" with the texts and an
// O.K. button, copied into the log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/system/attributes/attribute_store.h"

// Logs the texts and draws the box in the page region. Mode 0 waits for a
// click on O.K. (not while an input macro runs), mode 1 returns at once;
// any other mode gives 140017. With no window open the texts are written on
// the console instead, so the warning is not lost.
void GS_WARNING(int32_t mode, const talvo::GS_REGION& region, int32_t max_lines, int32_t num_lines,
                const std::vector<std::string>& texts, int32_t& status);
// GS_WARNING mode 0 in the graphical-interface region.
void GS_FWARNING(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status);
// GS_WARNING mode 1 in the graphical-interface region.
void GS_NIWARNING(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status);
// Draws the warning box; gives the rectangle of its O.K. button.
void GS_DRAW_WARNING(int32_t mode, const talvo::GS_REGION& region, int32_t max_lines, int32_t num_lines,
                     const std::vector<std::string>& texts, talvo::GS_REGION& ok_box, int32_t& status);
