// Where the label of a slanted axis stands across the axis: beyond its
// numbers, and far enough out that the upright box round the slanted label
// is clear of the box of every number.
#pragma once

#include "graphics/system/three_d/lines_3d_ticks.h"

namespace talvo {

// The distance across the axis (at least `gap`) from which the label's
// cell starts: the label of that room, centred on the axis' middle and
// written along it, its upright box a quarter of its cell clear of every
// number's box.
float gs_slanted_label_gap(const GS_SLANTED_AXIS& axis, const GS_SLANTED_AXIS_TEXTS& texts, float gap);

}  // namespace talvo
