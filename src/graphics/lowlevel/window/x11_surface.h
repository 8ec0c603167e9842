// The X side of the graphics window: the display connection, the window, its
// drawing surface (an off-screen pixmap copied to the window whenever it
// changes and on every expose), the graphics contexts that stand for the
// selected pen and brush, pixel inversion, images and the fonts.
//
// Every drawing call does nothing while there is no surface, so the driver's
// logic runs (and is tested) without a display as well.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xft/Xft.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/lowlevel/window/page_record.h"
#include "graphics/lowlevel/window/x11_state.h"

namespace talvo {

// A font as drawn and as measured: a rotated font draws, its upright twin of
// the same size gives the width and the cell (ascent and descent).
struct X11Font {
  XftFont* draw = nullptr;
  XftFont* measure = nullptr;
  double angle_degrees = 0.0;
  int cell_height = 0;
};

// Text alignment of the surface.
enum class TextAlignH { left, centre, right };
enum class TextAlignV { top, baseline, bottom };

struct X11Surface {
  Display* display = nullptr;
  int screen = 0;
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;
  Atom wm_protocols = 0, wm_delete = 0, net_wm_name = 0, utf8_string = 0;

  Window window = 0;
  Pixmap pixmap = 0;
  int width = 0, height = 0;  // size of the pixmap
  GC pen_gc = nullptr;     // the selected pen
  GC brush_gc = nullptr;   // the selected brush; also single pixels
  GC invert_gc = nullptr;  // pixel inversion
  GC copy_gc = nullptr;    // pixmap to window, images into the pixmap
  XftDraw* xft = nullptr;

  // Fonts: 0..5 horizontal 10, 12, 14, 16, 20, 24 pixels; 6..11 vertical.
  std::array<X11Font, 12> fixed{};
  X11Font custom{};
  bool custom_exists = false;
  // Custom fonts made before, kept for use again: a page drawn again at
  // another scale takes one for each of its text heights, in turn.
  std::vector<X11Font> kept_custom;
  int selected_font = 0;  // 0..11 a fixed font, 12 the custom font
  // The rooms of texts measured last (the numbers of a graph's axes are
  // measured for its layout and again as they are written, and a page
  // drawn again has the same numbers), for the window size they were
  // measured at.
  struct MeasuredText {
    std::string text;
    float page_height = 0.0f;
    int page_scale = 0;  // the page scale of the window measured for
    float width = 0.0f;
    float cell = 0.0f;
  };
  std::vector<MeasuredText> measured_texts;

  // Surface settings that a new window starts without.
  uint32_t text_colour = 0x000000u;
  TextAlignH align_h = TextAlignH::left;
  TextAlignV align_v = TextAlignV::top;
  bool clip_on = false;
  int clip_x = 0, clip_y = 0, clip_w = 0, clip_h = 0;

  // The block of the pixmap still to be copied to the window, when marked.
  bool marked = false;
  int marked_x1 = 0, marked_y1 = 0, marked_x2 = 0, marked_y2 = 0;

  // Lines of two points in the selected solid pen not yet sent to the
  // server (see x11_draw_held_lines).
  std::vector<XSegment> held_lines;

  // Copies of the surface kept while a box covers the page, innermost
  // last; a copy whose pixmap is 0 was dropped when the surface changed.
  struct SavedPage {
    Pixmap pixmap = 0;
    int width = 0, height = 0;
    X11PageMark record_mark;  // the page record's place when it was kept
  };
  std::vector<SavedPage> saved_pages;
};

X11Surface& x11_surface();

// Opens the display connection when it is not open; false when no display
// can be opened (the reason is written to standard output).
bool x11_connect();
// Closes the display connection (windows first).
void x11_disconnect();

// Creates and maps the window with a drawing area of exactly w x h pixels at
// (x, y), waits for its first expose and makes the surface. False when the
// window or its surface could not be made.
bool x11_create_window(int x, int y, int w, int h);
// Destroys fonts, graphics contexts, pixmap and window.
void x11_destroy_window();
// Gives a window that keeps its place a drawing surface of the new size
// (white; the picture is redrawn after a resize), keeping its settings.
void x11_resize_surface(int w, int h);

// Fills the whole surface white (not yet shown).
void x11_fill_surface_white();

bool x11_has_window();
bool x11_has_surface();

// The client size the server reports for the window now.
bool x11_client_size(int& w, int& h);
// The window's rectangle on the screen (left, top, right, bottom).
bool x11_window_rect(int& left, int& top, int& right, int& bottom);
bool x11_set_title(std::string_view title);

// A colour value (red low byte) as a pixel of the visual, and back.
unsigned long x11_pixel(uint32_t colour);
uint32_t x11_colour(unsigned long pixel);

// Marks the given block of the pixmap (cut to it) to be copied to the
// window. The blocks marked are copied as one, the smallest block that holds
// them all, when the program next waits (x11_flush, the hook before a wait),
// reads the window's messages or reads the window back: a picture drawn in
// many steps reaches the window once, not once a step.
void x11_present(int x, int y, int w, int h);
void x11_present_all();
// Copies the blocks marked so far to the window (into the connection's
// buffer).
void x11_present_marked();
// Copies the marked blocks and sends the connection's buffer to the server.
void x11_flush();
// Paints the parts of the window exposed since the last look again from the
// surface: the window's service while the program waits for something else
// than the window (a line of standard input, a pause).
void x11_serve_exposes();

// Lines of two points drawn with a solid pen (the ticks of an axis, a grid)
// are held and sent as one request when something else is to be drawn,
// the pen or the clipping changes, or the surface is read or shown: the
// server takes far longer over hundreds of one-line requests than over one
// of hundreds of lines. Everything that draws into the surface, reads it or
// changes the pen's context calls this first.
void x11_draw_held_lines();

// Selection of pen and brush into the surface.
void x11_select_pen(const X11Pen& pen);
void x11_select_brush(uint32_t colour);
// Clip rectangle, right and bottom edges excluded; off removes it.
void x11_set_clip(bool on, int left, int top, int right, int bottom);

struct X11Point {
  int16_t x, y;
};

// Drawing with the selected pen and brush; each shows its block at once.
void x11_polyline(const X11Point* points, int n);
// n lines of two points, line i from points[2i] to points[2i + 1]: as
// x11_polyline draws each.
void x11_line_pieces(const X11Point* points, int n);
void x11_polygon(const X11Point* points, int n);  // brush fill, pen outline
void x11_rectangle(int left, int top, int right, int bottom);  // right, bottom excluded
void x11_line(int x1, int y1, int x2, int y2);
void x11_arc(int left, int top, int size);  // full circle in the square
void x11_set_pixel(int x, int y, uint32_t colour);
// Inverts the pixels of a filled polygon (twice gives the picture back);
// with a limit (left, top, width, height), only pixels inside it as well.
void x11_invert_polygon(const X11Point* points, int n, const int* limit = nullptr);
// Puts a block of w x h colour indices at (left, top), each drawn in the
// colour value colours[index]: row_indices(row, out) fills the w indices of
// one row (rows from the top). The indices become pixels in the same pass
// that fills the image. False when the image could not be made (nothing is
// drawn then).
//
// Where the image takes the server's own 32-bit pixels (nearly always),
// row_pixels, when given, is called instead of row_indices:
// row_pixels(row, pixels, out) writes the w pixels of the row at out
// straight away, pixels[index] being the pixel of each index, with the
// stores of dialogue/pixel_stores.h (it need not finish them). It must give the
// pixels that row_indices' indices give.
using X11PixelRows = std::function<void(int, const uint32_t*, uint32_t*)>;
bool x11_put_indexed(int left, int top, int w, int h, const uint32_t (&colours)[256],
                     const std::function<void(int, uint8_t*)>& row_indices, const X11PixelRows& row_pixels = {});

// Fonts (x11_fonts.cpp). Creation writes a warning for every font that
// cannot be made.
void x11_fonts_create();
void x11_fonts_release();
void x11_select_fixed_font(int index);
// Makes and selects a font of the given cell height at the given angle (in
// tenths of a degree); false (previous font kept) when it cannot be made.
bool x11_make_custom_font(int cell_height, int angle_tenths);
// The fixed font (0 to 5, smallest first) chosen for a text whose cell is
// asked to be that many pixels high.
int x11_size_class(int asked_cell);
// The cell height in pixels of the fixed fonts of that class.
int x11_class_cell(int size_class);
// The page scale (the larger side in pixels) a window not yet sized is
// measured at.
constexpr int X11_SMALLEST_PAGE_SCALE = 400;
// The width and the cell height, in page units, of the text of that page
// height as the window draws it at its present size: the fixed fonts are
// drawn larger for their page the smaller the window. Where the height lies
// a hair from a font's first cell, the wider of the two fonts.
void x11_text_room(float page_height, std::string_view text, float& width, float& cell);
// Width and cell height in pixels of the text in the selected font.
void x11_text_extent(std::string_view text, int& width, int& height);
// Draws the text at the pixel position with the surface's alignment and
// text colour; with opaque, its cell is first filled in the background
// colour (white).
void x11_draw_text(int x, int y, std::string_view text, bool opaque);

// Sounds the bell (1000 Hz for half a second where the server allows it).
void x11_beep();

// How the program ends when the display connection is lost: the message is
// written to standard output, then the hook runs (by default std::exit with
// the code).
using X11EndHook = void (*)(int exit_code);
void x11_set_end_hook(X11EndHook hook);
[[noreturn]] void x11_end_program(std::string_view message, int exit_code);

// Reads back the colour values of the pixmap (or of the window) for tests
// and screenshots: rows from the top.
bool x11_read_colours(bool from_window, std::vector<uint32_t>& colours, int& w, int& h);

}  // namespace talvo
