// The page under a box: the graphics window keeps a copy of its page before
// a box is drawn over it and puts the copy back when the box closes. Copies
// nest, the last kept is the first put back. A PostScript page keeps
// nothing.
#pragma once

#include <cstdint>

// Keeps a copy of the page of the active window; saved is true when a copy
// was kept, and only then is PG_RESTORE_PAGE to follow.
void PG_SAVE_PAGE(bool& saved, int32_t& status);
// Puts back the copy kept last; a window that changed size in between draws
// the page again at its new size. Restored is false when there was no copy,
// or the page could not be drawn again (the window then reports a repaint,
// so the page is drawn anew at the next wait).
void PG_RESTORE_PAGE(bool& restored, int32_t& status);
