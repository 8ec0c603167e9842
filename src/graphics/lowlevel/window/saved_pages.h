// The page under a box: a copy of the drawing surface taken before a box is
// drawn over the page and copied back when the box closes, so that the
// page underneath is whole again without its owner drawing it anew.
// Copies nest: each restore puts back the copy taken last.
#pragma once

#include <cstdint>

// Keeps a copy of the drawing surface; code 0, or 1 when there is no
// surface (nothing is kept then).
void PG_X11_SAVE_PAGE(int32_t& code);
// Puts the copy taken last back on the surface and forgets it: code 0 when
// it was put back, 1 when no copy was kept. When the surface was re-made or
// resized since the copy, the page is drawn again at the new size from the
// page record (code 0); 2 when that record was not kept whole (nothing put
// back; the window is asked to repaint, so that whoever waits next draws the
// page again).
void PG_X11_RESTORE_PAGE(int32_t& code);

namespace talvo {
// Frees the copies kept of a surface that is about to go; their restores
// answer code 2.
void x11_drop_saved_pages();
}  // namespace talvo
