// The page of the graphics window as it was drawn: the driver's drawing and
// setting calls since the page was last cleared, kept with copies of their
// points, texts and images, so that the page can be drawn again for a new
// window size when no one else can: while the program waits for a typed
// line or a pause and the window is resized, and when a box closes over a
// page whose kept copy went with the old size.
//
// Lines, markers and filled areas are kept compactly: their points in large
// blocks shared by many calls, each call a small entry. The record counts
// the bytes it really holds (blocks, entries, the calls' own copies and
// their allocations), and a page that would take more than its bound is not
// kept. Images are kept as their colour indices, a byte each, in buffers
// that are handed out again once their page is forgotten; the buffers kept
// for that count under the same bound.
//
// Line pieces that a kept call makes again (the rows of a 3-D line plot,
// made from a copy of the image's values) are kept as that call alone.
//
// Each setting (a colour, a width, the transformation, the clip, ...) also
// keeps its latest call, so that a page drawn again starts in the settings
// it started in and ends in the settings in force now.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "dialogue/runtime/zero_page_allocator.h"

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
  std::size_t entries = 0;
  std::size_t last_drawings = 0;  // the drawings of the last entry
  std::size_t calls = 0;
  std::size_t blocks = 0;       // blocks of points in use
  std::size_t block_used = 0;   // points used in the last of them
  std::size_t call_bytes = 0;   // what the kept calls hold
};

// A drawing of n points.
using X11PointsDraw = void (*)(int32_t n, const float* x, const float* y, int32_t& code);

// The bytes the allocator takes for a block of `size` bytes (none for none).
constexpr std::size_t x11_allocation_bytes(std::size_t size) {
  return size == 0 ? 0 : (size + sizeof(void*) + 15) / 16 * 16;
}
// The heap bytes a call object of `size` bytes takes beside the record's own
// slot for it: none where it is held in place, else one allocation.
constexpr std::size_t x11_closure_bytes(std::size_t size) {
  return size <= 2 * sizeof(void*) ? 0 : x11_allocation_bytes(size);
}

// Keeps calls (bytes: what the call's own copies hold on the heap, beside
// the call object). Nothing is kept while the page is being drawn again.
void x11_page_keep_setting(X11Setting kind, std::function<void()> call, std::size_t bytes);
void x11_page_keep_drawing(std::function<void()> call, std::size_t bytes);

// Keeps a setting call.
template <class Call>
void x11_page_setting(X11Setting kind, Call call, std::size_t bytes = 0) {
  x11_page_keep_setting(kind, std::function<void()>(std::move(call)), bytes + x11_closure_bytes(sizeof(Call)));
}
// Keeps a drawing call.
template <class Call>
void x11_page_drawing(Call call, std::size_t bytes) {
  x11_page_keep_drawing(std::function<void()>(std::move(call)), bytes + x11_closure_bytes(sizeof(Call)));
}
// Whether a call holding `bytes` more can still be kept; when it cannot, the
// page is not kept (its copies need not be made).
bool x11_page_room(std::size_t bytes);
// The page cannot be kept (a copy for it failed).
void x11_page_lost();
// The bytes of an image copy the record keeps: fresh memory comes in large
// pages, untouched until written.
using X11PageBytes = talvo::image_array<uint8_t>;

// A buffer of `size` bytes (their values unset) for a copy the record keeps:
// the memory of the copies of a page forgotten is handed out again, so that
// a page drawn over and over again does not take new memory each time.
std::shared_ptr<X11PageBytes> x11_page_buffer(std::size_t size);
// Makes a buffer of `size` bytes ready for the first copy to come, on a
// thread of its own: fresh memory is taken from the system a page at a time
// as it is first written, which can be most of the time of a first display.
// The buffer joins the spares when a buffer is next asked for. None is made
// above 16 MiB, nor while a spare holds the size already.
void x11_page_prepare(std::size_t size);
// Keeps a drawing of n points, copied into the record's blocks.
void x11_page_points(X11PointsDraw draw, int32_t n, const float* x, const float* y);
// Keeps `again` (holding `bytes` on the heap) as the drawing of the points
// that follow: until it is called with none, x11_page_points keeps nothing.
void x11_page_drawn_by(std::function<void()> again, std::size_t bytes);
// Whether x11_page_points keeps what it is given now.
bool x11_page_keeps_points();

// The bytes the record holds now.
std::size_t x11_page_bytes();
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

// The drawings and clears of the window since the run began, kept or not
// (a page drawn again adds none): unchanged while the page shown stays as
// it is.
std::size_t x11_page_drawings();

}  // namespace talvo
