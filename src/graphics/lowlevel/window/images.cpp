#include "graphics/lowlevel/window/images.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/runtime/parallel_rows.h"
#include "dialogue/pixel_stores.h"
#include "dialogue/real_to_int.h"
#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/page_record.h"
#include "graphics/lowlevel/window/x11_state.h"
#include "graphics/lowlevel/window/x11_surface.h"

using namespace talvo;

namespace talvo {

void x11_prepare_image_copy(int64_t elements) {
  if (!x11_has_surface() || elements < 1) return;
  x11_page_prepare(static_cast<std::size_t>(elements));
}

uint32_t x11_index_colour(int32_t index) {
  if (index < 0 || index > 255) return 0x000000u;
  return x11_state().window_colours[static_cast<std::size_t>(index)];
}

uint32_t x11_bitmap_colour(uint8_t index) {
  const auto& c = x11_state().bitmap_colours[index];
  return static_cast<uint32_t>(c[2]) | (static_cast<uint32_t>(c[1]) << 8) |
         (static_cast<uint32_t>(c[0]) << 16);
}

namespace {

// A region of nx x ny elements from (x_start, y_start) must lie inside the
// array of x_dim x y_dim elements.
bool region_inside(int32_t x_dim, int32_t y_dim, int32_t x_start, int32_t y_start, int32_t nx,
                   int32_t ny, const void* data) {
  if (!data || nx < 1 || ny < 1 || x_start < 1 || y_start < 1 || x_dim < 1 || y_dim < 1)
    return false;
  return static_cast<int64_t>(x_start) + nx - 1 <= x_dim &&
         static_cast<int64_t>(y_start) + ny - 1 <= y_dim;
}

// A copy of colour indices that the page record keeps.
using KeptBytes = std::shared_ptr<X11PageBytes>;

// What the record holds for such a copy: its bytes, the vector and the
// shared pointer's control block.
std::size_t kept_bytes(const KeptBytes& kept) {
  return x11_allocation_bytes(kept->capacity()) + x11_allocation_bytes(sizeof(X11PageBytes)) +
         x11_allocation_bytes(4 * sizeof(void*));
}

// The low bytes of the region of an array, all that is drawn of colour
// indices, row after row (the last row first when `downwards`), for the
// page record.
template <class T>
KeptBytes region_bytes(const T* array, int32_t x_dim, int32_t x_start, int32_t y_start, int32_t nx, int32_t ny,
                       bool downwards = false) {
  KeptBytes copy = x11_page_buffer(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  uint8_t* out = copy->data();
  for (int32_t k = 0; k < ny; ++k) {
    const int32_t row = downwards ? ny - 1 - k : k;
    const T* first = array + (static_cast<int64_t>(y_start) - 1 + row) * x_dim + (x_start - 1);
    std::transform(first, first + nx, out, [](T v) { return static_cast<uint8_t>(v & 0xFF); });
    out += nx;
  }
  return copy;
}

void region_refused(int32_t& code) {
  console_write("ERROR: Image region lies outside the array", true);
  code = 1;
}

void bitmap_refused(const PixelRect& rect, bool with_sizes) {
  console_write("ERROR: Failed to create bitmap section: Error code = " +
                    std::to_string(x11_state().last_system_error),
                true);
  if (with_sizes)
    console_write("size_bitmapinfo, x_width_pixels, y_height_pixels = 1064 " +
                      std::to_string(rect.width) + " " + std::to_string(rect.height),
                  true);
}

// The part of a rectangle that lies on the drawing surface.
struct Visible {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // right and bottom excluded
  bool empty() const { return x2 <= x1 || y2 <= y1; }
};

Visible visible_part(const PixelRect& r) {
  const X11Surface& s = x11_surface();
  Visible v;
  v.x1 = static_cast<int32_t>(std::clamp<int64_t>(r.left, 0, s.width));
  v.y1 = static_cast<int32_t>(std::clamp<int64_t>(r.top, 0, s.height));
  v.x2 = static_cast<int32_t>(std::clamp<int64_t>(r.left + r.width, 0, s.width));
  v.y2 = static_cast<int32_t>(std::clamp<int64_t>(r.top + r.height, 0, s.height));
  return v;
}

// The element column of every visible window column, the same for every
// row: worked out once, as an offset within a row of the array (nx
// elements from column x_start spread over the rectangle's width).
std::vector<int32_t> element_columns(const Visible& v, const PixelRect& rect, int32_t x_start, int32_t nx) {
  std::vector<int32_t> columns(static_cast<std::size_t>(v.x2 - v.x1));
  for (int32_t x = v.x1; x < v.x2; ++x)
    columns[static_cast<std::size_t>(x - v.x1)] = x_start - 1 + x11_sample_offset(x - rect.left, nx, rect.width);
  return columns;
}

// The offset (from 0) of the array row that window row y of the rectangle
// shows: ny rows from row y_start spread over the rectangle's height, the
// first at its bottom.
int64_t element_row(const PixelRect& rect, int32_t y, int32_t y_start, int32_t ny) {
  return y_start - 1 + x11_sample_offset(rect.top + rect.height - 1 - y, ny, rect.height);
}

// Puts the visible part of a bitmap into the window, its rows filled by
// fill_row(y, out) for window row y, out[0] standing for column v.x1.
// When given, fill_pixels(y, pixels, out) writes the row's pixels straight
// away (see x11_put_indexed).
template <typename FillRow>
bool put_rows(const Visible& v, FillRow fill_row, const X11PixelRows& fill_pixels = {}) {
  // A colour per index, looked up once per image.
  uint32_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = x11_bitmap_colour(static_cast<uint8_t>(i));
  X11PixelRows row_pixels;
  if (fill_pixels)
    row_pixels = [&](int row, const uint32_t* pixels, uint32_t* out) { fill_pixels(v.y1 + row, pixels, out); };
  return x11_put_indexed(v.x1, v.y1, v.x2 - v.x1, v.y2 - v.y1, table,
                         [&](int row, uint8_t* out) { fill_row(v.y1 + row, out); }, row_pixels);
}

// Builds the visible part of a bitmap whose pixel (column c, row r from the
// bottom) has the colour index index_of(c, r), and puts it into the window.
// Only the pixels that show are worked out, however large the rectangle.
template <typename IndexOf>
bool put_bitmap(const PixelRect& rect, IndexOf index_of) {
  if (!x11_has_surface()) return true;
  Visible v = visible_part(rect);
  if (v.empty()) return true;
  return put_rows(v, [&](int32_t y, uint8_t* out) {
    const int64_t r = rect.top + rect.height - 1 - y;
    for (int32_t x = v.x1; x < v.x2; ++x) out[x - v.x1] = static_cast<uint8_t>(index_of(x - rect.left, r) & 0xFF);
  });
}

}  // namespace

bool x11_draw_real_image(const PixelRect& rect, int32_t x_dim, int32_t x_start, int32_t y_start,
                         int32_t nx, int32_t ny, const float* data, const uint8_t* mask,
                         int32_t mask_colour, const IndexScaling& scaling) {
  if (!x11_has_surface()) return true;
  Visible v = visible_part(rect);
  if (v.empty()) return true;
  const std::vector<int32_t> columns = element_columns(v, rect, x_start, nx);
  const auto count = static_cast<int32_t>(columns.size());
  const int32_t low = *std::min_element(columns.begin(), columns.end());
  const int32_t high = *std::max_element(columns.begin(), columns.end());
  // An image shown at its own size reads each row's elements in one run.
  const bool contiguous = high - low + 1 == count && columns.front() == low &&
                          std::adjacent_find(columns.begin(), columns.end(),
                                             [](int32_t a, int32_t b) { return b != a + 1; }) == columns.end();
  // The start of the array row that window row y shows.
  const auto row_start = [&](int32_t y) {
    return static_cast<std::size_t>(element_row(rect, y, y_start, ny)) * static_cast<std::size_t>(x_dim);
  };
  const bool ok = put_rows(
      v,
      [&](int32_t y, uint8_t* out) {
        const std::size_t start = row_start(y);
        scaling.indices(data + start, mask ? mask + start : nullptr, columns.data(), count, low, high, contiguous,
                        mask_colour, out);
      },
      [&](int32_t y, const uint32_t* pixels, uint32_t* out) {
        const std::size_t start = row_start(y);
        scaling.pixels(data + start, mask ? mask + start : nullptr, columns.data(), count, contiguous, pixels,
                       pixels[mask_colour & 0xFF], out);
      });
  if (!ok) bitmap_refused(rect, true);
  return ok;
}

}  // namespace talvo

namespace {

// Colour indices (their low byte) of a region drawn into the rectangle, the
// region's first row at the bottom; false when the image could not be made.
template <class T>
bool draw_cell_rect(const PixelRect& rect, int32_t x_dim, int32_t x_start, int32_t y_start, int32_t nx,
                    int32_t ny, const T* array) {
  if (!x11_has_surface()) return true;
  const Visible v = visible_part(rect);
  if (v.empty()) return true;
  const std::vector<int32_t> columns = element_columns(v, rect, x_start, nx);
  const auto row_of = [&](int32_t y) {
    return array + element_row(rect, y, y_start, ny) * static_cast<int64_t>(x_dim);
  };
  return put_rows(
      v,
      [&](int32_t y, uint8_t* out) {
        const T* row = row_of(y);
        for (std::size_t k = 0; k < columns.size(); ++k) out[k] = static_cast<uint8_t>(row[columns[k]] & 0xFF);
      },
      [&](int32_t y, const uint32_t* pixels, uint32_t* out) {
        const T* row = row_of(y);
        const int32_t* c = columns.data();
        store_pixel_row(out, static_cast<int>(columns.size()), [&](int k) { return pixels[row[c[k]] & 0xFF]; });
      });
}

// The same between the world corners.
template <class T>
void draw_cells(float x1, float y1, float x2, float y2, int32_t x_dim, int32_t x_start, int32_t y_start,
                int32_t nx, int32_t ny, const T* array, int32_t& code) {
  PixelRect rect = x11_image_rect(x1, y1, x2, y2);
  if (rect.width < 1 || rect.height < 1 || !draw_cell_rect(rect, x_dim, x_start, y_start, nx, ny, array)) {
    bitmap_refused(rect, false);
    code = 1;
  }
}

// Works out the colour index of every element of a region of a real image
// into `kept` (nx x ny bytes, row after row), its rows shared out between
// the cores.
void keep_region_indices(int32_t x_dim, int32_t x_start, int32_t y_start, int32_t nx, int32_t ny, const float* data,
                         const uint8_t* mask, int32_t mask_colour, const IndexScaling& scaling, uint8_t* kept) {
  std::vector<int32_t> columns(static_cast<std::size_t>(nx));
  for (int32_t i = 0; i < nx; ++i) columns[static_cast<std::size_t>(i)] = x_start - 1 + i;
  for_row_blocks(ny, nx, [&](int first, int end) {
    for (int r = first; r < end; ++r) {
      const std::size_t start =
          (static_cast<std::size_t>(y_start) - 1 + static_cast<std::size_t>(r)) * static_cast<std::size_t>(x_dim);
      scaling.indices(data + start, mask ? mask + start : nullptr, columns.data(), nx, x_start - 1, x_start - 2 + nx,
                      true, mask_colour, kept + static_cast<std::size_t>(r) * static_cast<std::size_t>(nx));
    }
  });
}

}  // namespace

void PG_X11_CA(float x1, float y1, float x2, float y2, int32_t x_dim, int32_t y_dim,
               int32_t x_start, int32_t y_start, int32_t nx, int32_t ny, const int32_t* array,
               int32_t& code) {
  code = 0;
  if (!region_inside(x_dim, y_dim, x_start, y_start, nx, ny, array)) return region_refused(code);
  const std::size_t count = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  if (x11_page_room(count)) {
    KeptBytes cells = region_bytes(array, x_dim, x_start, y_start, nx, ny);
    const std::size_t bytes = kept_bytes(cells);
    x11_page_drawing([=] {
      int32_t c = 0;
      draw_cells(x1, y1, x2, y2, nx, 1, 1, nx, ny, cells->data(), c);
    }, bytes);
  }
  draw_cells(x1, y1, x2, y2, x_dim, x_start, y_start, nx, ny, array, code);
}

void PG_X11_BCA(int32_t px, int32_t py, int32_t x_dim, int32_t y_dim, int32_t x_start,
                int32_t y_start, int32_t nx, int32_t ny, const uint8_t* array, int32_t& code) {
  code = 0;
  if (!region_inside(x_dim, y_dim, x_start, y_start, nx, ny, array)) return region_refused(code);
  const std::size_t count = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  if (x11_page_room(count)) {
    // Drawn again as cells over the same part of the page, which at another
    // size covers other pixels; the cells' first row is the bitmap's bottom
    // row.
    const X11State& st = x11_state();
    const float scale = static_cast<float>(std::max(st.page_scale, 1));
    const float page[4] = {static_cast<float>(px) / scale,
                           static_cast<float>(st.client_height - py - ny) / scale,
                           static_cast<float>(px + nx) / scale, static_cast<float>(st.client_height - py) / scale};
    KeptBytes cells = region_bytes(array, x_dim, x_start, y_start, nx, ny, true);
    const std::size_t bytes = kept_bytes(cells);
    x11_page_drawing([=] {
      X11State& now = x11_state();
      const float kept[8] = {now.data_x1, now.data_y1, now.data_x2, now.data_y2,
                             now.view_x1, now.view_y1, now.view_x2, now.view_y2};
      now.data_x1 = now.data_y1 = now.view_x1 = now.view_y1 = 0.0f;
      now.data_x2 = now.data_y2 = now.view_x2 = now.view_y2 = 1.0f;
      x11_compute_transform();
      int32_t c = 0;
      draw_cells(page[0], page[1], page[2], page[3], nx, 1, 1, nx, ny, cells->data(), c);
      now.data_x1 = kept[0];
      now.data_y1 = kept[1];
      now.data_x2 = kept[2];
      now.data_y2 = kept[3];
      now.view_x1 = kept[4];
      now.view_y1 = kept[5];
      now.view_x2 = kept[6];
      now.view_y2 = kept[7];
      x11_compute_transform();
    }, bytes);
  }
  PixelRect rect{px, py, nx, ny};
  // Rows run downwards: the top row of the bitmap is array row y_start.
  bool ok = put_bitmap(rect, [&](int64_t c, int64_t r) {
    int64_t row = y_start + (ny - 1 - r);
    return static_cast<int32_t>(array[static_cast<std::size_t>((row - 1) * x_dim + x_start - 1 + c)]);
  });
  if (!ok) {
    bitmap_refused(rect, false);
    code = 1;
  }
}

void PG_X11_RMCA(bool mask_wanted, float x1, float y1, float x2, float y2, int32_t x_dim,
                 int32_t y_dim, int32_t x_start, int32_t y_start, int32_t nx, int32_t ny,
                 const float* data, const uint8_t* mask, float minimum, float maximum,
                 int32_t mask_colour, int32_t& code) {
  code = 0;
  X11State& st = x11_state();
  if (!region_inside(x_dim, y_dim, x_start, y_start, nx, ny, data) || (mask_wanted && !mask))
    return region_refused(code);
  IndexScaling scaling;
  if (!scaling.set(st.image_log, minimum, maximum, st.image_first, st.image_last)) {
    console_write(mask_wanted ? "ERROR: Scaling range unacceptable"
                              : "ERROR: Log scaling range unacceptable",
                  true);
    code = 2;
    return;
  }
  // The page record keeps the colour index of every element of the region,
  // a byte each: the page is drawn again from them at any size.
  const std::size_t count = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  KeptBytes cells;
  if (x11_page_room(count)) {
    try {
      cells = x11_page_buffer(count);
    } catch (const std::bad_alloc&) {
      x11_page_lost();
    }
  }
  PixelRect rect = x11_image_rect(x1, y1, x2, y2);
  rect.width = std::max<int64_t>(rect.width, 1);
  rect.height = std::max<int64_t>(rect.height, 1);
  const uint8_t* shown_mask = mask_wanted ? mask : nullptr;
  if (!cells) {
    if (!x11_draw_real_image(rect, x_dim, x_start, y_start, nx, ny, data, shown_mask, mask_colour, scaling))
      code = 1;
    return;
  }
  // Every element's index first, shared out between the cores by element
  // rows (a shrunk image shows few of them, so the window's rows are no
  // measure of the work); the image is then drawn from the kept indices,
  // as the page drawn again draws it.
  keep_region_indices(x_dim, x_start, y_start, nx, ny, data, shown_mask, mask_colour, scaling, cells->data());
  if (!draw_cell_rect(rect, nx, 1, 1, nx, ny, cells->data())) {
    bitmap_refused(rect, true);
    code = 1;
  }
  const auto draw = [=](const uint8_t* indices, int32_t& c) {
    PixelRect rect = x11_image_rect(x1, y1, x2, y2);
    rect.width = std::max<int64_t>(rect.width, 1);
    rect.height = std::max<int64_t>(rect.height, 1);
    if (!draw_cell_rect(rect, nx, 1, 1, nx, ny, indices)) {
      bitmap_refused(rect, true);
      c = 1;
    }
  };
  const std::size_t bytes = kept_bytes(cells);
  x11_page_drawing([draw, cells] {
    int32_t c = 0;
    draw(cells->data(), c);
  }, bytes);
}

void PG_X11_SET_IMAGEMODE(bool log_scaling) {
  x11_page_setting(X11Setting::image_mode, [log_scaling] { PG_X11_SET_IMAGEMODE(log_scaling); });
  x11_state().image_log = log_scaling;
}

void PG_X11_COLOURS(int32_t, int32_t first, int32_t last, const float* table,
                    int32_t image_first, int32_t image_last, int32_t& code) {
  code = 0;
  if (last > 255 || !table || image_first < 0 || image_last > 255 || image_first > image_last) {
    code = 1;
    return;
  }
  X11State& st = x11_state();
  st.image_first = image_first;
  st.image_last = image_last;
  for (int32_t i = std::max(first, 0); i <= last; ++i) {
    const float* rgb = table + static_cast<std::size_t>(i) * 3u;
    uint32_t r = static_cast<uint32_t>(real_to_int(static_cast<double>(rgb[0]) * 255.0)) & 0xFFu;
    uint32_t g = static_cast<uint32_t>(real_to_int(static_cast<double>(rgb[1]) * 255.0)) & 0xFFu;
    uint32_t b = static_cast<uint32_t>(real_to_int(static_cast<double>(rgb[2]) * 255.0)) & 0xFFu;
    st.window_colours[static_cast<std::size_t>(i)] = r + 256u * g + 65536u * b;
    st.bitmap_colours[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(b), static_cast<uint8_t>(g),
                                                      static_cast<uint8_t>(r), 0};
  }
  // The whole table as it is now: a later change of some colours keeps the
  // others.
  x11_page_setting(
      X11Setting::colours,
      [window = st.window_colours, bitmap = st.bitmap_colours, image_first, image_last] {
        X11State& now = x11_state();
        now.window_colours = window;
        now.bitmap_colours = bitmap;
        now.image_first = image_first;
        now.image_last = image_last;
      },
      sizeof(st.window_colours) + sizeof(st.bitmap_colours));
}

void PG_X11_INQ_COLOURS(int32_t& device_first, int32_t& device_last, int32_t& image_first,
                        int32_t& image_last) {
  const X11State& st = x11_state();
  device_first = st.device_first;
  device_last = st.device_last;
  image_first = st.image_first;
  image_last = st.image_last;
}

void PG_X11_INQ_COLOURMAPPING(int32_t& kind, int32_t& count, int32_t& code) {
  kind = 2;
  count = 0;
  code = 0;
}
