// One axis of the transformation from world to device coordinates in double
// precision, which the window and PostScript drivers share, and from world
// to page coordinates, which the low-level clipping and the graphics
// system's drawing in page units use (pg_page_axis). Each driver
// places points with its own single-precision scale and offset, as its page
// has always been drawn; but on a data window far from zero beside its
// width, a position times the scale is so large that single precision
// rounds it to a coarse grid (32 device units on a window 100 steps wide at
// 3.3E5), and lines and texts drawn there stand away from the ticks and
// markers drawn from their page positions. Such windows are placed here:
// the device coordinate of the window's minimum plus the distance from it
// times the scale, exact on any range.
#pragma once

#include <algorithm>
#include <cmath>

namespace talvo {

struct PG_DEVICE_AXIS {
  bool exact = false;     // single precision would misplace the points of the window: place them here
  double origin = 0.0;    // the device coordinate of the window's minimum
  double world_min = 0.0;
  double scale = 0.0;     // device units to one world unit

  double at(double world) const { return origin + (world - world_min) * scale; }
  // The world coordinate at a device coordinate: the way back.
  double world(double device) const { return world_min + (device - origin) / scale; }
};

// The axis of the data window w_min to w_max on the viewport v_min to
// v_max, with `units` device units to one page unit and page coordinate 0
// at device coordinate `page_origin`. Single precision places every point
// of the window within a small fraction of a device unit while the
// window's largest magnitude times the scale stays below 2^20 device units
// (each rounding is then below a sixteenth of a unit); only a window beyond
// that is placed in double precision, and so is a window so narrow that
// its single-precision scale would come near the largest value (1E30 device
// units to a world unit or more).
inline PG_DEVICE_AXIS pg_device_axis(float w_min, float w_max, float v_min, float v_max, double units,
                                     double page_origin) {
  constexpr double SINGLE_PRECISION_HOLDS = 1048576.0;
  PG_DEVICE_AXIS axis;
  const double width = static_cast<double>(w_max) - w_min;
  if (!(width > 0.0) || !std::isfinite(width)) return axis;
  axis.world_min = w_min;
  axis.scale = (static_cast<double>(v_max) - v_min) * units / width;
  axis.origin = page_origin + static_cast<double>(v_min) * units;
  const double largest = std::max(std::fabs(static_cast<double>(w_min)), std::fabs(static_cast<double>(w_max)));
  constexpr double LARGEST_SINGLE_SCALE = 1.0e30;
  axis.exact =
      largest * std::fabs(axis.scale) >= SINGLE_PRECISION_HOLDS || std::fabs(axis.scale) >= LARGEST_SINGLE_SCALE;
  return axis;
}

// The axis of the data window w_min to w_max on the viewport v_min to v_max
// in page units.
inline PG_DEVICE_AXIS pg_page_axis(float w_min, float w_max, float v_min, float v_max) {
  return pg_device_axis(w_min, w_max, v_min, v_max, 1.0, 0.0);
}

}  // namespace talvo
