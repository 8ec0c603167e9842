// A synthetic image of a calibrant powder on a tilted detector: every ring
// is the cone of its d-spacing cut by the detector plane, drawn with a
// Gaussian radial profile on a flat background, each pixel averaged over
// 3 x 3 points so that the rings are not biased by the pixel grid.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "calibration/calibrant/cone_geometry.h"
#include "dialogue/experiment_record.h"
#include "synthetic_image.h"

namespace talvo::test {

struct PowderGeometry {
  double x_beam, y_beam;  // pixels
  double pixel;           // metres, square pixels
  double distance;        // metres
  double wavelength;      // metres
  double rotation;        // radians
  double tilt;            // radians
};

// Rings of the d-spacings (metres), each 1.2 pixels wide (sigma), of height
// 100 over a background of 10.
inline IMAGE_RECORD powder_image(int32_t nx, int32_t ny, const PowderGeometry& g, const std::vector<float>& d) {
  std::vector<double> t;
  for (float di : d) t.push_back(std::tan(2.0 * std::asin(g.wavelength / (2.0 * di))));
  const double sigma = 1.2 * g.pixel;
  const double sr = std::sin(g.rotation);
  const double cr = std::cos(g.rotation);
  const double st = std::sin(g.tilt);
  const double ct = std::cos(g.tilt);
  IMAGE_RECORD image = synthetic_image(nx, ny, [&](double x, double y) {
    double sum = 0.0;
    for (int i = -1; i <= 1; ++i) {
      for (int j = -1; j <= 1; ++j) {
        const double dx = (x + i / 3.0 - g.x_beam) * g.pixel;
        const double dy = (y + j / 3.0 - g.y_beam) * g.pixel;
        for (double tk : t) {
          const double off = cone_distance(dx, dy, g.distance, tk, sr, cr, st, ct);
          if (std::fabs(off) < 6.0 * sigma) sum += 100.0 * std::exp(-off * off / (2.0 * sigma * sigma));
        }
      }
    }
    return 10.0 + sum / 9.0;
  });
  for (int32_t i = 1; i <= nx; ++i) image.XAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
  for (int32_t i = 1; i <= ny; ++i) image.YAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
  return image;
}

// Counting noise: each pixel moves by scale times the square root of its
// value times a normal deviate, from a fixed sequence so that every run
// sees the same image.
inline void add_counting_noise(IMAGE_RECORD& image, double scale) {
  uint64_t state = 12345;
  auto uniform = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (static_cast<double>(state >> 11) + 0.5) / 9007199254740992.0;
  };
  for (float& v : image.data) {
    const double normal = std::sqrt(-2.0 * std::log(uniform())) * std::cos(2.0 * M_PI * uniform());
    v = static_cast<float>(v + scale * std::sqrt(v) * normal);
  }
}

// The point of the ring of d-spacing d at detector azimuth alpha, in pixels.
inline void ring_point(const PowderGeometry& g, double d, double alpha, double& x, double& y) {
  const double t = std::tan(2.0 * std::asin(g.wavelength / (2.0 * d)));
  const double cu = std::cos(alpha - g.rotation);
  const double su = std::sin(alpha - g.rotation);
  const double st = std::sin(g.tilt);
  const double ct = std::cos(g.tilt);
  const double a = su * su + (ct * ct - t * t * st * st) * cu * cu;
  const double b = 2.0 * g.distance * t * t * st * cu;
  const double c = g.distance * g.distance * t * t;
  const double s = (b + std::sqrt(b * b + 4.0 * a * c)) / (2.0 * a);
  x = g.x_beam + s * std::cos(alpha) / g.pixel;
  y = g.y_beam + s * std::sin(alpha) / g.pixel;
}

}  // namespace talvo::test
