// The window driver as the device-independent layer sees it: one entry per
// driver routine, in the driver's argument order, with its return code.
//
// The entries are filled with the window driver's routines when the program
// is built with the window driver, and stay empty otherwise; an empty entry
// behaves as a driver without a window (an open fails, a size inquiry finds
// nothing, everything else does nothing). Tests put recording drivers in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace talvo {

struct PG_X11_DRIVER {
  void (*open)(int32_t format, int32_t lower_colours, int32_t upper_colours, int32_t x, int32_t y,
               int32_t width, int32_t height, int32_t& code) = nullptr;
  void (*close)() = nullptr;
  void (*update)() = nullptr;
  void (*clear)(int32_t& code) = nullptr;
  void (*set_update)(int32_t& code) = nullptr;
  // A copy of the page kept before a box covers it, and put back when the
  // box closes (code 0 when it was).
  void (*save_page)(int32_t& code) = nullptr;
  void (*restore_page)(int32_t& code) = nullptr;
  void (*title)(int32_t& code, std::string_view title) = nullptr;
  void (*inq_clientsize)(int32_t& found, int32_t& width, int32_t& height) = nullptr;
  // The window's frame on the screen; found 0 when there is none.
  // The size in pixels of the window's drawing surface.
  void (*inq_size)(int32_t& width, int32_t& height, int32_t& code) = nullptr;
  void (*inq_windowrect)(int32_t& found, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) = nullptr;
  void (*event)(int32_t mode, int32_t text_box, std::string_view prompt, int32_t start_with_text,
                int32_t start_length, float box_x1, float box_y1, float box_x2, float box_y2,
                int32_t& event, int32_t& error, float& x, float& y, std::string& text,
                int32_t text_capacity, int32_t& text_length) = nullptr;
  void (*set_rubberband)(int32_t type, float x, float y) = nullptr;
  void (*spyglass)(int32_t on, int32_t x_dim, int32_t y_dim, int32_t x_start, int32_t y_start,
                   int32_t x_end, int32_t y_end, const float* data, const float page[4],
                   const float glass[4], int32_t columns, int32_t rows, int32_t& code) = nullptr;
  void (*transform)(float wx1, float wy1, float wx2, float wy2, float vx1, float vy1, float vx2,
                    float vy2, int32_t& code) = nullptr;
  void (*clip)(bool on, float x1, float y1, float x2, float y2, int32_t& code) = nullptr;
  void (*pl)(int32_t n, const float* x, const float* y, int32_t& code) = nullptr;
  // n lines of two points each, line i from point 2i to point 2i + 1, each
  // drawn as pl draws a line of two points; empty: pl is called for each.
  void (*pl_pieces)(int32_t n, const float* x, const float* y, int32_t& code) = nullptr;
  // The line pieces that follow are drawn again by `again` (which holds
  // `bytes`), not kept one by one, until it is called with none; empty:
  // they are kept as they come.
  void (*pieces_made_by)(std::function<void()> again, std::size_t bytes) = nullptr;
  void (*pm)(int32_t n, const float* x, const float* y, int32_t& code) = nullptr;
  void (*fa)(int32_t n, const float* x, const float* y, int32_t& code) = nullptr;
  void (*text)(float x, float y, std::string_view text, int32_t& status) = nullptr;
  void (*inq_textwidth)(int32_t n, float& width, std::string_view text) = nullptr;
  // The width and cell height (page units) of a text of that page height
  // as the window draws it at its present size.
  void (*inq_text_room)(float page_height, std::string_view text, float& width, float& cell) = nullptr;
  void (*line_colour)(int32_t index, int32_t& code) = nullptr;
  void (*marker_colour)(int32_t index, int32_t& code) = nullptr;
  void (*fill_colour)(int32_t index, int32_t& code) = nullptr;
  void (*text_colour)(int32_t index, int32_t& code) = nullptr;
  void (*line_width)(float scale, int32_t& code) = nullptr;
  void (*marker_width)(float scale, int32_t& code) = nullptr;
  void (*line_style)(int32_t type, int32_t& code) = nullptr;
  void (*marker_type)(int32_t type, int32_t& code) = nullptr;
  void (*text_font)(int32_t font, int32_t& code) = nullptr;
  void (*marker_scale)(float scale, int32_t& code) = nullptr;
  void (*text_height)(float height, int32_t& code) = nullptr;
  void (*text_angle)(float radians, int32_t& code) = nullptr;
  void (*text_alignment)(int32_t horizontal, int32_t vertical, int32_t& code) = nullptr;
  void (*ca)(float x1, float y1, float x2, float y2, int32_t x_dim, int32_t y_dim, int32_t x_start,
             int32_t y_start, int32_t nx, int32_t ny, const int32_t* array, int32_t& code) = nullptr;
  // Bytes shown pixel for pixel, the top-left corner at window pixel (px, py).
  void (*bca)(int32_t px, int32_t py, int32_t x_dim, int32_t y_dim, int32_t x_start, int32_t y_start,
              int32_t nx, int32_t ny, const uint8_t* array, int32_t& code) = nullptr;
  void (*rmca)(bool mask_wanted, float x1, float y1, float x2, float y2, int32_t x_dim,
               int32_t y_dim, int32_t x_start, int32_t y_start, int32_t nx, int32_t ny,
               const float* data, const uint8_t* mask, float minimum, float maximum,
               int32_t mask_colour, int32_t& code) = nullptr;
  void (*set_imagemode)(bool log_scaling) = nullptr;
  void (*colours)(int32_t unused, int32_t first, int32_t last, const float* table,
                  int32_t image_first, int32_t image_last, int32_t& code) = nullptr;
  void (*inq_colours)(int32_t& device_first, int32_t& device_last, int32_t& image_first,
                      int32_t& image_last) = nullptr;
  void (*inq_colourmapping)(int32_t& kind, int32_t& count, int32_t& code) = nullptr;
  // The routine that draws the page shown afresh when the window is resized
  // while the program waits for something else (nullptr: none; the page is
  // then drawn again from what drew it); it returns false when it drew
  // nothing.
  void (*set_page_painter)(bool (*painter)()) = nullptr;
  // The drawings and clears of the window so far: unchanged while the page
  // shown stays as it is.
  std::size_t (*page_drawings)() = nullptr;
  // Room made ready, ahead of time, for the copy the window keeps of an
  // image of this many elements.
  void (*prepare_image_copy)(int64_t elements) = nullptr;
};

// The window driver of this build.
PG_X11_DRIVER& pg_x11();

// The routines of the window driver that this build binds (for tests).
PG_X11_DRIVER pg_x11_of_build();

}  // namespace talvo
