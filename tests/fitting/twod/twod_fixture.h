// Synthetic images and parameter lists for the two-dimensional fit tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "fitting/twod/features.h"
#include "fitting/twod/lsq_fit.h"
#include "fitting/twod/model.h"

namespace talvo::test {

// An image of nx x ny pixels, axis values at the pixel centres (i - 0.5),
// the region the whole image, data 0.
inline IMAGE_RECORD twod_image(int32_t nx, int32_t ny, bool variances = false) {
  IMAGE_RECORD image;
  int32_t status = STATUS_GOOD;
  IO_IMAGE_ALLOCATE(nx, ny, variances, image, status);
  EXPECT_EQ(status, STATUS_GOOD);
  for (int32_t i = 0; i < nx; ++i) image.XAXIS[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
  for (int32_t j = 0; j < ny; ++j) image.YAXIS[static_cast<std::size_t>(j)] = static_cast<float>(j) + 0.5f;
  image.size = DIM_RECORD{nx, ny};
  image.roi = REGION_RECORD{1, 1, nx, ny};
  image.defined = true;
  return image;
}

// A detector 0.1 m from the sample with 100 micron pixels.
inline EXPERIMENT_RECORD twod_experiment() {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = true;
  e.x_pixel_size = 1.0e-4f;
  e.y_pixel_size = 1.0e-4f;
  e.distance_defined = true;
  e.sample_distance = 0.1f;
  e.beam_centre_defined = true;
  return e;
}

// Appends one parameter to the list.
inline void twod_add(TVO_2DFIT_PARAMETER_ARRAYS& p, int32_t number, int32_t type, int32_t feature, float value,
                     float scale, bool constrained = false) {
  const auto k = static_cast<std::size_t>(p.count++);
  p.values[k] = value;
  p.codes[k] = fit_code(0, number, type, feature);
  p.scales[k] = scale;
  p.constrained[k] = constrained;
}

// The model of the list drawn over the image's region (data coordinates).
inline std::vector<float> twod_model(const EXPERIMENT_RECORD& e, const IMAGE_RECORD& image,
                                     const TVO_2DFIT_MODEL_BLOCK& block, const TVO_2DFIT_PARAMETER_ARRAYS& p,
                                     int32_t& status) {
  std::vector<float> model(image.data.size(), 0.0f);
  TVO_2DFIT_FEATURE_STORE store;
  for (int32_t f = 1; f <= block.num_features; ++f)
    TVO_FEATURE(e, f, TWOD_MAX_PARAMETERS, p.values.data(), p.codes.data(), p.count, image.dim.x, image.dim.y,
                image.roi, block, image.XAXIS.data(), image.YAXIS.data(), store, model.data(), status);
  return model;
}

// Fills the image with the model plus Gaussian noise of the given size.
inline void twod_synthesise(const EXPERIMENT_RECORD& e, IMAGE_RECORD& image, const TVO_2DFIT_MODEL_BLOCK& block,
                            const TVO_2DFIT_PARAMETER_ARRAYS& p, float noise, unsigned seed) {
  int32_t status = STATUS_GOOD;
  const std::vector<float> model = twod_model(e, image, block, p, status);
  image.data.assign(model.begin(), model.end());
  ASSERT_EQ(status, STATUS_GOOD);
  std::mt19937 random(seed);
  std::normal_distribution<float> normal(0.0f, noise);
  for (float& v : image.data) v += normal(random);
}

// Standard errors of the free parameters for pixel noise `noise`, from the
// Fisher information of the model at `p`: sqrt of the diagonal of
// noise^2 (J^T J)^-1, J by central differences over the unmasked region.
inline std::vector<double> twod_standard_errors(const EXPERIMENT_RECORD& e, const IMAGE_RECORD& image,
                                                const TVO_2DFIT_MODEL_BLOCK& block,
                                                const TVO_2DFIT_PARAMETER_ARRAYS& p, double noise) {
  std::vector<int> free;
  for (int k = 0; k < p.count; ++k)
    if (!p.constrained[static_cast<std::size_t>(k)]) free.push_back(k);
  const std::size_t m = free.size();
  std::vector<std::vector<double>> columns(m);
  for (std::size_t a = 0; a < m; ++a) {
    const auto k = static_cast<std::size_t>(free[a]);
    const double h = 1.0e-3 * p.scales[k];
    TVO_2DFIT_PARAMETER_ARRAYS plus = p;
    TVO_2DFIT_PARAMETER_ARRAYS minus = p;
    plus.values[k] += static_cast<float>(h);
    minus.values[k] -= static_cast<float>(h);
    const double step = static_cast<double>(plus.values[k]) - static_cast<double>(minus.values[k]);
    int32_t status = STATUS_GOOD;
    const std::vector<float> up = twod_model(e, image, block, plus, status);
    const std::vector<float> down = twod_model(e, image, block, minus, status);
    columns[a].resize(up.size());
    for (std::size_t i = 0; i < up.size(); ++i)
      columns[a][i] = (image.mask[i] & 1u) ? 0.0 : (static_cast<double>(up[i]) - down[i]) / step;
  }
  // Normal matrix and its inverse by Gauss-Jordan elimination.
  std::vector<std::vector<double>> a(m, std::vector<double>(2 * m, 0.0));
  for (std::size_t r = 0; r < m; ++r) {
    for (std::size_t c = 0; c < m; ++c) {
      double s = 0.0;
      for (std::size_t i = 0; i < columns[r].size(); ++i) s += columns[r][i] * columns[c][i];
      a[r][c] = s;
    }
    a[r][m + r] = 1.0;
  }
  for (std::size_t c = 0; c < m; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < m; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    std::swap(a[c], a[pivot]);
    const double d = a[c][c];
    for (double& v : a[c]) v /= d;
    for (std::size_t r = 0; r < m; ++r) {
      if (r == c) continue;
      const double f = a[r][c];
      for (std::size_t k = 0; k < 2 * m; ++k) a[r][k] -= f * a[c][k];
    }
  }
  std::vector<double> errors(static_cast<std::size_t>(p.count), 0.0);
  for (std::size_t r = 0; r < m; ++r) errors[static_cast<std::size_t>(free[r])] = noise * std::sqrt(a[r][m + r]);
  return errors;
}

}  // namespace talvo::test
