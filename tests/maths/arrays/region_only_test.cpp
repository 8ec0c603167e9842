// Every routine that writes into an output array writes only inside the
// output region, whatever its geometric arguments: random regions, angles,
// centres and shifts, including values far outside the arrays and values
// that are not finite.
#include <cmath>
#include <limits>
#include <random>

#include "array_fixture.h"
#include "maths/arrays/point_transform.h"
#include "maths/arrays/region_frame.h"
#include "maths/arrays/rebin.h"
#include "maths/arrays/reflect.h"
#include "maths/arrays/rotate.h"
#include "maths/arrays/rotate90.h"
#include "maths/arrays/translate.h"

namespace talvo::test::region_only_test {
namespace {

using RegionOnly = ArraysTest;

// A negative whole number that a float holds exactly, so the checks can compare for equality, and
// a stray zero or a share of the positive input values cannot pass for it.
constexpr float kSentinel = -12345.0f;

// Regions count from 1 and include both ends. The two draws on each axis are put in order, so a
// region holds at least one element: draws 7 and 3 give 3..7, two equal draws give a single column
// or row.
REGION_RECORD random_region(std::mt19937& gen, int32_t nx, int32_t ny) {
  std::uniform_int_distribution<int32_t> ux(1, nx), uy(1, ny);
  int32_t x0 = ux(gen), x1 = ux(gen), y0 = uy(gen), y1 = uy(gen);
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  return REGION_RECORD{x0, y0, x1, y1};
}

float random_real(std::mt19937& gen, float spread) {
  static const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 3.0e38f, -3.0e38f, 2.5e9f};
  // Of the 20 picks, 0 to 5 give one of the odd values, 6 to 8 a multiple of one half (3.3 becomes
  // 6.6, then 7, then 3.5) and the other 11 a plain real. A plain draw would hardly ever hit an
  // exact half, on which whole-pixel placement depends.
  std::uniform_int_distribution<int> pick(0, 19);
  const int k = pick(gen);
  if (k < 6) return odd[k];
  if (k < 9) return std::round(std::uniform_real_distribution<float>(-spread, spread)(gen) * 2.0f) / 2.0f;
  return std::uniform_real_distribution<float>(-spread, spread)(gen);
}

TEST_F(RegionOnly, TransformsWriteOnlyTheOutputRegion) {
  std::mt19937 gen(2024);
  Image in(9, 7);
  in.numbered();
  Mask min(9, 7);
  for (std::size_t k = 0; k < min.v.size(); k += 3) min.v[k] = 0xFF;
  for (int trial = 0; trial < 3000; ++trial) {
    const REGION_RECORD region = random_region(gen, 9, 7);
    const REGION_RECORD out_region = random_region(gen, 11, 10);
    const float xc = random_real(gen, 12), yc = random_real(gen, 12), angle = random_real(gen, 8);
    const float sx = random_real(gen, 12), sy = random_real(gen, 12);
    // 3 and 8 share no factor, so the random pixel sizes come round to every case of the switch.
    const float px = trial % 3 == 0 ? random_real(gen, 2) : 1.0f;
    Image out(11, 10, kSentinel);
    Mask mout(11, 10, 0x55);
    // The status a trial ends with is not checked, since odd arguments may be refused, but it must
    // not carry over into the next trial's call.
    IO_STATUS_RESET(status);
    ConsoleCapture cap;
    switch (trial % 8) {
      case 0:
        MA_2DTRANSLATE(in.dim, region, in.data(), sx, sy, 1, 1, out.dim, out_region, out.data(), status);
        break;
      case 1:
        MA_2DROTATE90(in.dim, region, in.data(), xc, yc, angle, sx, sy, px, 1, out.dim, out_region, out.data(),
                      status);
        break;
      case 2:
        MA_2DROTATE(in.dim, region, in.data(), xc, yc, angle, sx, sy, px, 1, out.dim, out_region, out.data(), status);
        break;
      case 3:
        MA_2DTRANSFORM(in.dim, region, in.data(), xc, yc, angle, sx, sy, px, 1, out.dim, out_region, out.data(),
                       status);
        break;
      case 4:
        MA_RROTATE(in.dim, region, in.data(), xc, yc, angle, sx, sy, 1 + trial % 3, 2, out.dim, out_region,
                   out.data(), status);
        break;
      case 5:
        MA_RREFLECT(in.dim, region, in.data(), xc, yc, sx, sy, trial % 3, trial % 3, out.dim, out_region, out.data(),
                    status);
        break;
      case 6: {
        // The call gets a copy that it may change, and the check goes by the copy as the call
        // leaves it.
        REGION_RECORD o = out_region;
        MA_RSCALE(in.dim, region, in.data(), std::fabs(angle) + 0.1f, 1.3f, xc, yc, out.dim, o, out.data(), status);
        for (int y = 1; y <= 10; ++y)
          for (int x = 1; x <= 11; ++x)
            if (!inside_region(o, x, y)) {
              ASSERT_EQ(out.at(x, y), kSentinel) << trial;
            }
        // Leaves the switch for the next trial, past the shared check below, which goes by
        // out_region.
        continue;
      }
      // Both mask routines write into the same mout, so one check covers the two.
      default:
        MA_L1TRANSFORM(min.dim, region, min.data(), xc, yc, angle, sx, sy, px, 1, mout.dim, out_region, mout.data(),
                       status);
        MA_L1REFLECT(min.dim, region, min.data(), xc, yc, sx, sy, mout.dim, out_region, mout.data(), status);
        for (int y = 1; y <= 10; ++y)
          for (int x = 1; x <= 11; ++x)
            if (!inside_region(out_region, x, y)) {
              ASSERT_EQ(mout.at(x, y), 0x55) << trial;
            }
        continue;
    }
    for (int y = 1; y <= 10; ++y)
      for (int x = 1; x <= 11; ++x)
        if (!inside_region(out_region, x, y)) {
          ASSERT_EQ(out.at(x, y), kSentinel) << "trial " << trial;
        }
  }
}

}  // namespace
}  // namespace talvo::test::region_only_test
