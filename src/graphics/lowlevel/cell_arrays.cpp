#include "graphics/lowlevel/cell_arrays.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "dialogue/console/messages.h"
#include "graphics/lowlevel/dispatch.h"
#include "graphics/lowlevel/image_checks.h"
#include "graphics/lowlevel/pg_state.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/lowlevel/postscript/ps_images.h"

using namespace talvo;

namespace talvo {

void pg_prepare_image_copies(int64_t elements) {
  int32_t status = STATUS_GOOD;
  if (pg_state().windowless || !pg_x11().prepare_image_copy || !PG_INQ_OPEN(status)) return;
  pg_x11().prepare_image_copy(elements);
}

namespace {

constexpr float GREATEST = std::numeric_limits<float>::max();
constexpr float LEAST_POSITIVE = std::numeric_limits<float>::denorm_min();

// A logarithmic range whose limits have equal logarithms: half the lower
// and twice the upper limit, kept among the positive finite values. Near
// the largest value the upper limit stops there; near the smallest the
// lower limit stops at it and the upper one lies two steps above.
void widen_logarithmic(float& low, float& high) {
  low *= 0.5f;
  high *= 2.0f;
  if (!(high <= GREATEST)) high = GREATEST;
  if (!(low >= LEAST_POSITIVE)) {
    low = LEAST_POSITIVE;
    high = std::max(high, 4.0f * LEAST_POSITIVE);
  }
}

// A linear range of one value: 0.9 and 1.1 times it (the other way round
// for a negative value), kept among the finite values; -0.1 to 0.1 about
// zero; 0 to twice a value so small that a tenth of it cannot be told from
// it.
void widen_linear(float& low, float& high) {
  const float value = low;
  low = std::clamp(0.9f * value, -GREATEST, GREATEST);
  high = std::clamp(1.1f * value, -GREATEST, GREATEST);
  if (low > high) std::swap(low, high);
  if (value == 0.0f) {
    low = -0.1f;
    high = 0.1f;
  } else if (!(low < high)) {
    low = std::min(0.0f, 2.0f * value);
    high = std::max(0.0f, 2.0f * value);
  }
}

}  // namespace

void pg_adjust_display_range(bool log_z, float minimum, float maximum, float& low, float& high) {
  low = minimum;
  high = maximum;
  if (log_z) {
    if (maximum > 0.0f && minimum < 0.00001f) {
      if (maximum > 10000.0f)
        low = 0.1f;
      else if (maximum > 1000.0f)
        low = 0.01f;
      else if (maximum > 100.0f)
        low = 0.001f;
      else if (maximum > 10.0f)
        low = 0.0001f;
      else if (maximum > 1.0f)
        low = 0.00001f;
      else if (maximum > 0.1f)
        low = 0.000001f;
      else if (maximum > 0.01f)
        low = 0.0000001f;
      else
        low = std::max(maximum / 1000.0f, LEAST_POSITIVE);
    } else if (maximum <= 0.0f) {
      low = 1e-10f;
      high = 1e-9f;
      return;
    }
    // Limits whose logarithms are equal in single precision are equal on
    // a logarithmic scale; limits in the wrong order are left to the
    // caller.
    if (low <= high && !(std::log10(high) > std::log10(low))) widen_logarithmic(low, high);
  } else if (minimum <= maximum) {
    // Two distinct values are shown apart whatever their magnitude: only
    // equal limits make a flat range.
    if (minimum == maximum) widen_linear(low, high);
    // A range wider than the largest value is shown whole; limits beyond it
    // (an infinite extreme, a range stepped past it) stop at it.
    low = std::clamp(low, -GREATEST, GREATEST);
    high = std::clamp(high, -GREATEST, GREATEST);
    pg_open_narrow_range(low, high);
  }
}

}  // namespace talvo

void PG_CELLARRAY(float x_min, float y_min, float x_max, float y_max, int32_t x_dim, int32_t y_dim,
                  int32_t x_start, int32_t y_start, int32_t x_end, int32_t y_end, const int32_t* array,
                  int32_t& status) {
  static constexpr const char* POSITION = "Function PG_CELLARRAY V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (x_dim < 1) {
    status_fail(status, PG_BAD_VALUE, POSITION);
    return;
  }
  // The counts are formed in 64 bits: a region far outside the array must
  // not overflow before it is refused.
  const int64_t wide_nx = static_cast<int64_t>(x_end) - x_start + 1;
  const int64_t wide_ny = static_cast<int64_t>(y_end) - y_start + 1;
  const int32_t nx = (wide_nx < 1 || wide_nx > x_dim) ? 0 : static_cast<int32_t>(wide_nx);
  const int32_t ny = (wide_ny < 1 || wide_ny > y_dim) ? 0 : static_cast<int32_t>(wide_ny);
  if (array == nullptr || !pg_region_inside(x_dim, y_dim, x_start, y_start, nx, ny)) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  pg_dispatch_active(
      status, PG_DRIVER_FAILED, POSITION,
      [&](int32_t& code) {
        if (pg_x11().ca) pg_x11().ca(x_min, y_min, x_max, y_max, x_dim, y_dim, x_start, y_start, nx, ny, array, code);
      },
      [&](int32_t& s) { PG_PS_CA(x_min, y_min, x_max, y_max, x_dim, y_dim, x_start, y_start, nx, ny, array, s); });
}

namespace {

// A real image scaled into the image colour range; masked elements take the
// mask colour when use_mask is set and the record's mask is in use.
void real_cells(float x_min, float y_min, float x_max, float y_max, const IMAGE_RECORD& image, float minimum,
                float maximum, bool use_mask, int32_t mask_colour, const char* position, int32_t& status) {
  IO_IMAGE_CHECK(image, status);
  if (status != STATUS_GOOD || pg_image_fault(image) != 0) {
    status_fail(status, PG_BAD_IMAGE, position);
    return;
  }
  if (mask_colour < 0 || mask_colour > 255) {
    status_fail(status, PG_BAD_ARGUMENT, position);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  float low = minimum;
  float high = maximum;
  pg_adjust_display_range(t.log_z, minimum, maximum, low, high);
  const int32_t nx = IO_REGION_NX(image.roi);
  const int32_t ny = IO_REGION_NY(image.roi);
  const bool masked = use_mask && image.mask_defined;
  const uint8_t* mask = masked && !image.mask.empty() ? image.mask.data() : nullptr;
  pg_dispatch_active(
      status, PG_DRIVER_FAILED, "Function PG_X11_RMCA",
      [&](int32_t& code) {
        if (pg_x11().set_imagemode) pg_x11().set_imagemode(t.log_z);
        if (pg_x11().rmca)
          pg_x11().rmca(masked, x_min, y_min, x_max, y_max, image.dim.x, image.dim.y, image.roi.x_start,
                        image.roi.y_start, nx, ny, image.data.data(), mask, low, high, mask_colour, code);
        int32_t s = STATUS_GOOD;
        if (code == 1) IO_WRITE("ERROR: Function PG_X11_RMCA failed to allocate memory for image display", s);
        if (code == 2) IO_WRITE("ERROR: Function PG_X11_RMCA failed because of bad data scaling range", s);
      },
      [&](int32_t& s) { pg_ps_real_image(x_min, y_min, x_max, y_max, image, use_mask, low, high, mask_colour, s); });
}

}  // namespace

void PG_RMASKCELLARRAY(float x_min, float y_min, float x_max, float y_max, const IMAGE_RECORD& image,
                       float minimum, float maximum, int32_t mask_colour, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_RMASKCELLARRAY V0.8 ";
  if (status_bad_on_entry(status, POSITION)) return;
  real_cells(x_min, y_min, x_max, y_max, image, minimum, maximum, true, mask_colour, POSITION, status);
}

void PG_REALCELLARRAY(float x_min, float y_min, float x_max, float y_max, const IMAGE_RECORD& image,
                      float minimum, float maximum, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_REALCELLARRAY V0.9 ";
  if (status_bad_on_entry(status, POSITION)) return;
  IO_IMAGE_CHECK(image, status);
  if (status != STATUS_GOOD) {
    status_fail(status, PG_BAD_VALUE, POSITION);
    return;
  }
  // The mask is never consulted, whatever the record's mask word says.
  real_cells(x_min, y_min, x_max, y_max, image, minimum, maximum, false, 1, POSITION, status);
}

void PG_SPYGLASS(bool on, const IMAGE_RECORD& image, const float page[4], const float glass[4], int32_t columns,
                 int32_t rows, int32_t& status) {
  static constexpr const char* POSITION = "Function PG_SPYGLASS V0.3 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (image.dim.x < 1) {
    status_fail(status, PG_BAD_VALUE, POSITION);
    return;
  }
  pg_dispatch_active(
      status, PG_DRIVER_FAILED, POSITION,
      [&](int32_t& code) {
        if (pg_x11().spyglass)
          pg_x11().spyglass(on ? -1 : 0, image.dim.x, image.dim.y, image.roi.x_start, image.roi.y_start,
                            image.roi.x_end, image.roi.y_end, image.data.data(), page, glass, columns, rows, code);
      },
      [](int32_t&) {});
}
