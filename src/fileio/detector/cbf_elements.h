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

// Whether a number the library gives from a file is one the program's
// records can hold. A file may write "nan" or "inf", or a number beyond the
// range of the records' single-precision fields, where a value belongs; the
// readers take such a value as missing.
bool cbf_value_usable(double value);

}  // namespace talvo
