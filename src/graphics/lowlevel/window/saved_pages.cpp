#include "graphics/lowlevel/window/saved_pages.h"

#include "graphics/lowlevel/window/page_record.h"
#include "graphics/lowlevel/window/x11_library.h"
#include "graphics/lowlevel/window/x11_surface.h"

using namespace talvo;

void PG_X11_SAVE_PAGE(int32_t& code) {
  code = 1;
  x11_draw_held_lines();
  X11Surface& s = x11_surface();
  if (!s.display || !s.pixmap) return;
  X11Surface::SavedPage page;
  page.width = s.width;
  page.height = s.height;
  page.record_mark = x11_page_mark();
  page.pixmap = x11().XCreatePixmap(s.display, s.pixmap, static_cast<unsigned>(s.width),
                              static_cast<unsigned>(s.height), static_cast<unsigned>(s.depth));
  if (!page.pixmap) return;
  x11().XCopyArea(s.display, s.pixmap, page.pixmap, s.copy_gc, 0, 0, static_cast<unsigned>(s.width),
            static_cast<unsigned>(s.height), 0, 0);
  s.saved_pages.push_back(page);
  code = 0;
}

void PG_X11_RESTORE_PAGE(int32_t& code) {
  X11Surface& s = x11_surface();
  if (s.saved_pages.empty()) {
    code = 1;
    return;
  }
  const X11Surface::SavedPage page = s.saved_pages.back();
  s.saved_pages.pop_back();
  x11_draw_held_lines();
  // What the box drew is no part of the page.
  x11_page_cut(page.record_mark);
  if (!page.pixmap || !s.pixmap || page.width != s.width || page.height != s.height) {
    if (page.pixmap && s.display) x11().XFreePixmap(s.display, page.pixmap);
    // The copy went with the old surface: the page under the box is drawn
    // again at the new size from the calls that drew it.
    if (s.pixmap) x11_fill_surface_white();
    if (s.pixmap && x11_page_redraw()) {
      x11_present_all();
      code = 0;
      return;
    }
    // Where they were not kept, a repaint tells the program to draw it
    // again.
    if (s.window) x11().XClearArea(s.display, s.window, 0, 0, 0, 0, True);
    code = 2;
    return;
  }
  x11().XCopyArea(s.display, page.pixmap, s.pixmap, s.copy_gc, 0, 0, static_cast<unsigned>(page.width),
            static_cast<unsigned>(page.height), 0, 0);
  x11().XFreePixmap(s.display, page.pixmap);
  // Images may be written straight into a surface in shared memory: the
  // copy is done before anything else touches it.
  x11().XSync(s.display, False);
  x11_present_all();
  code = 0;
}

namespace talvo {

void x11_drop_saved_pages() {
  X11Surface& s = x11_surface();
  for (X11Surface::SavedPage& page : s.saved_pages) {
    if (page.pixmap && s.display) x11().XFreePixmap(s.display, page.pixmap);
    page.pixmap = 0;
  }
}

}  // namespace talvo
