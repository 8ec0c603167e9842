// The maths sub-menu and the interactive scaled subtraction driven by typed
// menu choices, the flip of the geometric sub-menu, and the transformation
// form left at its values and turning a masked block.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "geometry_fixture.h"
#include "imageops/background_sort_shift.h"
#include "imageops/transform_form.h"
#include "imageops/workbench/filter_geometric_menus.h"
#include "imageops/kit/maths_menu.h"
#include "imageops/kit/scaled_subtraction.h"

namespace talvo::test::sub_menus_test {
namespace {

class SubMenus : public GeometryRun {
 protected:
  // Current 3 x 3 of 2.0 with variances 1.0, element (2, 2) masked; memory
  // of 3.0 with variances 0.5.
  IMAGE_RECORD current = masked_current();
  IMAGE_RECORD memory = filled_with_variances(3, 3, 3.0f, 0.5f);

  static IMAGE_RECORD filled_with_variances(int32_t n, int32_t m, float v, float var) {
    IMAGE_RECORD r = filled(n, m, v, true);
    r.variances.assign(r.data.size(), var);
    return r;
  }
  static IMAGE_RECORD masked_current() {
    IMAGE_RECORD r = filled_with_variances(3, 3, 2.0f, 1.0f);
    mask(r, 2, 2);
    return r;
  }
  std::string maths(const std::string& choices) {
    return run(choices + "EXIT\n", [&] { TVO_GUI_MATHS(current_experiment, memory, current, status); });
  }
};

TEST_F(SubMenus, MathsLeavesMaskedElementsAlone) {
  struct Case {
    const char* choices;
    float value, variance;
  };
  const Case cases[] = {
      {"SCALAR /\n4\n", 0.5f, 0.0625f},   {"SCALAR *\n3\n", 6.0f, 9.0f},
      {"SCALAR +\n1\n", 3.0f, 1.0f},      {"ADD\n", 5.0f, 1.5f},
      {"SUBTRACT\n", -1.0f, 1.5f},        {"MULTIPLY\n", 6.0f, 0.5f * 4.0f + 1.0f * 9.0f},
      {"SCALAR /\n0\n", 2.0f, 1.0f},      {"SCALAR /\n1\n", 2.0f, 1.0f},
      {"SCALAR *\n\\\\\n", 2.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choices);
    current = masked_current();
    status = STATUS_GOOD;
    const std::string out = maths(c.choices);
    EXPECT_EQ(status, STATUS_GOOD) << out;
    EXPECT_FLOAT_EQ(at(current, 1, 1), c.value);
    EXPECT_FLOAT_EQ(current.variances[current.index(3, 3)], c.variance);
    EXPECT_EQ(at(current, 2, 2), 2.0f);
    EXPECT_EQ(current.variances[current.index(2, 2)], 1.0f);
  }
  // The next "SCALAR +" offers the last constant.
  const std::string out = maths("SCALAR +\n\n");
  EXPECT_NE(out.find("ADDITION CONSTANT [1.0"), std::string::npos) << out;
}

TEST_F(SubMenus, MathsWarnsWhenTheMemoryDoesNotServe) {
  const std::string warned = maths("SCALAR /\n0\n");
  EXPECT_NE(warned.find("NOT POSSIBLE TO DIVIDE BY ZERO"), std::string::npos) << warned;
  memory.defined = false;
  std::string out = maths("ADD\n");
  EXPECT_NE(out.find("MEMORY NOT DEFINED"), std::string::npos) << out;
  // Defined, but its defined size ends before the region does, although the
  // region starts inside it.
  memory.defined = true;
  memory.size = DIM_RECORD{2, 3};
  current.roi = REGION_RECORD{2, 1, 3, 3};
  out = maths("ADD\n");
  EXPECT_NE(out.find("MEMORY DEFINED, BUT NOT IN WHOLE OF ROI"), std::string::npos) << out;
  EXPECT_EQ(at(current, 3, 1), 2.0f);
}

TEST_F(SubMenus, MathsDivisionByZeroMemoryStaysInTheMenu) {
  memory.data.assign(memory.data.size(), 0.0f);
  // The zero divisor is a warning: the menu goes on to its next choice.
  const std::string out = maths("DIVIDE\nSCALAR +\n1\n");
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_NE(out.find("NOT POSSIBLE TO DIVIDE BY ZERO"), std::string::npos) << out;
  EXPECT_NE(out.find("ADDITION CONSTANT"), std::string::npos) << out;
}

TEST_F(SubMenus, ScaledSubtraction) {
  // Factor 2: current 2 - 2 x 3; "INCREASE 10%" then "DECREASE 9%" keeps it.
  std::string out = maths("SCALED SUB\n2\nINCREASE 10%\nDECREASE 9%\nO.K.\n");
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_NEAR(at(current, 1, 1), -4.0f, 1e-5f);
  EXPECT_EQ(at(current, 2, 2), 2.0f);  // masked
  float stored = 0.0f;
  int rc = 0;
  int32_t s = STATUS_GOOD;
  IO_INQ_RKEYVALUE("MATHS_SUB_SCALE_FACTOR", stored, rc, s);
  EXPECT_NEAR(stored, 2.0f, 1e-6f);
  // "CANCEL" changes nothing; the factor last accepted is offered again.
  current = masked_current();
  out = maths("SCALED SUB\n\nINCREASE 50%\nCANCEL\n");
  EXPECT_EQ(at(current, 1, 1), 2.0f);
  EXPECT_NE(out.find(" [2.000000]:"), std::string::npos) << out;
  EXPECT_EQ(scaled_subtraction_title(1.0f), "SCALING =   1.000000    ");
}

TEST_F(SubMenus, ScaledDifferenceOfAZoomedRegion) {
  // The work image starts at the region's first element, with its axis
  // values and mask.
  IMAGE_RECORD big = filled(5, 5, 10.0f);
  mask(big, 3, 3);
  big.roi = REGION_RECORD{2, 2, 4, 4};
  IMAGE_RECORD mem = filled(5, 5, 1.0f);
  IMAGE_RECORD work;
  int32_t s = STATUS_GOOD;
  scaled_difference(big, mem, 4.0f, work, s);
  ASSERT_EQ(s, STATUS_GOOD);
  EXPECT_EQ(work.dim.x, 3);
  EXPECT_EQ(work.XAXIS[0], big.XAXIS[1]);
  EXPECT_EQ(at(work, 1, 1), 6.0f);
  EXPECT_EQ(work.mask[work.index(2, 2)], 1);
}

TEST_F(SubMenus, CyclicShiftEscapeAndRollingBallKeys) {
  IMAGE_RECORD source = filled(4, 4, 1.0f);
  IMAGE_RECORD target = filled(4, 4, -1.0f);
  bool no_result = false;
  run("\\\\\n", [&] { TVO_CYCLICSHIFT(source, current_experiment, target, memory_experiment, no_result, status); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(no_result);
  EXPECT_EQ(at(target, 1, 1), -1.0f);
  // The ball's sizes are kept in the database only once the filter ran.
  status = STATUS_GOOD;
  run("2\n2\n\\\\\n", [&] { TVO_ROLLINGBALL(true, source, current_experiment, target, memory_experiment, status); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  int32_t kept = 0;
  int rc = 0;
  int32_t s = STATUS_GOOD;
  IO_INQ_IKEYVALUE("ROLLBALL_X_SIZE", kept, rc, s);
  EXPECT_NE(kept, 2);
  status = STATUS_GOOD;
  run("2\n2\n3\n3\n", [&] { TVO_ROLLINGBALL(true, source, current_experiment, target, memory_experiment, status); });
  EXPECT_EQ(status, STATUS_GOOD);
  IO_INQ_IKEYVALUE("ROLLBALL_X_SIZE", kept, rc, s);
  EXPECT_EQ(kept, 2);
}

TEST_F(SubMenus, FlipBothWaysTurnsTheRegionHalfRound) {
  IMAGE_RECORD r = image(4, 3, true, [](int32_t x, int32_t y) { return static_cast<float>(10 * y + x); });
  for (std::size_t i = 0; i < r.data.size(); ++i) r.variances[i] = r.data[i] * 2.0f;
  mask(r, 1, 1);
  r.roi = REGION_RECORD{1, 1, 3, 3};
  int32_t s = STATUS_GOOD;
  flip_region(true, true, r, s);
  EXPECT_EQ(s, STATUS_GOOD);
  EXPECT_EQ(at(r, 1, 1), 33.0f);
  EXPECT_EQ(at(r, 3, 3), 11.0f);
  EXPECT_EQ(r.variances[r.index(3, 3)], 22.0f);
  EXPECT_EQ(r.mask[r.index(3, 3)], 1);
  EXPECT_EQ(r.mask[r.index(1, 1)], 0);
  EXPECT_EQ(at(r, 4, 1), 14.0f);  // outside the region
}

TEST_F(SubMenus, TransformFormLeftAsItIsCopiesTheRegion) {
  IMAGE_RECORD source = image(4, 4, false, [](int32_t x, int32_t y) { return static_cast<float>(x + 10 * y); });
  IMAGE_RECORD target = filled(4, 4, -1.0f);
  bool no_result = true;
  std::string out = run("O.K.\n", [&] {
    TVO_TRANSFORM(true, source, current_experiment, target, memory_experiment, no_result, status);
  });
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_FALSE(no_result);
  EXPECT_NEAR(at(target, 2, 3), 32.0f, 1e-4f);
  EXPECT_EQ(memory_experiment, current_experiment);
  EXPECT_NE(out.find("INFO: CPU time (seconds) for transformation ="), std::string::npos) << out;
  // A quarter turn about the region's centre: the kept values are offered
  // again at the next use, the output region afresh.
  current_experiment.y_pixel_size = current_experiment.x_pixel_size;
  status = STATUS_GOOD;
  out = run("ANGLE\n90\nO.K.\n", [&] {
    TVO_TRANSFORM(true, source, current_experiment, target, memory_experiment, no_result, status);
  });
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_NEAR(at(target, 1, 1), at(source, 1, 4), 1e-4f) << out;
  EXPECT_NEAR(imageops_state().transform_angle, 3.1415925f / 2.0f, 1e-6f);
  EXPECT_EQ(imageops_state().transform_x_centre, 2.0f);
  // "CANCEL": the user escape and no result.
  no_result = true;
  status = STATUS_GOOD;
  out = run("CANCEL\n", [&] {
    TVO_TRANSFORM(true, source, current_experiment, target, memory_experiment, no_result, status);
  });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_TRUE(no_result);
}

// Centre of a record's intensity, or of its masked elements, in pixel
// coordinates (element i centred on i - 0.5).
struct Centre {
  double x = 0.0, y = 0.0, weight = 0.0;
};
Centre centre_of(const IMAGE_RECORD& r, const std::function<double(std::size_t)>& weight) {
  Centre c;
  for (int32_t y = 1; y <= r.dim.y; ++y)
    for (int32_t x = 1; x <= r.dim.x; ++x) {
      const double w = weight(r.index(x, y));
      c.weight += w;
      c.x += w * (x - 0.5);
      c.y += w * (y - 0.5);
    }
  c.x /= c.weight;
  c.y /= c.weight;
  return c;
}

// The data, variances and mask of a block turn together about the centre
// given in the form, and the data land where the turn puts them.
TEST_F(SubMenus, TransformTurnsDataVariancesAndMaskTogether) {
  current_experiment.y_pixel_size = current_experiment.x_pixel_size;
  // An 8 x 8 block of columns 18 to 25 and rows 10 to 17, centred on (21, 13).
  IMAGE_RECORD source = filled_with_variances(32, 32, 0.0f, 0.0f);
  for (int32_t y = 10; y <= 17; ++y)
    for (int32_t x = 18; x <= 25; ++x) {
      source.data[source.index(x, y)] = 10.0f;
      source.variances[source.index(x, y)] = 10.0f;
      mask(source, x, y);
    }
  for (float degrees : {0.05f, 0.06f, 1.0f, 30.0f, 45.0f, 90.5f, 180.3f, -60.0f}) {
    IMAGE_RECORD target = filled_with_variances(32, 32, 0.0f, 0.0f);
    bool no_result = true;
    status = STATUS_GOOD;
    const std::string out = run("X-CENTRE\n16\nY-CENTRE\n16\nANGLE\n" + std::to_string(degrees) + "\nO.K.\n", [&] {
      TVO_TRANSFORM(true, source, current_experiment, target, memory_experiment, no_result, status);
    });
    ASSERT_EQ(status, STATUS_GOOD) << out;
    const double a = degrees * std::numbers::pi / 180.0;
    const double x = 16.0 + 5.0 * std::cos(a) + 3.0 * std::sin(a), y = 16.0 + 5.0 * std::sin(a) - 3.0 * std::cos(a);
    const Centre data = centre_of(target, [&](std::size_t i) { return target.data[i]; });
    const Centre variances = centre_of(target, [&](std::size_t i) { return target.variances[i]; });
    const Centre masked = centre_of(target, [&](std::size_t i) { return target.mask[i] ? 1.0 : 0.0; });
    EXPECT_NEAR(data.x, x, 0.05) << degrees;
    EXPECT_NEAR(data.y, y, 0.05) << degrees;
    EXPECT_NEAR(data.weight, 640.0, 1e-2) << degrees;
    EXPECT_NEAR(variances.x, data.x, 1e-4) << degrees;
    EXPECT_NEAR(variances.y, data.y, 1e-4) << degrees;
    // The mask is sampled on the grid, so its centre is only as good as the
    // outline of a turned block of 64 elements allows.
    EXPECT_LT(std::hypot(masked.x - data.x, masked.y - data.y), 0.45) << degrees;
  }
}

}  // namespace
}  // namespace talvo::test::sub_menus_test
