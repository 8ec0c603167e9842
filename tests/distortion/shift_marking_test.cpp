// What each method of the spatial distortion correction marks when the
// spline moves every pixel by whole or by half pixels, either way: an
// over-loaded pixel's whole value, a masked pixel's flag and a bad pixel's
// marker go to exactly the elements that the moved pixel overlaps, found by
// clipping the moved pixel's square against each element exactly; and an
// ordinary pixel's value is shared by those areas. The spline puts the
// moved corners only a rounding error from the grid lines, which must leave
// no element beside the moved pixel marked for a sliver of it: in row and
// column 1, where the pixels' edges start from the output's edge, and
// elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "correction_methods.h"
#include "distortion_fixtures.h"
#include "maths/arrays/region_frame.h"
#include "support/polygon_overlap.h"
#include "support/scripted_input.h"

namespace talvo::test::shift_marking_test {
namespace {

constexpr float kOverloaded = 60000.0f;
constexpr float kOrdinary = 1000.0f;

struct Shift {
  float dx, dy;
};

// Whole-pixel and half-pixel shifts of either sign along each axis.
const Shift kShifts[] = {{1.0f, 1.0f},  {-2.0f, 2.0f}, {2.0f, -2.0f}, {-1.0f, -1.0f}, {1.0f, 0.0f},   {0.0f, -1.0f},
                         {0.5f, 0.5f},  {-0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {1.5f, -0.5f},  {-1.5f, 1.0f}};

// The image sizes: the spline's rounding differs with the size, and so do
// the pixels it puts short of a grid line.
struct Size {
  int32_t nx, ny;
};
const Size kSizes[] = {{12, 9}, {16, 13}};

// The pixels set in each image: the corners, the middle of row 1, column
// 1, the last row and the last column, and the middle; at least four
// apart, so that no element that one of them reaches, or could mark beside
// what it reaches, is reached by another.
std::vector<std::pair<int32_t, int32_t>> pixels_of(const Size& size) {
  std::vector<std::pair<int32_t, int32_t>> pixels;
  for (const int32_t y : {1, (size.ny + 1) / 2, size.ny})
    for (const int32_t x : {1, (size.nx + 1) / 2, size.nx}) pixels.emplace_back(x, y);
  return pixels;
}

// What the pixels are: over-loaded, masked, or bad (the bad-value marker,
// which the re-binning carries as a NaN).
enum class Kind { overloaded, masked, bad };

const char* kind_name(Kind k) {
  switch (k) {
    case Kind::overloaded:
      return "over-loaded";
    case Kind::masked:
      return "masked";
    case Kind::bad:
      return "bad";
  }
  return "";
}

// The exact area that pixel (px, py), moved by the shift, shares with
// output element (x, y).
double overlap(int32_t px, int32_t py, const Shift& s, int32_t x, int32_t y) {
  const double x0 = px - 1 + static_cast<double>(s.dx);
  const double y0 = py - 1 + static_cast<double>(s.dy);
  // Elements two or more away share nothing with it.
  if (std::fabs(x - 1.0 - x0) >= 2.0 || std::fabs(y - 1.0 - y0) >= 2.0) return 0.0;
  const std::vector<Vertex> square = {{x0, y0}, {x0 + 1.0, y0}, {x0 + 1.0, y0 + 1.0}, {x0, y0 + 1.0}};
  return overlap_area(square, x - 1.0, y - 1.0, x, y);
}

class ShiftMarking : public ScriptedInput {};

TEST_F(ShiftMarking, APixelMarksExactlyTheElementsThatItsMovedSquareOverlaps) {
  for (const correction_method& method : kCorrectionMethods)
    for (const Size& size : kSizes)
      for (const Shift& s : kShifts)
        for (const Kind kind : {Kind::overloaded, Kind::masked, Kind::bad}) {
          SCOPED_TRACE(std::string(method.name) + ", " + std::to_string(size.nx) + " x " + std::to_string(size.ny) +
                       ", shift " + std::to_string(s.dx) + ", " + std::to_string(s.dy) + ", " + kind_name(kind));
          const std::vector<std::pair<int32_t, int32_t>> pixels = pixels_of(size);
          const float value =
              kind == Kind::bad ? MA_DIVIDE_BY_ZERO : kind == Kind::overloaded ? kOverloaded : kOrdinary;
          IMAGE_RECORD input = blank_image(size.nx, size.ny);
          for (const auto& [px, py] : pixels) input.data[input.index(px, py)] = value;
          input.overload_value = 50000.0f;
          if (kind == Kind::masked) {
            input.mask_defined = true;
            input.mask.assign(input.data.size(), 0);
            for (const auto& [px, py] : pixels) input.mask[input.index(px, py)] = 1;
          }
          IMAGE_RECORD output = blank_image(size.nx, size.ny);
          int32_t status = STATUS_GOOD;
          correct_by(method, shift_spline({0.0f, 0.0f, float(size.nx), float(size.ny)}, s.dx, s.dy), input, output,
                     status);
          ASSERT_EQ(status, STATUS_GOOD);
          // The look-up table holds the shares in 255ths, each rounded.
          const float tolerance = method.block_rows == 0 ? 2.0f * kOrdinary / 255.0f : 0.05f;
          bool lands = false;
          for (int32_t y = 1; y <= size.ny; ++y)
            for (int32_t x = 1; x <= size.nx; ++x) {
              double area = 0.0;
              for (const auto& [px, py] : pixels) area += overlap(px, py, s, x, y);
              const bool reached = area > 0.0;
              lands = lands || reached;
              const float got = output.data[output.index(x, y)];
              if (kind == Kind::bad) {
                EXPECT_EQ(got, reached ? MA_DIVIDE_BY_ZERO : 0.0f) << x << "," << y;
              } else if (kind == Kind::overloaded) {
                EXPECT_FLOAT_EQ(got, reached ? kOverloaded : 0.0f) << x << "," << y;
              } else {
                EXPECT_NEAR(got, kOrdinary * static_cast<float>(area), tolerance) << x << "," << y;
              }
              // A bad pixel's elements are bad and masked.
              if (kind != Kind::overloaded && output.mask_defined) {
                EXPECT_EQ((output.mask[output.index(x, y)] & 1u) != 0, reached) << x << "," << y;
              }
            }
          // The output's mask is in use for a masked input, and for a bad
          // pixel that lands on the output.
          EXPECT_EQ(output.mask_defined, kind == Kind::masked || (kind == Kind::bad && lands));
        }
}

}  // namespace
}  // namespace talvo::test::shift_marking_test
