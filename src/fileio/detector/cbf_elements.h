// Whether the CBF library can look up a file's detector safely.
// The library's element look-ups (pixel sizes, overload value, detector
// construction) divide by the number of elements that belong to the file's
// detector; a file whose element rows name no listed detector makes that
// number zero and stops the program. The readers ask here first and treat
// such a file as one that gives none of these values.
#pragma once

#include <cbflib/cbf.h>

namespace talvo {

bool cbf_element_lookups_safe(cbf_handle handle);

// Whether every axis of the file depends on nothing (".", "?") or on a
// listed axis, without a cycle. The library follows these chains when it
// builds a detector's geometry and never returns from a broken one.
bool cbf_axis_chains_sound(cbf_handle handle);

// Whether every axis that the detector's geometry follows has a direction:
// the axes with equipment "detector", those the file lists for its detector
// and its elements, and every axis they depend on, directly or through
// others. An axis has a direction when its three vector components are
// numbers whose vector has a length above zero. The library treats a
// missing component as zero, and on a chain with a rotation axis of no
// length its detector geometry never returns. Ask only after
// cbf_axis_chains_sound.
bool cbf_detector_axes_have_directions(cbf_handle handle);

// Whether a number the library gives from a file is one the program's
// records can hold. A file may write "nan" or "inf", or a number beyond the
// range of the records' single-precision fields, where a value belongs; the
// readers take such a value as missing.
bool cbf_value_usable(double value);

}  // namespace talvo
