/*
 * Writes images into the PostScript file as hexadecimal cells of one byte each. An entry point
 * checks its arguments, image_head writes the operators, the colour table and the placement line,
 * and the cells then pass through a CellWriter. The checks come first because ca reads its cells
 * straight from the file after the placement line, so exactly across times up of them must follow.
 * Colour files hold colour indices that are looked up on printing, while grey files hold grey
 * levels worked out here. Apart from byte rasters, large images are averaged over blocks to keep
 * to the table's resolution.
 */
#include "graphics/lowlevel/postscript/ps_images.h"

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/element_index.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/window/colour_index.h"
#include "graphics/lowlevel/image_checks.h"
#include "graphics/lowlevel/postscript/ps_state.h"
#include "graphics/lowlevel/workstation_table.h"

using namespace talvo;

namespace {

constexpr char HEX[] = "0123456789ABCDEF";
// Two digits a cell make lines of 78 characters; 13 table entries of six digits make the same.
constexpr std::size_t CELLS_PER_LINE = 39;
constexpr std::size_t TABLE_ENTRIES_PER_LINE = 13;

int32_t clamp_index(int32_t index) { return index < 0 ? 0 : (index > 255 ? 255 : index); }

int32_t byte_of(float component) {
  const int32_t v = real_to_int(255.0f * component);
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

void put_hex(std::string& line, int32_t byte) {
  line += HEX[(byte >> 4) & 15];
  line += HEX[byte & 15];
}

// Cells go out two hexadecimal digits each, 39 cells to a line, running on
// from one row to the next.
class CellWriter {
 public:
  explicit CellWriter(int32_t& status) : status_(status) {}
  // A colour file gets the index itself, which p2rgb looks up on printing; a grey file gets the
  // grey level of that index's colour, since its ca uses no table.
  void cell(int32_t index) {
    const int32_t i = clamp_index(index);
    int32_t byte = i;
    if (!ps_state().colour) {
      const PG_COLOUR& c = pg_table().colours[static_cast<std::size_t>(i)];
      byte = byte_of(ps_grey(c.red, c.green, c.blue));
    }
    put_hex(line_, byte);
    if (++count_ == CELLS_PER_LINE) flush();
  }
  // Has to be called after the last cell, as nothing else writes a line that is only part full:
  // 100 cells go out as 39, 39 and 22.
  void flush() {
    if (count_ > 0) ps_write(line_, status_);
    line_.clear();
    count_ = 0;
  }

 private:
  int32_t& status_;
  std::string line_;
  std::size_t count_ = 0;
};

// Blocks of the resolution: block sizes and the cells across and up.
struct Blocks {
  int32_t bx = 1;
  int32_t by = 1;
  int32_t across = 0;
  int32_t up = 0;
};

// The block size is nx / r rounded up, so across never passes r. With nx 1001 and r 256, 1000 /
// 256 in whole numbers is 3, plus 1 is 4, giving 250 cells; the one column left over is not drawn.
// nx and ny must be at least 1.
Blocks blocks_for(int32_t nx, int32_t ny, int32_t resolution) {
  const int32_t r = resolution < 1 ? 1 : resolution;
  Blocks b;
  b.bx = (nx - 1) / r + 1;
  b.by = (ny - 1) / r + 1;
  b.across = nx / b.bx;
  b.up = ny / b.by;
  return b;
}

// The head every image shares: the operators (once per file), the colour
// table of a colour file, the strings and the placement line.
void image_head(float x1, float y1, float x2, float y2, int32_t across, int32_t up, int32_t& status) {
  PG_PS_STATE& s = ps_state();
  if (!s.image_operators) PG_PS_WCA(status);
  if (s.colour) {
    // ct reads 768 bytes from the file at once, so the table must follow directly. The 256 entries
    // make 19 full lines and one of 9, which the test for 255 writes out.
    ps_write("ct", status);
    std::string line;
    const PG_WORKSTATION_TABLE& t = pg_table();
    for (std::size_t i = 0; i < 256; ++i) {
      put_hex(line, byte_of(t.colours[i].red));
      put_hex(line, byte_of(t.colours[i].green));
      put_hex(line, byte_of(t.colours[i].blue));
      if ((i + 1) % TABLE_ENTRIES_PER_LINE == 0 || i == 255) {
        ps_write(line, status);
        line.clear();
      }
    }
    ps_write("pop pop  % Remove status return from stack", status);
  }
  // Sized for a single row, since ca fills it once for each row; another length would shift the
  // rows that follow.
  ps_write("/pixel_string " + format_i(across, 5) + " string def  % String to hold line of pixels", status);
  if (s.colour) {
    ps_write("/rgb_string " + format_i(3 * across, 5) + " string def  % String to hold line of rgb values", status);
  }
  ps_write(ps_field(ps_device_x(x1), 6) + ps_field(ps_device_y(y1), 6) + ps_field(ps_device_x(x2), 6) +
               ps_field(ps_device_y(y2), 6) + ps_field(across, 5) + ps_field(up, 5) + " ca",
           status);
}

// The colour indices of an integer array, averaged over blocks.
template <typename T>
void index_cells(int32_t x_dim, int32_t x_start, int32_t y_start, const Blocks& b, const T* array, int32_t& status) {
  CellWriter out(status);
  // Indices are averaged, not their colours: 10, 10, 11 and 12 in a 2 by 2 block give 10.75 and so
  // index 11.
  const double per_block = static_cast<double>(b.bx) * static_cast<double>(b.by);
  for (int32_t j = 0; j < b.up && status == STATUS_GOOD; ++j) {
    for (int32_t i = 0; i < b.across; ++i) {
      double sum = 0.0;
      for (int32_t v = 0; v < b.by; ++v) {
        for (int32_t u = 0; u < b.bx; ++u) {
          sum += static_cast<double>(array[element(x_dim, x_start + i * b.bx + u, y_start + j * b.by + v)]);
        }
      }
      out.cell(real_to_nearest_int(sum / per_block));
    }
  }
  out.flush();
}

}  // namespace

void PG_PS_WCA(int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_PS_WCA V0.1 ")) return;
  PG_PS_STATE& s = ps_state();
  if (s.colour) {
    // p2rgb turns one cell into three table bytes: cell 5 copies bytes 15, 16 and 17 to its place
    // in rgb_string. It relies on the colour table that ct has read before.
    for (const char* line : {
             "/colourtable 768 string def",
             "/ct {currentfile colourtable readhexstring} def",
             "% p2rgb : Convert pixel value to RGB values",
             "/p2rgb {        % Stack : pixel_string index => pixel_string",
             "/index exch def  % Save element index",
             "dup       % Duplicate 'pixel_string' on stack",
             "index get 3 mul /colourindex exch def  % Define base colour index",
             "/index index 3 mul def  % Calculate string position",
             "rgb_string index colourtable colourindex get put",
             "/index index 1 add def  % Increment output string index",
             "/colourindex colourindex 1 add def % Increment colour index",
             "rgb_string index colourtable colourindex get put",
             "/index index 1 add  def % Increment output string index",
             "/colourindex colourindex 1 add  def  % Increment colour index",
             "rgb_string index colourtable colourindex get put",
             "} def",
         }) {
      ps_write(line, status);
    }
  }
  ps_write("% Definition of \"ca\" operator", status);
  ps_write("/ca { /yip exch def /xip exch def /ye exch def /xe exch def", status);
  ps_write("/ys exch def /xs exch def", status);
  // Maps the unit square onto the image's rectangle with both end units counted, so x from 100 to
  // 199 is 100 units wide. The matrix written next has a positive height, which puts the first row
  // at the ys edge.
  ps_write("gsave xs ys translate xe xs sub 1 add ye ys sub 1 add scale", status);
  ps_write("xip yip 8 [xip 0 0 yip 0 0]", status);
  if (s.colour) {
    ps_write("{currentfile pixel_string readhexstring pop  % Input line of pixels", status);
    ps_write("0 1 xip 1 sub {p2rgb} for % Convert pixels to RBG values", status);
    ps_write("pop  %  Take 'pixel_string' off stack", status);
    ps_write("rgb_string } %  Put RGB string on stack", status);
    ps_write("false 3 colorimage grestore} def", status);
  } else {
    ps_write("{currentfile pixel_string readhexstring pop} % Input line of pixels", status);
    ps_write("image grestore} def", status);
  }
  // PG_PS_CLEAR reads this flag to stop using ca as a fill, so it is set only once the new
  // definition has been written in full.
  if (status == STATUS_GOOD) s.image_operators = true;
}

void PG_PS_CA(float x1, float y1, float x2, float y2, int32_t x_dim, int32_t y_dim, int32_t x_start, int32_t y_start,
              int32_t nx, int32_t ny, const int32_t* array, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_PS_CA V0.9 ")) return;
  if (x_dim < 1 || array == nullptr || !pg_region_inside(x_dim, y_dim, x_start, y_start, nx, ny)) {
    status_fail(status, PG_BAD_VALUE, "Subrountie PG_PS_CA V0.9 ");
    return;
  }
  const Blocks b = blocks_for(nx, ny, pg_table().resolution);
  image_head(x1, y1, x2, y2, b.across, b.up, status);
  if (status != STATUS_GOOD) return;
  index_cells(x_dim, x_start, y_start, b, array, status);
}

void PG_PS_BCA(float x1, float y1, float x2, float y2, int32_t x_dim, int32_t y_dim, int32_t x_start,
               int32_t y_start, int32_t nx, int32_t ny, const uint8_t* array, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_PS_BCA V0.4 ")) return;
  if (x_dim < 1 || array == nullptr || !pg_region_inside(x_dim, y_dim, x_start, y_start, nx, ny)) {
    status_fail(status, PG_BAD_VALUE, "Subrountie PG_PS_BCA V0.4 ");
    return;
  }
  // Blocks stay 1 by 1 whatever the resolution, so each byte goes out as one cell.
  Blocks b;
  b.across = nx;
  b.up = ny;
  image_head(x1, y1, x2, y2, nx, ny, status);
  if (status != STATUS_GOOD) return;
  index_cells(x_dim, x_start, y_start, b, array, status);
}

void PG_PS_RMCA(float x1, float y1, float x2, float y2, const IMAGE_RECORD& image, float minimum, float maximum,
                int32_t mask_colour, int32_t& status) {
  pg_ps_real_image(x1, y1, x2, y2, image, true, minimum, maximum, mask_colour, status);
}

void talvo::pg_ps_real_image(float x1, float y1, float x2, float y2, const IMAGE_RECORD& image, bool use_mask,
                             float minimum, float maximum, int32_t mask_colour, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_PS_RMCA V0.4 ";
  if (status_bad_on_entry(status, POSITION)) return;
  IO_IMAGE_CHECK(image, status);
  if (status != STATUS_GOOD) {
    IO_STATUS_SAVE(POSITION);
    return;
  }
  const int32_t fault = pg_image_fault(image);
  if (fault != 0) {
    status_fail(status, fault, POSITION);
    return;
  }
  const PG_WORKSTATION_TABLE& t = pg_table();
  const bool log_z = t.log_z;
  // A logarithmic range must be positive and not empty; it is checked before
  // anything of the image is written.
  if (log_z && !(minimum > 0.0f && minimum < maximum)) {
    status_fail(status, PG_BAD_LOG_RANGE, POSITION);
    return;
  }
  const int32_t nx = IO_REGION_NX(image.roi);
  const int32_t ny = IO_REGION_NY(image.roi);
  const Blocks b = blocks_for(nx, ny, t.resolution);
  image_head(x1, y1, x2, y2, b.across, b.up, status);
  if (status != STATUS_GOOD) return;

  const int32_t first = t.image_first;
  const int32_t last = t.image_last;
  float range = maximum - minimum;
  // Equal limits would divide by zero and reversed ones would turn the scale over; a range of 1
  // avoids both.
  if (range < 1.0e-36f) range = 1.0f;
  // Counts the colours, so for 16 to 255 it is 240; with limits 0 and 120 the scale is then 2, and
  // a value of 30 lies 60 steps up.
  const float n = static_cast<float>(last - first + 1);
  const float scale = n / range;
  // A range wider than the largest value: its width and each value's
  // height above the minimum are taken in double precision.
  const bool wide = !log_z && std::isinf(range);
  const bool linear = !log_z && !wide;
  // maximum is widened before the subtraction, which would overflow in float: limits of -3e38 and
  // 3e38 are 6e38 apart.
  const double wide_scale = static_cast<double>(n) / (static_cast<double>(maximum) - minimum);

  // Thresholds of the logarithmic scale, once per image.
  std::vector<float> thresholds;
  // The thresholds are evenly spaced in the logarithm: limits 1 and 1000 with colours 0 to 3 give
  // 1, 10, 100 and 1000. A range of one colour leaves the list empty, and the search below is then
  // skipped.
  if (log_z && last > first) {
    const float lmin = std::log10(minimum);
    const float lstep = (std::log10(maximum) - lmin) / static_cast<float>(last - first);
    thresholds.resize(static_cast<std::size_t>(last - first + 1));
    for (int32_t k = 0; k <= last - first; ++k) {
      thresholds[static_cast<std::size_t>(k)] = std::pow(10.0f, lmin + static_cast<float>(k) * lstep);
    }
  }

  const bool masking = use_mask && image.mask_defined;
  const double per_block = static_cast<double>(b.bx) * static_cast<double>(b.by);
  CellWriter out(status);
  for (int32_t j = 0; j < b.up && status == STATUS_GOOD; ++j) {
    for (int32_t i = 0; i < b.across; ++i) {
      double sum = 0.0;
      bool masked = false;
      for (int32_t v = 0; v < b.by; ++v) {
        for (int32_t u = 0; u < b.bx; ++u) {
          const std::size_t e =
              element(image.dim.x, image.roi.x_start + i * b.bx + u, image.roi.y_start + j * b.by + v);
          // Only the lowest bit of a mask element counts, and one masked element masks its whole
          // block.
          if (masking && (image.mask[e] & 1) != 0) masked = true;
          sum += static_cast<double>(image.data[e]);
        }
      }
      // A block with an element that is not finite has no level to show.
      if (masked || !std::isfinite(sum)) {
        out.cell(mask_colour);
        continue;
      }
      const float value = static_cast<float>(sum / per_block);
      int32_t index = first;
      if (linear) {
        index = pg_limited_colour_index(real_to_nearest_int((value - minimum) * scale), first, last);
      } else if (wide) {
        index = pg_limited_colour_index(real_to_nearest_int((static_cast<double>(value) - minimum) * wide_scale),
                                        first, last);
      } else if (value >= maximum) {
        index = last;
      } else if (!(value > minimum) || thresholds.empty()) {
        index = first;
      } else {
        // Halves the gap until lo and hi are neighbours around the value. With thresholds 1, 10,
        // 100 and 1000 and a value of 50, lo goes to 1, hi to 2, and the colour is first + 1. The
        // two end thresholds are not read, as the tests above have dealt with values at or beyond
        // the limits.
        int32_t lo = 0;
        int32_t hi = last - first;
        while (hi - lo > 1) {
          const int32_t mid = (lo + hi) / 2;
          if (thresholds[static_cast<std::size_t>(mid)] <= value)
            lo = mid;
          else
            hi = mid;
        }
        index = first + lo;
      }
      out.cell(index);
    }
  }
  out.flush();
}
