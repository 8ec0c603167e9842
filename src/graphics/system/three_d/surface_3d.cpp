#include "graphics/system/three_d/surface_3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/raster/raster_mode.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/three_d/axes_3d.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/axis_numbers.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/graphs/frame_room.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/three_d/primitives_3d.h"
#include "graphics/system/three_d/view_3d.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/extremes.h"
#include "maths/arrays/rebin.h"
#include "maths/arrays/region_frame.h"
#include "maths/fitting/display_range.h"

using namespace talvo;

namespace {

constexpr int32_t WALL_COLOUR = 6;

// Raster mode is switched off on every way out of the plot, so that a
// failed plot never leaves later drawing hidden in the raster.
class RasterScope {
 public:
  explicit RasterScope(int32_t& status) { on_ = PG_SET_RASTERMODE(true, status); }
  ~RasterScope() { off(); }
  void off() {
    if (!on_) return;
    on_ = false;
    int32_t status = STATUS_GOOD;
    PG_SET_RASTERMODE(false, status);
    status_ = status;
  }
  int32_t status() const { return status_; }

 private:
  bool on_ = false;
  int32_t status_ = STATUS_GOOD;
};

struct Box {
  float x0;  // X(x_start)
  float x1;  // X(x_end)
  float y0;  // Y(y_start)
  float y1;  // Y(y_end)
  float top;  // H
};

void quad(float x0, float y0, float z0, float x1, float y1, float z1, float x2, float y2, float z2, float x3,
          float y3, float z3, int32_t& status) {
  const float x[4] = {x0, x1, x2, x3};
  const float y[4] = {y0, y1, y2, y3};
  const float z[4] = {z0, z1, z2, z3};
  GS_3FILLAREA(4, x, y, z, status);
}

// Grid lines on the back walls at the large ticks of x, y and height.
void wall_grid(const Box& b, float xb, float yb, float min_s, float max_s, float height_scale, int32_t& status) {
  // Each line from its tick's value in double precision.
  const GS_TICKS xt = gs_automatic_ticks(b.x0, b.x1, status);
  for (int32_t i = 0; i < xt.number && status == STATUS_GOOD; ++i) {
    const float x = static_cast<float>(xt.at(i));
    GS_3LINE(x, yb, 0.0f, x, yb, b.top, status);
  }
  const GS_TICKS yt = gs_automatic_ticks(b.y0, b.y1, status);
  for (int32_t i = 0; i < yt.number && status == STATUS_GOOD; ++i) {
    const float y = static_cast<float>(yt.at(i));
    GS_3LINE(xb, y, 0.0f, xb, y, b.top, status);
  }
  // A flat surface has no height range; the grid is given one round it so
  // that it can be ticked.
  float lo = min_s / height_scale;
  float hi = max_s / height_scale;
  if (lo == hi) gs_widen_3d_range(false, lo, hi);
  const GS_TICKS zt = gs_automatic_ticks(lo, hi, status);
  const auto height = [&](int32_t i) {
    return static_cast<float>(zt.at(i) * height_scale - static_cast<double>(min_s));
  };
  for (int32_t i = 0; i < zt.number && status == STATUS_GOOD; ++i)
    GS_3LINE(b.x0, yb, height(i), b.x1, yb, height(i), status);
  for (int32_t i = 0; i < zt.number && status == STATUS_GOOD; ++i)
    GS_3LINE(xb, b.y0, height(i), xb, b.y1, height(i), status);
}

struct Surface {
  int32_t mx = 0;
  int32_t my = 0;
  std::vector<float> x;  // binned x axis values
  std::vector<float> y;  // binned y axis values
  std::vector<float> h;  // binned heights, 0 to max - min
  float scale = 1.0f;    // the height scale
  bool lines = false;
  bool fill = true;
  bool z_colours = true;
  int32_t first = 0;  // image colour range
  int32_t last = 0;
  float k = 1.0f;  // colour indices per scaled height

  float height(int32_t i, int32_t j) const {
    return scale * h[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(mx) + static_cast<std::size_t>(i - 1)];
  }
};

void set_raster_colour(int32_t index, int32_t& status) { PG_FILLCOLOUR(index, status); }

// One cell joining binned points i, i + 1 along x and j, j + 1 along y.
void draw_cell(const Surface& s, int32_t i, int32_t j, int32_t& status) {
  const float px[4] = {s.x[i - 1], s.x[i], s.x[i], s.x[i - 1]};
  const float py[4] = {s.y[j - 1], s.y[j - 1], s.y[j], s.y[j]};
  const float pz[4] = {s.height(i, j), s.height(i + 1, j), s.height(i + 1, j + 1), s.height(i, j + 1)};
  if (s.fill && !s.z_colours) {
    GS_3FILLAREA(4, px, py, pz, status);
  } else if (s.fill) {
    float lo = 0.0f;
    float hi = 0.0f;
    for (int c = 0; c < 4; ++c) {
      const float value = static_cast<float>(s.first) + s.k * pz[c];
      lo = c == 0 ? value : std::min(lo, value);
      hi = c == 0 ? value : std::max(hi, value);
    }
    const int32_t c_lo = std::clamp(real_to_int(lo), s.first, s.last);
    const int32_t c_hi = std::clamp(real_to_int(hi), s.first, s.last);
    if (c_lo == c_hi) {
      set_raster_colour(c_lo, status);
      GS_3FILLAREA(4, px, py, pz, status);
    } else {
      // Four triangles, each a side of the cell and its centre, filled band
      // by band of the colour scale.
      const float cx = (px[0] + px[1]) / 2.0f;
      const float cy = (py[0] + py[2]) / 2.0f;
      const float cz = (pz[0] + pz[1] + pz[2] + pz[3]) / 4.0f;
      for (int32_t c = c_lo; c <= c_hi && status == STATUS_GOOD; ++c) {
        const float band_lo = static_cast<float>(c - s.first) / s.k;
        const float band_hi = static_cast<float>(c - s.first + 1) / s.k;
        set_raster_colour(c, status);
        for (int side = 0; side < 4 && status == STATUS_GOOD; ++side) {
          const int next = (side + 1) % 4;
          const float tx[3] = {px[side], px[next], cx};
          const float ty[3] = {py[side], py[next], cy};
          const float tz[3] = {pz[side], pz[next], cz};
          float ox[8];
          float oy[8];
          float oz[8];
          const int n = gs_clip_band(tx, ty, tz, band_lo, band_hi, ox, oy, oz);
          if (n >= 3) GS_3FILLAREA(n, ox, oy, oz, status);
        }
      }
    }
  }
  if (s.lines && status == STATUS_GOOD) {
    const float lx[5] = {px[0], px[1], px[2], px[3], px[0]};
    const float ly[5] = {py[0], py[1], py[2], py[3], py[0]};
    const float lz[5] = {pz[0], pz[1], pz[2], pz[3], pz[0]};
    GS_3POLYLINE(5, lx, ly, lz, status);
  }
}

// The cells in the order that puts the farther ones first.
void draw_cells(const Surface& s, float az, int32_t& status) {
  const int32_t ni = s.mx - 1;
  const int32_t nj = s.my - 1;
  if (ni < 1 || nj < 1) return;
  bool outer_is_i = false;
  bool i_up = false;
  bool j_up = false;
  if (az < 45.0f) {
  } else if (az < 90.0f) {
    outer_is_i = true;
  } else if (az < 135.0f) {
    outer_is_i = true;
    j_up = true;
  } else if (az < 180.0f) {
    j_up = true;
  } else if (az < 225.0f) {
    j_up = true;
    i_up = true;
  } else if (az < 270.0f) {
    outer_is_i = true;
    i_up = true;
    j_up = true;
  } else {
    outer_is_i = true;
    i_up = true;
  }
  auto index = [](int32_t step, int32_t count, bool up) { return up ? step + 1 : count - step; };
  const int32_t outer_count = outer_is_i ? ni : nj;
  const int32_t inner_count = outer_is_i ? nj : ni;
  for (int32_t a = 0; a < outer_count && status == STATUS_GOOD; ++a)
    for (int32_t b = 0; b < inner_count && status == STATUS_GOOD; ++b) {
      const int32_t i = outer_is_i ? index(a, ni, i_up) : index(b, ni, i_up);
      const int32_t j = outer_is_i ? index(b, nj, j_up) : index(a, nj, j_up);
      draw_cell(s, i, j, status);
    }
}

// The image flat at height h, in the display range of the surface.
void flat_image(const Box& b, float h, const IMAGE_RECORD& image, float lo, float hi, int32_t& status) {
  GS_3DRMCELLARRAY(b.x0, b.y0, h, b.x0, b.y1, h, b.x1, b.y1, h, image, lo, hi, 0, status);
}

void front_edges(const Box& b, float az, int32_t& status) {
  auto vertical = [&](float x, float y) { GS_3LINE(x, y, 0.0f, x, y, b.top, status); };
  auto along_x = [&](float y) {
    GS_3LINE(b.x0, y, 0.0f, b.x1, y, 0.0f, status);
    GS_3LINE(b.x0, y, b.top, b.x1, y, b.top, status);
  };
  auto along_y = [&](float x) {
    GS_3LINE(x, b.y0, 0.0f, x, b.y1, 0.0f, status);
    GS_3LINE(x, b.y0, b.top, x, b.y1, b.top, status);
  };
  if ((az >= 0.0f && az <= 180.0f) || az >= 270.0f) vertical(b.x0, b.y0);
  if (az >= 0.0f && az <= 270.0f) vertical(b.x0, b.y1);
  if (az >= 90.0f && az <= 360.0f) vertical(b.x1, b.y1);
  if (az <= 90.0f || az >= 180.0f) vertical(b.x1, b.y0);
  if (az <= 90.0f || az >= 270.0f) along_x(b.y0);
  if (az >= 0.0f && az <= 180.0f) along_y(b.x0);
  if (az >= 90.0f && az <= 270.0f) along_x(b.y1);
  if (az >= 180.0f && az <= 360.0f) along_y(b.x1);
}

void axes(const Box& b, float az, float elevation, float min_s, float max_s, float height_scale, bool numbers,
          int32_t& status) {
  if (elevation >= 0.0f) {
    const float y_at = (az <= 90.0f || az >= 270.0f) ? b.y0 : b.y1;
    GS_3LINAXIS(1, b.x0, b.x1, b.x0, b.x1, y_at, 0.0f, 0.0f, 0.0f, -1.0f, numbers, 2, 1, status);
    const float x_at = az > 180.0f ? b.x1 : b.x0;
    GS_3LINAXIS(2, b.y0, b.y1, b.y0, b.y1, x_at, 0.0f, 0.0f, 0.0f, -1.0f, numbers, 1, 3, status);
  }
  float x = b.x0;
  float y = b.y1;
  float dx = -1.0f;
  float dy = 1.0f;
  if (az > 90.0f && az <= 180.0f) {
    x = b.x1;
    dx = 1.0f;
  } else if (az > 180.0f && az < 270.0f) {
    x = b.x1;
    y = b.y0;
    dx = 1.0f;
    dy = -1.0f;
  } else if (az >= 270.0f) {
    y = b.y0;
    dy = -1.0f;
  }
  float lo = min_s / height_scale;
  float hi = max_s / height_scale;
  if (lo == hi) gs_widen_3d_range(false, lo, hi);
  const float top = b.top > 0.0f ? b.top : (hi - lo) * height_scale;
  GS_3LINAXIS(3, 0.0f, top, lo, hi, x, y, dx, dy, 0.0f, numbers, 3, 3, status);
}

// The height scale, or where the heights of the range lo to hi, or its
// limits, so scaled would reach beyond a quarter of the largest value, the
// scale that takes them that far (a range of zero at zero keeps a finite
// scale, or takes 1).
float held_height_scale(float scale, float lo, float hi) {
  constexpr double LARGEST = std::numeric_limits<float>::max() / 4.0;
  const double reach =
      std::max({std::fabs(static_cast<double>(lo)), std::fabs(static_cast<double>(hi)), static_cast<double>(hi) - lo});
  if (std::isfinite(scale) && reach * std::fabs(scale) <= LARGEST) return scale;
  if (!(reach > 0.0)) return std::isfinite(scale) ? scale : 1.0f;
  return std::copysign(static_cast<float>(std::min(LARGEST / reach, LARGEST)), scale);
}

}  // namespace

float talvo::gs_surface_base_scale(bool log_z, float reach, float minimum, float maximum) {
  // Data wholly below the floor of the array logarithm are shown over their
  // own decades, six under the maximum where the minimum is not above zero,
  // as the surface shows them.
  const bool below_floor = log_z && maximum > 0.0f && !(maximum > MA_LOG_FLOOR);
  const float foot = minimum > 0.0f ? std::log10(minimum) : std::log10(maximum) - 6.0f;
  const float range = below_floor ? std::log10(maximum) - foot
                      : log_z     ? std::log10(std::max(maximum, 1.0f)) - std::log10(std::max(minimum, 0.1f))
                                  : maximum - minimum;
  const float scale = reach / (range > 0.0f ? range : 1.0f);
  if (log_z || (std::isfinite(range) && std::isfinite(scale))) return scale;
  // A range wider than the largest value, or one so narrow that the scale
  // passes it: its width in double precision.
  float low = minimum;
  float high = maximum;
  pg_open_narrow_range(low, high);
  constexpr double GREATEST = std::numeric_limits<float>::max();
  return static_cast<float>(std::min(reach / (static_cast<double>(high) - low), GREATEST));
}

float talvo::gs_surface_degrees(float azimuth) {
  float az = azimuth * 180.0f / (-3.1415925f);
  // Past one turn the view goes on turning.
  az = std::fmod(az, 360.0f);
  if (az < 0.0f) az += 360.0f;
  if (!(az < 360.0f)) az = 0.0f;
  return az;
}

int talvo::gs_clip_band(const float* x, const float* y, const float* z, float lo, float hi, float* out_x,
                        float* out_y, float* out_z) {
  // Clips the polygon against z >= lo, then against z <= hi.
  float ax[8];
  float ay[8];
  float az[8];
  int n = 3;
  for (int i = 0; i < 3; ++i) {
    ax[i] = x[i];
    ay[i] = y[i];
    az[i] = z[i];
  }
  auto clip = [](const float* ix, const float* iy, const float* iz, int count, float limit, bool keep_above,
                 float* cx, float* cy, float* cz) {
    int m = 0;
    for (int i = 0; i < count; ++i) {
      const int j = (i + 1) % count;
      const bool in_i = keep_above ? iz[i] >= limit : iz[i] <= limit;
      const bool in_j = keep_above ? iz[j] >= limit : iz[j] <= limit;
      if (in_i) {
        cx[m] = ix[i];
        cy[m] = iy[i];
        cz[m] = iz[i];
        ++m;
      }
      if (in_i != in_j) {
        const float f = (limit - iz[i]) / (iz[j] - iz[i]);
        cx[m] = ix[i] + f * (ix[j] - ix[i]);
        cy[m] = iy[i] + f * (iy[j] - iy[i]);
        cz[m] = limit;
        ++m;
      }
    }
    return m;
  };
  float bx[8];
  float by[8];
  float bz[8];
  n = clip(ax, ay, az, n, lo, true, bx, by, bz);
  if (n < 3) return 0;
  n = clip(bx, by, bz, n, hi, false, out_x, out_y, out_z);
  return n < 3 ? 0 : n;
}

void GS_3DSURFACE(const IMAGE_RECORD& image, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_3DSURFACE ";
  if (status_bad_on_entry(status, POSITION)) return;
  IO_IMAGE_CHECK(image, status);
  if (status != STATUS_GOOD) return status_fail(status, GS_BASE + status, POSITION);
  std::array<float, 11> view{};
  GS_INQ_3DVIEW(view, status);
  PG_DATAWINDOW(view[6], view[7], view[8], view[9], status);
  float x_min = 0.0f;
  float y_min = 0.0f;
  float x_max = 1.0f;
  float y_max = 1.0f;
  GS_INQ_GPP(x_min, y_min, x_max, y_max, status);
  PG_VIEWPORT(x_min, y_min, x_max, y_max, status);
  GS_3SURFACE(view[3], view[4], view[10], image, status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);

  const GS_TEXT_STYLE style = gs_text_style(GS_TEXT_KIND::title, status);
  if (!style.draw) return;
  PG_UNITYTRANSFORM(true, status);
  float x_scale = 1.0f;
  float y_scale = 1.0f;
  PG_INQ_SCALING(x_scale, y_scale, status);
  GS_TEXTSTYLE(style.font, style.colour, 0.02f * style.height / y_scale, style.width, style.spacing, 3, 2, 4, 0.0f,
               1.0f, status);
  float page_x = 0.7071f;
  float page_y = 1.0f;
  PG_INQ_MAXPC(1, page_x, page_y, status);
  const std::string title(trim_blanks(image.title.substr(0, IMAGE_TEXT_LENGTH)));
  if (title.empty()) return;
  // Its baseline 0.03 under the page's top, lower where the window draws
  // the title so large that its cell would reach over the top.
  PG_TEXTFONT(style.font, status);
  const float cell = gs_text_room(title, 0.02f * style.height, status).cell;
  const float baseline = std::min(page_y - 0.03f * style.height, page_y - GS_PAGE_EDGE_ROOM - 0.8f * cell);
  PG_TEXT(page_x * 0.5f, baseline, title, status);
  if (status != STATUS_GOOD) IO_STATUS_SAVE(POSITION);
}

void GS_3SURFACE(float azimuth, float elevation, float height_scale, const IMAGE_RECORD& image, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_3SURFACE ";
  if (status_bad_on_entry(status, POSITION)) return;
  IO_IMAGE_CHECK(image, status);
  if (status != STATUS_GOOD) return status_fail(status, GS_BASE + status, POSITION);

  RasterScope raster(status);
  GS_BACKGROUND(status);

  Surface s;
  int32_t line_colour = 5;
  float line_width = 1.0f;
  int32_t fill_colour = 1;
  GS_INQ_3DSTYLE(s.lines, line_colour, line_width, s.fill, s.z_colours, fill_colour, status);
  bool low_image = false;
  bool top_image = false;
  GS_INQ_3DSIMAGE(low_image, top_image, status);
  GS_LINESTYLE(1, line_width, line_colour, status);
  GS_FILLSTYLE(1, fill_colour, status);

  int32_t mode = 0;
  float user_min = 0.0f;
  float user_max = 0.0f;
  GS_INQ_IMAGESCALE(mode, user_min, user_max, status);
  bool log_scaling = false;
  PG_INQ_LOGZSCALING(log_scaling, status);
  int32_t x_pixels = 0;
  int32_t limit = 100;
  GS_INQ_PIXELLIMITS(x_pixels, limit, status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);
  if (limit < 1) limit = 1;

  // Binning: at most `limit` binned points along either side.
  const REGION_RECORD& roi = image.roi;
  const int32_t nx = roi.x_end - roi.x_start + 1;
  const int32_t ny = roi.y_end - roi.y_start + 1;
  const int32_t bin = (std::max(nx, ny) - 1) / limit + 1;
  s.mx = nx / bin;
  s.my = ny / bin;
  s.scale = height_scale;
  try {
    s.x.assign(static_cast<std::size_t>(s.mx), 0.0f);
    s.y.assign(static_cast<std::size_t>(s.my), 0.0f);
    s.h.assign(static_cast<std::size_t>(s.mx) * static_cast<std::size_t>(s.my), 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, GS_BASE + 1002, POSITION);
  }
  const DIM_RECORD binned{s.mx, s.my};
  REGION_RECORD out{1, 1, 0, 0};
  if (s.mx >= 1 && s.my >= 1) {
    MA_RREBIN({image.dim.x, 1}, {roi.x_start, 1, roi.x_end, 1}, image.XAXIS.data(), bin, 1, true, {s.mx, 1}, out,
              s.x.data(), status);
    out = {1, 1, 0, 0};
    MA_RREBIN({image.dim.y, 1}, {roi.y_start, 1, roi.y_end, 1}, image.YAXIS.data(), bin, 1, true, {s.my, 1}, out,
              s.y.data(), status);
    out = {1, 1, 0, 0};
    MA_RREBIN(image.dim, roi, image.data.data(), bin, bin, true, binned, out, s.h.data(), status);
  }
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);
  const REGION_RECORD all{1, 1, std::max(s.mx, 1), std::max(s.my, 1)};
  const bool any = s.mx >= 1 && s.my >= 1;

  // The height range by the scaling mode.
  float lo = user_min;
  float hi = user_max;
  if (any) {
    if (mode == 0)
      MA_RMINMAX(binned, all, s.h.data(), lo, hi, status);
    else if (mode == 2)
      MA_RMAX(binned, all, s.h.data(), hi, status);
    else if (mode == 3)
      MA_RMIN(binned, all, s.h.data(), lo, status);
    else if (mode == 4)
      MA_DIFZSCALE(binned, all, s.h.data(), lo, hi, status);
  }
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);
  if (log_scaling) {
    if (hi <= 0.0f) {
      say("WARNING: Logarithmic scaling demanded of data which is all below zero !");
      return status_fail(status, GS_BASE + 1004, POSITION);
    }
    // Data wholly at or below the floor of the array logarithm (about
    // 1E-37), which would put every value at the floor's -38, above their
    // range: their logarithms are taken here, values not above zero at the
    // range's foot.
    const bool below_floor = !(hi > MA_LOG_FLOOR);
    hi = std::log10(hi);
    lo = lo > 0.0f ? std::log10(lo) : std::min(hi - 6.0f, 0.0f);
    // Values not above zero become -38 and are then cut to the range.
    if (any && below_floor) {
      for (float& value : s.h) value = value > 0.0f ? std::log10(value) : lo;
    } else if (any) {
      MA_LOGARITHM(binned, all, s.h.data(), status);
      if (status != STATUS_GOOD) IO_STATUS_RESET(status);
    }
  }
  // A range too narrow for single precision is opened as the image display
  // opens it, and the height scale held within what its limits can take.
  if (lo < hi) pg_open_narrow_range(lo, hi);
  height_scale = held_height_scale(height_scale, lo, hi);
  s.scale = height_scale;
  if (any) {
    MA_THRESHOLD(binned, all, true, true, lo, hi, s.h.data(), status);
    if (static_cast<double>(hi) - lo <= std::numeric_limits<float>::max()) {
      MA_RCADD(binned, all, -lo, s.h.data(), status);
    } else {
      // Heights above the foot of a range wider than the largest value pass
      // it: each is scaled as it is taken, in double precision.
      for (float& value : s.h) value = static_cast<float>((static_cast<double>(value) - lo) * height_scale);
      s.scale = 1.0f;
    }
  }
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);

  PG_INQ_IMAGERANGE(s.first, s.last, status);
  const float min_s = lo * height_scale;
  const float max_s = hi * height_scale;
  const float top = max_s - min_s;
  s.k = static_cast<float>(s.last - s.first + 1) / (top < 1e-36f ? 1.0f : top);

  const float az = gs_surface_degrees(azimuth);
  const Box b{image.XAXIS[static_cast<std::size_t>(roi.x_start - 1)], image.XAXIS[static_cast<std::size_t>(roi.x_end - 1)],
              image.YAXIS[static_cast<std::size_t>(roi.y_start - 1)], image.YAXIS[static_cast<std::size_t>(roi.y_end - 1)],
              top};
  const float yb = (az <= 90.0f || az >= 270.0f) ? b.y1 : b.y0;
  const float xb = az > 180.0f ? b.x0 : b.x1;

  bool box = false;
  bool walls = false;
  bool numbers = false;
  GS_INQ_3DAXES(box, walls, numbers, status);
  if (walls) {
    GS_FILLSTYLE(1, WALL_COLOUR, status);
    quad(b.x0, yb, 0.0f, b.x0, yb, top, b.x1, yb, top, b.x1, yb, 0.0f, status);
    quad(xb, b.y0, 0.0f, xb, b.y0, top, xb, b.y1, top, xb, b.y1, 0.0f, status);
    const float floor = elevation >= 0.0f ? 0.0f : top;
    quad(b.x0, b.y0, floor, b.x1, b.y0, floor, b.x1, b.y1, floor, b.x0, b.y1, floor, status);
  }
  const float image_lo = min_s / height_scale;
  const float image_hi = max_s / height_scale;
  if (low_image && elevation >= 0.0f) flat_image(b, 0.0f, image, image_lo, image_hi, status);
  if (top_image && elevation < 0.0f) flat_image(b, top, image, image_lo, image_hi, status);
  if (box) {
    const GS_AXES_STYLE axes = gs_axes_style(true, status);
    GS_LINESTYLE(axes.line_type, axes.width, axes.colour, status);
    for (const float h : {0.0f, top}) {
      GS_3LINE(b.x0, b.y0, h, b.x1, b.y0, h, status);
      GS_3LINE(b.x1, b.y0, h, b.x1, b.y1, h, status);
      GS_3LINE(b.x1, b.y1, h, b.x0, b.y1, h, status);
      GS_3LINE(b.x0, b.y1, h, b.x0, b.y0, h, status);
    }
    GS_3LINE(b.x0, b.y0, 0.0f, b.x0, b.y0, top, status);
    GS_3LINE(b.x1, b.y0, 0.0f, b.x1, b.y0, top, status);
    GS_3LINE(b.x1, b.y1, 0.0f, b.x1, b.y1, top, status);
    GS_3LINE(b.x0, b.y1, 0.0f, b.x0, b.y1, top, status);
  }
  if (walls) wall_grid(b, xb, yb, min_s, max_s, height_scale, status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);

  draw_cells(s, az, status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);
  s.h = std::vector<float>();
  s.x = std::vector<float>();
  s.y = std::vector<float>();

  if (low_image && elevation < 0.0f) flat_image(b, 0.0f, image, image_lo, image_hi, status);
  if (top_image && elevation >= 0.0f) flat_image(b, top, image, image_lo, image_hi, status);
  if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);

  // The finished picture goes out; what follows is drawn over it.
  raster.off();
  if (raster.status() != STATUS_GOOD) {
    status = raster.status();
    return;
  }
  if (box) front_edges(b, az, status);
  if (walls) axes(b, az, elevation, min_s, max_s, height_scale, numbers, status);
  if (status != STATUS_GOOD) IO_STATUS_SAVE(POSITION);
}
