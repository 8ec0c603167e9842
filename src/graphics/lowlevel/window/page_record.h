// The page of the graphics window as it was drawn: the driver's drawing and
// setting calls since the page was last cleared, kept with copies of their
// points, texts and images, so that the page can be drawn again for a new
// window size when no one else can: while the program waits for a typed
// line or a pause and the window is resized, and when a box closes over a
// page whose kept copy went with the old size.
//
// Each setting (a colour, a width, the transformation, the clip, ...) also
// keeps its latest call, so that a page drawn again starts in the settings
// it started in and ends in the settings in force now.
#pragma once

#include <cstddef>
#include <functional>

namespace talvo {

// The kinds of setting; each keeps its latest call.
enum class X11Setting {
  colours,
  image_mode,
  transform,
  clip,
  line_colour,
  line_width,
  line_style,
  marker_colour,
  marker_width,
  marker_type,
  marker_scale,
  fill_colour,
  text_colour,
  text_font,
  text_height,
  text_angle,
  text_alignment,
  count
};

// A place in the page record.
struct X11PageMark {
  std::size_t clears = 0;  // the page's clears before it
  std::size_t calls = 0;
};

// Keeps a setting call (bytes: about what its copies take). Nothing is kept
// while the page is being drawn again.
void x11_page_setting(X11Setting kind, std::function<void()> call, std::size_t bytes = 0);
// Keeps a drawing call.
void x11_page_drawing(std::function<void()> call, std::size_t bytes);
// The page was cleared: what was drawn is forgotten, the settings in force
// now are where the page starts.
void x11_page_cleared();
// Forgets everything (the window opens or closes).
void x11_page_forget();

// The place reached now, and the page taken back to such a place (what a
// box drew over it is forgotten), ending in the settings in force now. A
// page cleared since the place is no longer known (it is not drawn again).
X11PageMark x11_page_mark();
void x11_page_cut(const X11PageMark& mark);

// Draws the page again with the driver's calls at the current size: true
// when it was kept whole (a page too large to keep, or one kept only in
// part, is not drawn).
bool x11_page_redraw();

// True while the page is being drawn again.
bool x11_page_replaying();

}  // namespace talvo
