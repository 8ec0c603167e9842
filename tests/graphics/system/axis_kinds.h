// Every kind of drawing with axes, for the tests that check where their
// numbers and titles go: graphs of numbers close together with linear and
// logarithmic axes, images with linear and logarithmic colour scale bars, a
// 3-D surface with numbered axes and a 3-D line plot. Each draws with the
// graph page position in force.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/images/image_display.h"
#include "graphics/system/three_d/hidden_lines_3d.h"
#include "graphics/system/three_d/surface_3d.h"
#include "graphics/system/three_d/view_3d.h"
#include "support/capture.h"

namespace talvo::test {

inline std::vector<float> kind_steps(float first, float step, int n = 9) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(first + static_cast<float>(i) * step);
  return v;
}

// An image of nx by ny pixels of values up to top, with its title and
// labels.
inline IMAGE_RECORD labelled_image(int32_t nx, int32_t ny, float top) {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = {nx, ny};
  image.size = {nx, ny};
  image.roi = {1, 1, nx, ny};
  image.data.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  for (int32_t y = 0; y < ny; ++y)
    for (int32_t x = 0; x < nx; ++x)
      image.data[static_cast<std::size_t>(y * nx + x)] =
          top * static_cast<float>((x * 7 + y * 3) % 23 + 1) / 23.0f;
  for (int32_t x = 0; x < nx; ++x) image.XAXIS.push_back(static_cast<float>(x) + 0.5f);
  for (int32_t y = 0; y < ny; ++y) image.YAXIS.push_back(static_cast<float>(y) + 0.5f);
  image.title = "Detector image";
  image.x_axis_label = "X pixels";
  image.y_axis_label = "Y pixels";
  image.z_axis_label = "Intensity (counts)";
  return image;
}

struct AxisKind {
  const char* what;
  const char* file;
  std::function<void(int32_t&)> draw;
};

inline const std::vector<AxisKind>& axis_kinds() {
  static const std::vector<AxisKind> table = {
      {"graph of ten-character y numbers", "graph_negative",
       [](int32_t& status) {
         const std::vector<float> x = kind_steps(1.0f, 1.0f);
         const std::vector<float> y = kind_steps(-0.3249971f, 0.00000045f);
         GS_XYSGRAPH(9, 1, 9, x.data(), y.data(), "A scan", "Position", "Intensity", status);
       }},
      {"graph of seven-digit x numbers", "graph_seven",
       [](int32_t& status) {
         const std::vector<float> x = kind_steps(1.234561f, 0.000001f);
         const std::vector<float> y = kind_steps(1.0f, 1.0f);
         GS_XYSGRAPH(9, 1, 9, x.data(), y.data(), "A scan", "Position", "Intensity", status);
       }},
      {"graph with powers of ten", "graph_factors",
       [](int32_t& status) {
         const std::vector<float> x = kind_steps(2.0e-6f, 0.1e-6f);
         const std::vector<float> y = kind_steps(-9999.9f, 0.1f);
         GS_XYSGRAPH(9, 1, 9, x.data(), y.data(), "A scan", "Position", "Intensity", status);
       }},
      {"graph with logarithmic axes", "graph_log",
       [](int32_t& status) {
         // Decades of 1E-3 to 1E+5 along x, of 1E-30 to 2E-30 up y.
         const std::vector<float> x = kind_steps(-3.0f, 1.0f);
         const std::vector<float> y = kind_steps(-30.0f, 0.0376287f);
         GS_SET_AXESLOGLIN(false, false, status);
         GS_XYSGRAPH(9, 1, 9, x.data(), y.data(), "A scan", "Position", "Intensity", status);
         GS_SET_AXESLOGLIN(true, true, status);
       }},
      {"image with its colour scale bar", "image",
       [](int32_t& status) { GS_2DMIMAGE(labelled_image(120, 100, 60000.0f), status); }},
      {"image with a logarithmic colour scale bar", "image_log",
       [](int32_t& status) {
         PG_SET_LOGZSCALING(true, status);
         GS_2DMIMAGE(labelled_image(100, 120, 0.0047f), status);
         PG_SET_LOGZSCALING(false, status);
       }},
      {"3-D surface with numbered axes", "surface",
       [](int32_t& status) {
         GS_SET_3DAXES(true, true, true, status);
         // Seen from the front left and above, the box of 30 by 24 pixels
         // and height 25 filling the graph page.
         GS_SET_3DVIEW({-15.0f, -12.0f, -12.5f, 0.7f, 0.45f, 30.0f * 27.5f, -27.5f, -27.5f, 27.5f, 27.5f,
                        25.0f / 60000.0f},
                       status);
         GS_3DSURFACE(labelled_image(30, 24, 60000.0f), status);
       }},
      {"3-D line plot", "lines",
       [](int32_t& status) {
         ConsoleCapture warnings;
         GS_3DLINES(true, labelled_image(40, 12, 123456.0f), status);
       }},
  };
  return table;
}

// The kinds whose picture names start so.
inline std::vector<AxisKind> axis_kinds_of(const std::string& file) {
  std::vector<AxisKind> out;
  for (const AxisKind& k : axis_kinds())
    if (std::string(k.file).rfind(file, 0) == 0) out.push_back(k);
  return out;
}

}  // namespace talvo::test
