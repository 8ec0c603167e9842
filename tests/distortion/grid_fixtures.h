// A synthetic calibration-grid image: Gaussian spots on a regular lattice,
// each displaced by a known smooth distortion, on a flat background with a
// little deterministic noise; and the answers that find and measure them.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "dialogue/records.h"
#include "distortion_fixtures.h"

namespace talvo::test {

// The lattice: 11 x 11 spots 16 pixels apart, the first at (20, 20), in a
// 200 x 200 image; the centre spot (100, 100) has no distortion.
struct grid_layout {
  int32_t size = 200;
  int32_t holes = 11;
  float first = 20.0f;
  float spacing = 16.0f;
  float sigma = 1.5f;
  float height = 1000.0f;
  float background = 50.0f;
  float noise = 4.0f;  // peak-to-peak
  float ideal(int32_t k) const { return first + spacing * static_cast<float>(k); }
};

// The distortion (measured minus ideal, pixels) at an ideal position:
// smooth, below a pixel, zero at (100, 100).
inline void known_distortion(float x, float y, float& dx, float& dy) {
  const float u = (x - 100.0f) / 80.0f;
  const float v = (y - 100.0f) / 80.0f;
  dx = 0.6f * std::sin(1.5f * u) * (1.0f + 0.3f * v);
  dy = 0.5f * u * v + 0.4f * std::sin(1.2f * v);
}

// The ideal position whose distorted place is (x, y): ideal minus measured
// is what the distortion spline must give at (x, y).
inline void ideal_of(float x, float y, float& ix, float& iy) {
  ix = x;
  iy = y;
  for (int k = 0; k < 50; ++k) {
    float dx = 0.0f, dy = 0.0f;
    known_distortion(ix, iy, dx, dy);
    ix = x - dx;
    iy = y - dy;
  }
}

inline IMAGE_RECORD grid_image(const grid_layout& g = {}, bool distorted = true) {
  uint32_t seed = 12345u;
  auto noise = [&]() {
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * g.noise;
  };
  IMAGE_RECORD image = blank_image(g.size, g.size);
  for (int32_t y = 1; y <= g.size; ++y)
    for (int32_t x = 1; x <= g.size; ++x) image.data[image.index(x, y)] = g.background + noise();
  for (int32_t j = 0; j < g.holes; ++j)
    for (int32_t i = 0; i < g.holes; ++i) {
      float cx = g.ideal(i), cy = g.ideal(j), dx = 0.0f, dy = 0.0f;
      if (distorted) known_distortion(cx, cy, dx, dy);
      cx += dx;
      cy += dy;
      for (int32_t y = static_cast<int32_t>(cy) - 6; y <= static_cast<int32_t>(cy) + 7; ++y)
        for (int32_t x = static_cast<int32_t>(cx) - 6; x <= static_cast<int32_t>(cx) + 7; ++x) {
          const float ex = (static_cast<float>(x) - 0.5f - cx) / g.sigma;
          const float ey = (static_cast<float>(y) - 0.5f - cy) / g.sigma;
          image.data[image.index(x, y)] += g.height * std::exp(-0.5f * (ex * ex + ey * ey));
        }
    }
  return image;
}

// Typed clicks: the centre spot, the one to its right and the one above.
inline std::string centre_clicks(const grid_layout& g = {}) {
  const std::string c = std::to_string(g.ideal(5));
  const std::string r = std::to_string(g.ideal(6));
  return "1\n" + c + "\n" + c + "\n1\n" + r + "\n" + c + "\n1\n" + c + "\n" + r + "\n";
}

// The search settings (distance, ratio, width, sub-pixels), the progress
// frequency, a 2000 micron grid, no mask shadow correction, and an ideal
// lattice of 125 micron pixels (16 pixels a hole), unrotated, through the
// centre hole (6, 6).
inline const std::string kSearchAnswers = "4\n0.3\n1.5\n20\n200\n2000\nNO\n125\n125\n0\n6\n6\n";

}  // namespace talvo::test
