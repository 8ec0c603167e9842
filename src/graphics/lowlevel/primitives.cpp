#include "graphics/lowlevel/primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/lowlevel/dispatch.h"
#include "graphics/lowlevel/postscript/ps_primitives.h"
#include "graphics/lowlevel/raster/raster_primitives.h"
#include "graphics/lowlevel/window/device_axis.h"

using namespace talvo;

namespace {

void polyline_to_devices(int32_t n, const float* x, const float* y, int32_t& status) {
  pg_dispatch_active(
      status, PG_BAD_VALUE, "Function PG_X11_PL V0.3 ",
      [&](int32_t& code) {
        if (pg_x11().pl) pg_x11().pl(n, x, y, code);
      },
      [&](int32_t& s) { PG_PS_PL(n, x, y, s); });
}

// A point this many pages off the page lies beyond what the devices can
// place (the window's 16-bit coordinates reach some 46 pages).
constexpr double FAR_OFF_PAGE = 10.0;

bool far_off(double page) { return !(std::fabs(page) < FAR_OFF_PAGE); }

// The lowest and highest of n values, and whether all are numbers.
struct Extent {
  float low;
  float high;
  bool numbers;
};

Extent extent_of(int32_t n, const float* v) {
  Extent e{v[0], v[0], true};
  for (int32_t i = 0; i < n; ++i) {
    e.low = std::min(e.low, v[i]);
    e.high = std::max(e.high, v[i]);
    e.numbers &= v[i] == v[i];
  }
  return e;
}

// Where a segment from (x0, y0) to (x1, y1) enters or leaves a box: at the
// parameter t along it, across side k (0 to 3: x_min, x_max, y_min, y_max),
// or at its own end (k -1).
struct Crossing {
  double t;
  int k;
};

// The part of the segment inside the box, from `in` to `out` (Liang and
// Barsky); false where none is.
bool segment_inside(const PG_BOX& b, double x0, double y0, double x1, double y1, Crossing& in, Crossing& out) {
  in = {0.0, -1};
  out = {1.0, -1};
  const double p[4] = {-(x1 - x0), x1 - x0, -(y1 - y0), y1 - y0};
  const double q[4] = {x0 - b.x_min, b.x_max - x0, y0 - b.y_min, b.y_max - y0};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return false;
      continue;
    }
    const double r = q[k] / p[k];
    if (p[k] < 0.0 && r > in.t) in = {r, k};
    if (p[k] > 0.0 && r < out.t) out = {r, k};
  }
  return in.t <= out.t;
}

// The page point of a crossing: on its side exactly, the other coordinate
// taken from the nearer end, so that an end far off the page loses nothing
// of the other's precision.
void crossing_point(const PG_BOX& b, const Crossing& c, double x0, double y0, double x1, double y1, double& x,
                    double& y) {
  const bool across_x = c.k < 2;
  const double side = c.k == 0 ? b.x_min : c.k == 1 ? b.x_max : c.k == 2 ? b.y_min : b.y_max;
  const double a0 = across_x ? x0 : y0;
  const double a1 = across_x ? x1 : y1;
  const double o0 = across_x ? y0 : x0;
  const double o1 = across_x ? y1 : x1;
  const double other =
      c.t <= 0.5 ? o0 + (side - a0) / (a1 - a0) * (o1 - o0) : o1 + (side - a1) / (a0 - a1) * (o0 - o1);
  x = across_x ? side : other;
  y = across_x ? other : side;
}

// A clipped polyline with points far off the page cut, in page units and
// double precision, to the clipping rectangle, each piece inside drawn as a
// polyline of its own: the devices would clip it so, but could not place
// those points.
void cut_polyline(const PG_WORKSTATION_TABLE& t, const PG_DEVICE_AXIS& ax, const PG_DEVICE_AXIS& ay, int32_t n,
                  const float* x, const float* y, int32_t& status) {
  const PG_BOX& box = t.clipped_to;
  std::vector<float> px;
  std::vector<float> py;
  const auto flush = [&] {
    if (px.size() >= 2) polyline_to_devices(static_cast<int32_t>(px.size()), px.data(), py.data(), status);
    px.clear();
    py.clear();
  };
  const auto add = [&](const Crossing& c, int32_t end, double x0, double y0, double x1, double y1) {
    if (c.k < 0) {
      px.push_back(x[end]);
      py.push_back(y[end]);
      return;
    }
    double cx = 0.0;
    double cy = 0.0;
    crossing_point(box, c, x0, y0, x1, y1, cx, cy);
    px.push_back(static_cast<float>(ax.world(cx)));
    py.push_back(static_cast<float>(ay.world(cy)));
  };
  for (int32_t i = 0; i + 1 < n && status == STATUS_GOOD; ++i) {
    const double x0 = ax.at(x[i]), y0 = ay.at(y[i]), x1 = ax.at(x[i + 1]), y1 = ay.at(y[i + 1]);
    Crossing in{};
    Crossing out{};
    if (!segment_inside(box, x0, y0, x1, y1, in, out)) {
      flush();
      continue;
    }
    if (in.k >= 0 || px.empty()) {
      flush();
      add(in, i, x0, y0, x1, y1);
    }
    add(out, i + 1, x0, y0, x1, y1);
    if (out.k >= 0) flush();
  }
  if (status == STATUS_GOOD) flush();
}

}  // namespace

void PG_POLYLINE(int32_t n, const float* x, const float* y, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_POLYLINE V0.3 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (n < 2 || x == nullptr || y == nullptr) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  if (t.raster_mode) {
    PG_RAS_PL(n, x, y, t.raster_nx, t.raster_ny, t.raster.data(), status);
    return;
  }
  // With clipping on, a polyline reaching far off the page is cut to the
  // clipping rectangle here. A page axis keeps the order of the values it
  // places (each step of it rounds in order), so every point lies near the
  // page where the lowest and highest of each coordinate do; a value that
  // is not a number is far off.
  if (t.clipping) {
    const PG_BOX& w = t.data_window;
    const PG_BOX& v = t.viewport;
    const PG_DEVICE_AXIS ax = pg_page_axis(w.x_min, w.x_max, v.x_min, v.x_max);
    const PG_DEVICE_AXIS ay = pg_page_axis(w.y_min, w.y_max, v.y_min, v.y_max);
    const Extent ex = extent_of(n, x);
    const Extent ey = extent_of(n, y);
    if (!ex.numbers || !ey.numbers || far_off(ax.at(ex.low)) || far_off(ax.at(ex.high)) ||
        far_off(ay.at(ey.low)) || far_off(ay.at(ey.high)))
      return cut_polyline(t, ax, ay, n, x, y, status);
  }
  polyline_to_devices(n, x, y, status);
}

void PG_LINE_PIECES(int32_t n, const float* x, const float* y, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_LINE_PIECES ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (n < 1 || x == nullptr || y == nullptr) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  if (t.raster_mode) {
    for (int32_t i = 0; i < n && status == STATUS_GOOD; ++i)
      PG_RAS_PL(2, x + 2 * i, y + 2 * i, t.raster_nx, t.raster_ny, t.raster.data(), status);
    return;
  }
  pg_dispatch_active(
      status, PG_BAD_VALUE, "Function PG_X11_PL V0.3 ",
      [&](int32_t& code) {
        const PG_X11_DRIVER& d = pg_x11();
        if (d.pl_pieces) return d.pl_pieces(n, x, y, code);
        for (int32_t i = 0; i < n && code == 0 && d.pl; ++i) d.pl(2, x + 2 * i, y + 2 * i, code);
      },
      [&](int32_t& s) { PG_PS_LINE_PIECES(n, x, y, s); });
}

void PG_MADE_LINE_PIECES(std::shared_ptr<const PG_PIECES_MAKER> maker, std::size_t bytes, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_MADE_LINE_PIECES ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!maker || !*maker) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  const PG_X11_DRIVER& d = pg_x11();
  const bool window = pg_active_kinds().window && !pg_table().raster_mode && d.pieces_made_by && d.pl_pieces;
  if (window) {
    // Drawn again, the pieces go to the window alone.
    d.pieces_made_by(
        [maker, draw = d.pl_pieces] {
          int32_t again = STATUS_GOOD;
          (*maker)(
              [draw](int32_t n, const float* x, const float* y, int32_t&) {
                int32_t code = 0;
                draw(n, x, y, code);
              },
              again);
        },
        bytes);
  }
  (*maker)([](int32_t n, const float* x, const float* y, int32_t& s) { PG_LINE_PIECES(n, x, y, s); }, status);
  if (window) d.pieces_made_by({}, 0);
}

void PG_POLYMARKER(int32_t n, const float* x, const float* y, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_POLYMARKER V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (n < 1 || x == nullptr || y == nullptr) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  pg_dispatch_active(
      status, PG_BAD_VALUE, "Subroutine PG_X11_PM V0.1 ",
      [&](int32_t& code) {
        if (pg_x11().pm) pg_x11().pm(n, x, y, code);
      },
      [&](int32_t& s) { PG_PS_PM(n, x, y, s); });
}

void PG_FILLAREA(int32_t n, const float* x, const float* y, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_FILLAREA V0.5 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (n < 2 || x == nullptr || y == nullptr) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  if (t.raster_mode) {
    PG_RAS_FA(n, x, y, t.raster_nx, t.raster_ny, t.raster.data(), status);
    return;
  }
  pg_dispatch_active(
      status, PG_BAD_VALUE, "Function PG_FILLAREA V0.5 ",
      [&](int32_t& code) {
        if (pg_x11().fa) pg_x11().fa(n, x, y, code);
      },
      [&](int32_t& s) { PG_PS_FA(n, x, y, s); });
}

void PG_TEXT(float x, float y, std::string_view text, int32_t& status) {
  static constexpr const char* POSITION = "Function PG_TEXT V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  // Both drivers set the status themselves.
  PG_WORKSTATION_TABLE& t = pg_table();
  for (int i = 0; i < t.count && i < PG_MAX_WORKSTATIONS; ++i) {
    const PG_WORKSTATION_SLOT& slot = t.slots[i];
    if (slot.state != PG_WS_ACTIVE) continue;
    if (slot.driver_class == PG_CLASS_WINDOW) {
      if (pg_x11().text) pg_x11().text(x, y, text, status);
    } else if (slot.driver_class == PG_CLASS_POSTSCRIPT) {
      PG_PS_TEXT(x, y, text, status);
    }
  }
}
