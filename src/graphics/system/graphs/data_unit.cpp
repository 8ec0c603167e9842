/*
 * Converts y between page units and data values through one unit held in the shared store, so each
 * call follows the unit set last.
 */
#include "graphics/system/graphs/data_unit.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "graphics/lowlevel/primitives.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/graphs/data_region.h"

namespace talvo {

void gs_set_dddr_y_unit(double unit) { gs_store().dddr_y_unit = unit; }

float gs_data_y(float world) {
  const double unit = gs_store().dddr_y_unit;
  if (unit == 1.0) return world;
  // A click a rounding beyond the region's edge stays a finite value.
  constexpr double GREATEST = std::numeric_limits<float>::max();
  // The product is a double: at unit 1000, 3.5E35 gives 3.5E38, beyond float's 3.4E38, and is
  // clamped before narrowing.
  return static_cast<float>(std::clamp(world * unit, -GREATEST, GREATEST));
}

float gs_world_y(float data) { return gs_in_units(data, gs_store().dddr_y_unit); }

void gs_data_polyline(int32_t n, const float* x, const float* y, int32_t& status) {
  // Counts below 1 must leave here, since a negative n cast to size_t would ask for an enormous
  // vector.
  if (gs_store().dddr_y_unit == 1.0 || n < 1) return PG_POLYLINE(n, x, y, status);
  std::vector<float> on_page(static_cast<std::size_t>(n));
  std::transform(y, y + n, on_page.begin(), gs_world_y);
  PG_POLYLINE(n, x, on_page.data(), status);
}

}  // namespace talvo
