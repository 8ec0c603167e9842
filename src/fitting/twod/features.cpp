/*
 * Draws one feature of the fit model into an array, and fits the starting background surface.
 * TVO_FEATURE gathers a feature's values from the coded parameter list into the store, then picks
 * the drawing routine by type; surfaces and row lines go through helpers of their own. The store
 * also carries a centre: the polar, twin and row-line types set it and the shared types read it,
 * so the feature that owns a centre must be drawn before those that share it. TVO_FITCHEBYSHEV
 * stands apart and works on image data instead of the parameter list.
 */
#include "fitting/twod/features.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "dialogue/status.h"
#include "fitting/twod/rowline.h"
#include "maths/fitting/chebyshev_surface.h"
#include "maths/fitting/profiles_2d.h"

namespace {

// TVO_PGAUINT in lsq_fit.cpp passes the same cut-off and mode as literals; they must agree for the
// integrated intensities to match the drawn peaks.
constexpr float kCutOff = 4.0f;
constexpr int32_t kMode = 1;
// Floor for the height and widths of a Gaussian, so that a zero or negative trial value still
// reaches the profile routine as a positive number.
constexpr float kTiny = 1.0e-37f;

// Bundles the drawing target for the helpers. It owns nothing: the region, axes and model belong
// to the caller and must outlive it.
struct Canvas {
  talvo::DIM_RECORD dim;
  const talvo::REGION_RECORD& region;
  const float* x_axis;
  const float* y_axis;
  float* model;
};

void polar(const Canvas& c, float height, float x, float y, float cx, float cy, float radial, float angular,
           int32_t& status) {
  MA_2DPOLARGAU(c.dim, c.region, c.x_axis, c.y_axis, height, x, y, cx, cy, radial, angular, kCutOff, kMode, c.model,
                status);
}

// The parameters run with X fastest but the table with Y fastest, so the coefficients are
// rearranged before the series is evaluated. With x_order 2, nx is 3, and the term i = 1, j = 2
// comes from parameter 1 + 1 + 2 * 3 = 8 and goes to element 2 + TWOD_SURFACE_TABLE.
void draw_surface(const Canvas& c, const talvo::TVO_2DFIT_MODEL_BLOCK& block, talvo::TVO_2DFIT_FEATURE_STORE& store,
                  int32_t& status, const char* position) {
  // Both orders must be below the table size before the loops use them as indices.
  if (block.x_order < 0 || block.x_order >= talvo::TWOD_SURFACE_TABLE)
    return talvo::status_fail(status, talvo::TVO_BASE + 9, position);
  if (block.y_order < 0 || block.y_order >= talvo::TWOD_SURFACE_TABLE)
    return talvo::status_fail(status, talvo::TVO_BASE + 10, position);
  const int32_t nx = block.x_order + 1;
  for (int32_t j = 0; j <= block.y_order; ++j) {
    for (int32_t i = 0; i <= block.x_order; ++i) {
      const int32_t number = 1 + i + j * nx;
      // Terms numbered beyond what a feature can hold are set to zero, which also keeps the read
      // inside the parameter store.
      store.coefficients[static_cast<std::size_t>(j + talvo::TWOD_SURFACE_TABLE * i)] =
          number <= talvo::TWOD_MAX_FEATURE_PARAMETERS ? store.parameters[static_cast<std::size_t>(number)] : 0.0f;
    }
  }
  const int32_t rows = c.region.y_end - c.region.y_start + 1;
  std::vector<float> work_vector;
  std::vector<float> work_array;
  try {
    work_vector.resize(static_cast<std::size_t>(nx));
    // At least one row is allocated, so the work array is not empty even for an empty region.
    work_array.resize(static_cast<std::size_t>(std::max(rows, 1)) * static_cast<std::size_t>(nx));
  } catch (const std::bad_alloc&) {
    return talvo::status_fail(status, talvo::TVO_BASE + 1002, position);
  }
  MA_CAL_2DCHEBYSHEV(true, block.x_min, block.y_min, block.x_max, block.y_max, talvo::TWOD_SURFACE_TABLE,
                     talvo::TWOD_SURFACE_TABLE, store.coefficients.data(), block.x_order, block.y_order, c.dim,
                     c.region, nx, std::max(rows, 1), c.x_axis, c.y_axis, c.model, work_array.data(),
                     work_vector.data(), status);
}

// Parameter 13 is the intensity of the lowest order and the others follow: with lowest = -2, order
// 0 is parameter 15. In the store the slot depends on the order alone, with order 0 at index
// TWOD_MAX_ROW_ORDER.
void draw_rowline(const Canvas& c, const talvo::EXPERIMENT_RECORD& experiment, int32_t count,
                  talvo::TVO_2DFIT_FEATURE_STORE& store, int32_t& status, const char* position) {
  const auto& p = store.parameters;
  // The orders travel as floats in the parameter list and are rounded to the nearest integer.
  const int32_t lowest = static_cast<int32_t>(std::lround(p[1]));
  const int32_t highest = static_cast<int32_t>(std::lround(p[2]));
  // Leaves the row line's centre for shared features drawn later.
  store.shared_x = p[3];
  store.shared_y = p[4];
  const float radial = std::max(p[11], 0.0f);
  const float angular = std::max(p[12], 0.0f);
  if (lowest <= highest) {
    // Keeps the index o + TWOD_MAX_ROW_ORDER inside the intensity table.
    if (lowest < -talvo::TWOD_MAX_ROW_ORDER || highest > talvo::TWOD_MAX_ROW_ORDER)
      return talvo::status_fail(status, talvo::TVO_BASE + 5, position);
    // Only the intensities the feature holds are copied; a list cut short
    // leaves the remaining orders at their last values.
    for (int32_t o = lowest; o <= highest; ++o) {
      const int32_t number = 13 + o - lowest;
      if (number > count) break;
      store.intensities[static_cast<std::size_t>(o + talvo::TWOD_MAX_ROW_ORDER)] =
          p[static_cast<std::size_t>(number)];
    }
  }
  TVO_ROWLINE(experiment, c.dim, c.region, kMode, talvo::TWOD_MAX_ROW_ORDER, lowest, highest, p[3], p[4], p[5], p[6],
              p[7], p[8], p[9], p[10], radial, angular, store.intensities.data(), c.x_axis, c.y_axis, c.model,
              status);
}

}  // namespace

void TVO_FEATURE(const talvo::EXPERIMENT_RECORD& experiment, int32_t feature, int32_t capacity,
                 const float* values, const int32_t* codes, int32_t num_parameters, int32_t xmaxmod,
                 int32_t ymaxmod, const talvo::REGION_RECORD& region, const talvo::TVO_2DFIT_MODEL_BLOCK& block,
                 const float* x_axis, const float* y_axis, talvo::TVO_2DFIT_FEATURE_STORE& store, float* model,
                 int32_t& status) {
  static constexpr const char* kPosition = "Subroutine TVO_FEATURE V0.1";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  int32_t type = 0;
  int32_t highest_number = 0;
  // The scan stops at the smaller of the count and the array size, so an overlong count does not
  // read past the arrays.
  const int32_t n = std::min(num_parameters, capacity);
  for (int32_t k = 0; k < n; ++k) {
    if (talvo::fit_code_feature(codes[k]) != feature) continue;
    const int32_t number = talvo::fit_code_parameter(codes[k]);
    if (number < 1) continue;
    // Slots that the list does not mention keep the values of an earlier call, so the list must
    // hold each parameter that the type uses.
    store.parameters[static_cast<std::size_t>(number)] = values[k];
    highest_number = std::max(highest_number, number);
    // The type is taken from parameter 1 alone; without that entry it stays 0.
    if (number == 1) type = talvo::fit_code_type(codes[k]);
  }
  const Canvas c{talvo::DIM_RECORD{xmaxmod, ymaxmod}, region, x_axis, y_axis, model};
  const auto& p = store.parameters;
  switch (type) {
    case talvo::TWOD_GAUSSIAN:
      MA_2DGAUSSIAN(c.dim, region, x_axis, y_axis, std::max(p[3], kTiny), p[1], p[2], std::max(p[4], kTiny),
                    std::max(p[5], kTiny), p[6], kCutOff, kMode, model, status);
      break;
    case talvo::TWOD_POLAR:
      store.shared_x = p[1];
      store.shared_y = p[2];
      polar(c, p[5], p[3], p[4], p[1], p[2], p[6], p[7], status);
      break;
    // The list starts with the peak position here, two places earlier than in the unshared type,
    // because the centre comes from the store.
    case talvo::TWOD_POLAR_SHARED:
      polar(c, p[3], p[1], p[2], store.shared_x, store.shared_y, p[4], p[5], status);
      break;
    // Both peaks use the same widths but have their own heights. With the centre at (100, 80) and
    // the peak at (130, 90), the twin is drawn at (70, 70).
    case talvo::TWOD_TWIN:
      store.shared_x = p[1];
      store.shared_y = p[2];
      polar(c, p[5], p[3], p[4], p[1], p[2], p[6], p[7], status);
      // The twin lies at the point reflection of the peak through the centre.
      polar(c, p[8], 2.0f * p[1] - p[3], 2.0f * p[2] - p[4], p[1], p[2], p[6], p[7], status);
      break;
    case talvo::TWOD_TWIN_SHARED: {
      const float cx = store.shared_x;
      const float cy = store.shared_y;
      polar(c, p[3], p[1], p[2], cx, cy, p[4], p[5], status);
      polar(c, p[6], 2.0f * cx - p[1], 2.0f * cy - p[2], cx, cy, p[4], p[5], status);
      break;
    }
    case talvo::TWOD_SURFACE:
      draw_surface(c, block, store, status, kPosition);
      break;
    case talvo::TWOD_ROWLINE:
      draw_rowline(c, experiment, highest_number, store, status, kPosition);
      break;
    default:
      break;
  }
}

// Packs the usable pixels row by row without gaps and passes them on with a count and a Y value
// for each row. Rows of 5, 0 and 4 usable pixels give counts of 5 and 4, two Y values and nine
// points.
void TVO_FITCHEBYSHEV(const talvo::IMAGE_RECORD& image, int32_t x_table, int32_t y_table, int32_t x_order,
                      int32_t y_order, int32_t& failure, float& x_min, float& y_min, float& x_max, float& y_max,
                      float* coefficients, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine TVO_FITCHEBYSHEV V0.1";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  IO_IMAGE_CHECK(image, status);
  if (status != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + status, kPosition);
  const talvo::REGION_RECORD& r = image.roi;
  const int32_t nx = r.x_end - r.x_start + 1;
  const int32_t ny = r.y_end - r.y_start + 1;
  std::vector<int32_t> counts;
  std::vector<float> row_y;
  std::vector<float> xs;
  std::vector<float> zs;
  // Room for each pixel of the region is reserved up front, so the push_back calls below do not
  // allocate outside the try block.
  try {
    counts.reserve(static_cast<std::size_t>(ny));
    row_y.reserve(static_cast<std::size_t>(ny));
    xs.reserve(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
    zs.reserve(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  } catch (const std::bad_alloc&) {
    return talvo::status_fail(status, talvo::TVO_BASE + 1002, kPosition);
  }
  // A mask smaller than the data is ignored, and the whole region is then used.
  const bool masked = image.mask.size() >= image.data.size();
  for (int32_t y = r.y_start; y <= r.y_end; ++y) {
    int32_t count = 0;
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      const std::size_t e = image.index(x, y);
      if (masked && (image.mask[e] & 1u)) continue;
      xs.push_back(image.XAXIS[static_cast<std::size_t>(x - 1)]);
      zs.push_back(image.data[e]);
      ++count;
    }
    // A row with no usable pixel is dropped from both lists, which keeps counts and row_y in step.
    if (count > 0) {
      counts.push_back(count);
      row_y.push_back(image.YAXIS[static_cast<std::size_t>(y - 1)]);
    }
  }
  // The weights are not read by an unweighted fit; one element stands for them.
  const float unused_weight = 1.0f;
  const int32_t used_rows = static_cast<int32_t>(counts.size());
  const int32_t max_points = std::max(nx * ny, 1);
  MA_2DCHEBYSHEV(false, 0, ny, used_rows, counts.data(), row_y.data(), max_points, xs.data(), zs.data(),
                 &unused_weight, x_table, y_table, x_order, y_order, failure, x_min, y_min, x_max, y_max,
                 coefficients, status);
}
