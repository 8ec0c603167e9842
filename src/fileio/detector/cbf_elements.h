// Whether the CBF library can look up detector element 0 of a file safely.
// The library's element look-ups (pixel sizes, overload value, detector
// construction) divide by the number of elements that belong to the file's
// detector; a file whose element rows name no listed detector makes that
// number zero and stops the program. The readers ask here first and treat
// such a file as one that gives none of these values.
#pragma once

#include <cbflib/cbf.h>

namespace talvo {

bool cbf_element_lookups_safe(cbf_handle handle);

}  // namespace talvo
