// MOVE/ROTATE and REBIN mark bad pixels only where the transform's output
// may hold one, and STATISTICS takes every value at once where nothing is
// masked or not finite. On a region with bad pixels and on one without,
// the commands give what the transform followed by the marking of every
// output element gives, and the statistics what leaving the values out
// gives.
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "image_record_fixture.h"
#include "imageops/move_rotate.h"
#include "imageops/rebinning.h"
#include "imageops/region_summary.h"
#include "maths/arrays/bad_pixels.h"
#include "maths/arrays/point_transform.h"
#include "maths/arrays/rebin.h"
#include "maths/arrays/region_frame.h"
#include "maths/arrays/rotate.h"

namespace talvo::test::clean_region_commands_test {
namespace {

// The scripted answers spell this size out as 9 and the rotation cases turn about 4.5, half of it,
// so changing it here alone would make the commands and the expected outputs disagree.
constexpr int32_t kN = 9;

// Each command runs on a small image through its typed dialogue, and the result is held against a
// reference built by calling the transform directly and then marking the whole output region.
class CleanRegionCommands : public ImageOps {
 protected:
  EXPERIMENT_RECORD experiment, memory_experiment;

  void SetUp() override {
    ImageOps::SetUp();
    // The triangle rotation case hands the same 1.0e-4 to MA_2DTRANSFORM itself, so both places
    // must change together.
    experiment.x_pixel_size = experiment.y_pixel_size = 1.0e-4f;
  }

  // Values of both signs; with bad, a NaN, an infinity and the marker.
  static IMAGE_RECORD input(bool bad) {
    IMAGE_RECORD image = make_image(kN, kN);
    for (int32_t y = 1; y <= kN; ++y)
      for (int32_t x = 1; x <= kN; ++x) at(image, x, y) = std::sin(static_cast<float>(x * 7 + y * 3)) * 50.0f;
    if (bad) {
      // The three bad values lie apart, so the check that bad input leaves something to mark does
      // not hang on a single element staying inside the output region.
      at(image, 3, 4) = std::nanf("");
      at(image, 6, 2) = INFINITY;
      at(image, 8, 8) = MA_DIVIDE_BY_ZERO;
    }
    return image;
  }
};

TEST_F(CleanRegionCommands, MoveAndRebinGiveTheTransformWithEveryBadOutputElementMarked) {
  struct Case {
    const char* name;
    bool move;  // else REBIN
    const char* answers;
    // The expected output: the memory's data over the output region.
    void (*transform)(const IMAGE_RECORD&, IMAGE_RECORD&, REGION_RECORD&, int32_t&);
  };
  // The answers and the direct call of a case must describe the same transform. The two rotations
  // differ only in their seventh answer, 0 or 1, which goes with MA_2DTRANSFORM or MA_RROTATE. The
  // pure shifts answer 0 for the angle and give no centre.
  const Case cases[] = {
      {"sub-pixel shift", true, "YES\n0\n1.5\n-0.25\n0\n1\n1\n9\n9\n",
       [](const IMAGE_RECORD& in, IMAGE_RECORD& out, REGION_RECORD& r, int32_t& s) {
         r = REGION_RECORD{1, 1, kN, kN};
         MA_2DTRANSFORM(in.dim, in.roi, in.data.data(), 0.0f, 0.0f, 0.0f, 1.5f, -0.25f, 1.0f, 1.0f, out.dim, r,
                        out.data.data(), s);
       }},
      {"whole-pixel shift", true, "YES\n0\n2\n-1\n0\n1\n1\n9\n9\n",
       [](const IMAGE_RECORD& in, IMAGE_RECORD& out, REGION_RECORD& r, int32_t& s) {
         r = REGION_RECORD{1, 1, kN, kN};
         MA_2DTRANSFORM(in.dim, in.roi, in.data.data(), 0.0f, 0.0f, 0.0f, 2.0f, -1.0f, 1.0f, 1.0f, out.dim, r,
                        out.data.data(), s);
       }},
      {"rotation by triangles", true, "YES\n30\n4.5\n4.5\n0\n0\n0\n1\n1\n9\n9\n",
       [](const IMAGE_RECORD& in, IMAGE_RECORD& out, REGION_RECORD& r, int32_t& s) {
         r = REGION_RECORD{1, 1, kN, kN};
         // Results are compared bit for bit, so the angle is formed in single precision with this
         // very constant; a differently rounded angle could change the last bits of the output.
         MA_2DTRANSFORM(in.dim, in.roi, in.data.data(), 4.5f, 4.5f, 30.0f * (3.1415926f / 180.0f), 0.0f, 0.0f,
                        1.0e-4f, 1.0e-4f, out.dim, r, out.data.data(), s);
       }},
      {"rotation by sub-pixels", true, "YES\n30\n4.5\n4.5\n0\n0\n1\n1\n1\n9\n9\n",
       [](const IMAGE_RECORD& in, IMAGE_RECORD& out, REGION_RECORD& r, int32_t& s) {
         r = REGION_RECORD{1, 1, kN, kN};
         MA_RROTATE(in.dim, in.roi, in.data.data(), 4.5f, 4.5f, 30.0f * (3.1415926f / 180.0f), 0.0f, 0.0f, 1, 1,
                    out.dim, r, out.data.data(), s);
       }},
      {"re-binning by 2", false, "2\n2\n1\n1\n",
       [](const IMAGE_RECORD& in, IMAGE_RECORD& out, REGION_RECORD& r, int32_t& s) {
         // Unlike the other cases this one starts from an empty region, whose ends come back from
         // MA_RREBIN through r. If they stayed 0, nothing would be marked and the bad input would
         // fail its check.
         r = REGION_RECORD{1, 1, 0, 0};
         MA_RREBIN(in.dim, in.roi, in.data.data(), 2, 2, false, out.dim, r, out.data.data(), s);
       }},
      {"re-binning by 1.5", false, "1.5\n1.5\n0\n0\n1\n1\n9\n9\n",
       [](const IMAGE_RECORD& in, IMAGE_RECORD& out, REGION_RECORD& r, int32_t& s) {
         r = REGION_RECORD{1, 1, kN, kN};
         // The dialogue takes the bin size and MA_RSCALE the inverse scale. Nine input pixels
         // cover 9 / 1.5 = 6 output pixels, so columns and rows 7 to 9 lie beyond the scaled data
         // and are compared as well.
         MA_RSCALE(in.dim, in.roi, in.data.data(), 1.0f / 1.5f, 1.0f / 1.5f, 0.0f, 0.0f, out.dim, r,
                   out.data.data(), s);
       }},
  };
  for (const Case& c : cases) {
    for (bool bad : {false, true}) {
      const IMAGE_RECORD current = input(bad);
      IMAGE_RECORD memory = make_image(kN, kN);
      const std::string out = run(c.answers, [&](int32_t& s) {
        if (c.move) {
          TVO_MOVE(current, experiment, memory, memory_experiment, s);
        } else {
          int32_t not_done = 0;
          TVO_REBIN(false, current, experiment, memory, memory_experiment, not_done, s);
        }
      });
      ASSERT_EQ(status, STATUS_GOOD) << c.name << out;

      IMAGE_RECORD expected = make_image(kN, kN);
      REGION_RECORD region;
      // A status of its own keeps a failure of the reference transform apart from one of the
      // command.
      int32_t s = STATUS_GOOD;
      c.transform(current, expected, region, s);
      ASSERT_EQ(s, STATUS_GOOD) << c.name;
      const int64_t marked = mark_bad_pixels(expected, region);
      // This guards the case itself: bad input that left no bad output would test no marking, and
      // clean input must give nothing to mark.
      EXPECT_EQ(marked > 0, bad) << c.name;
      EXPECT_EQ(memory.mask_defined, expected.mask_defined) << c.name << " " << bad;
      for (int32_t y = region.y_start; y <= region.y_end; ++y)
        for (int32_t x = region.x_start; x <= region.x_end; ++x) {
          // Comparing bits lets a NaN match an identical NaN, which == would refuse, and tells
          // -0.0 from 0.0.
          EXPECT_EQ(std::bit_cast<uint32_t>(at(memory, x, y)), std::bit_cast<uint32_t>(at(expected, x, y)))
              << c.name << " " << bad << " at " << x << "," << y;
          // Mask elements are compared only where the reference defines a mask, and only in their
          // lowest bit.
          if (expected.mask_defined)
            EXPECT_EQ(memory.mask[memory.index(x, y)] & 1u, expected.mask[expected.index(x, y)] & 1u)
                << c.name << " " << bad << " at " << x << "," << y;
        }
    }
  }
}

TEST_F(CleanRegionCommands, StatisticsOfAllValuesEqualThoseOfTheSameValuesBesideLeftOutOnes) {
  // The same values, then once more with a last row that is left out: not
  // finite, or masked. Every figure but the counts is the same.
  const IMAGE_RECORD clean = input(false);
  IMAGE_RECORD with_nan = make_image(kN, kN + 1);
  IMAGE_RECORD with_mask = make_image(kN, kN + 1);
  for (int32_t y = 1; y <= kN + 1; ++y)
    for (int32_t x = 1; x <= kN; ++x) {
      // The extra row holds 1.0e6 where the other values stay within 50 of zero, so a masked value
      // that slipped in would shift the maximum and the sum plainly.
      const float v = y <= kN ? clean.data[clean.index(x, y)] : 1.0e6f;
      at(with_nan, x, y) = y <= kN ? v : std::nanf("");
      at(with_mask, x, y) = v;
      if (y > kN) mask(with_mask, x, y);
    }
  // Cuts each named figure from its name to the end of its line, so the comparison is of printed
  // text and holds to the printed precision.
  auto figures = [&](const IMAGE_RECORD& image) {
    const std::string text = run("", [&](int32_t& s) { TVO_STATISTICS(image, s); });
    EXPECT_EQ(status, STATUS_GOOD) << text;
    std::string lines;
    for (const char* name : {"Minimum data value", "Maximum data value", "Average (mean) data value",
                             "Sum of data values", "Root mean square (RMS) value", "Standard deviation value",
                             "Skewness parameter"}) {
      const std::size_t at = text.find(name);
      // Without this check a name missing from all three outputs would go unnoticed, since the
      // shortened texts would still be equal.
      EXPECT_NE(at, std::string::npos) << name << text;
      if (at != std::string::npos) lines += text.substr(at, text.find('\n', at) - at) + "\n";
    }
    return lines;
  };
  const std::string all = figures(clean);
  EXPECT_EQ(figures(with_nan), all);
  EXPECT_EQ(figures(with_mask), all);
}

}  // namespace
}  // namespace talvo::test::clean_region_commands_test
