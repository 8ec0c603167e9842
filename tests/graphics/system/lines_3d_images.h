// Images for the tests of the 3-D line plot's texts, the plot printed to a
// PostScript file through the recording window driver, and the numbers
// among the texts written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "dialogue/records.h"
#include "graphics/support/recording_driver.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/three_d/hidden_lines_3d.h"
#include "support/capture.h"

namespace talvo::test {

// An image of nx by ny elements, its values from base to base + span: a
// ridge across it over a sloping background, or a plane highest at its
// left side; with its title and labels.
inline IMAGE_RECORD lines_3d_image(int32_t nx, int32_t ny, float base, float span, bool plane = false) {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = image.size = {nx, ny};
  image.roi = {1, 1, nx, ny};
  image.data.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  for (int32_t j = 0; j < ny; ++j)
    for (int32_t i = 0; i < nx; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(nx > 1 ? nx - 1 : 1);
      const float v = static_cast<float>(j) / static_cast<float>(ny > 1 ? ny - 1 : 1);
      const float d = (u - 0.3f - 0.4f * v) * 8.0f;
      image.data[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i)] =
          plane ? base + span * (1.0f - u) : base + span * (0.3f * u + 0.7f / (1.0f + d * d));
    }
  for (int32_t i = 0; i < nx; ++i) image.XAXIS.push_back(static_cast<float>(i) + 0.5f);
  for (int32_t j = 0; j < ny; ++j) image.YAXIS.push_back(static_cast<float>(j) + 0.5f);
  image.title = "Detector image";
  image.x_axis_label = "Columns";
  image.y_axis_label = "Rows";
  image.z_axis_label = "Intensity";
  return image;
}

// An image of the ridge's shape whose values run from lowest to highest,
// worked out in double precision (a range wider than the largest value),
// the first and last elements at those limits exactly.
inline IMAGE_RECORD lines_3d_image_between(int32_t nx, int32_t ny, double lowest, double highest) {
  IMAGE_RECORD image = lines_3d_image(nx, ny, 0.0f, 1.0f);
  for (float& v : image.data) v = static_cast<float>(lowest + (highest - lowest) * v);
  image.data.front() = static_cast<float>(lowest);
  image.data.back() = static_cast<float>(highest);
  return image;
}

// The plot with hidden lines printed to the file of that name (made
// afresh), through the recording window driver's prompt for it.
inline void print_lines_3d(const IMAGE_RECORD& image, const std::string& name, int32_t& status) {
  std::remove(name.c_str());
  fake_x11().events = {enter_line(name)};
  bool open = false;
  GS_ON_PRINT(true, open, status);
  if (!open) return;
  {
    ConsoleCapture out;
    GS_3DLINES(true, image, status);
  }
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
}

// Whether the text is a number, and its value.
inline bool lines_3d_number(const std::string& text, double& value) {
  std::istringstream in(text);
  in >> value;
  return !in.fail() && in.eof();
}

}  // namespace talvo::test
