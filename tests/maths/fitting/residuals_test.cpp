// One evaluation as residuals, and the forward-difference Jacobian.
#include "maths/fitting/residuals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "dialogue/status.h"
#include "support/capture.h"

using namespace talvo;

namespace residuals_test {
namespace {

// Model value of element (x, y): p1 + p2 * x + 10 * y, filled at the model
// positions the indexing switch asks for; the parameters of each call are
// kept.
struct Plane {
  std::vector<std::vector<float>> seen;
  // Counts calls from 1; 0 never matches, since the check runs after the call has been recorded,
  // so by default the model does not ask to stop.
  int32_t stop_at_call = 0;
};

// Stands in for a user model. It records the real parameter values it receives, not the working
// ones, so tests can check the conversion as well as the number of calls.
void plane_model(void* record, bool, const DIM_RECORD&, const REGION_RECORD& region, const float*, const uint8_t*,
                 void*, void*, void*, void*, int32_t n, const float* p, int32_t xmaxmod, int32_t, bool indexing,
                 int32_t& stop, float* model, int32_t&) {
  Plane& plane = *static_cast<Plane*>(record);
  plane.seen.emplace_back(p, p + n);
  // The model array is still filled on the stopping call, so a test sees the effect of the stop
  // value alone.
  if (static_cast<int32_t>(plane.seen.size()) == plane.stop_at_call) stop = 5;
  for (int32_t y = region.y_start; y <= region.y_end; ++y)
    for (int32_t x = region.x_start; x <= region.x_end; ++x) {
      // With indexing the model array is addressed like the full data array, otherwise from the
      // region's own corner. Element (2, 2) goes to index 5 with xmaxmod 4, but to index 0 with
      // xmaxmod 3.
      const int32_t mx = indexing ? x : x - region.x_start + 1;
      const int32_t my = indexing ? y : y - region.y_start + 1;
      model[(my - 1) * xmaxmod + (mx - 1)] = p[0] + p[1] * x + 10.0f * y;
    }
}

// Tests adjust mask, sigma, region or plane first and then call the routine; the model array,
// status and plane.seen carry the results back.
class Residuals : public talvo::test::FreshRun {
 protected:
  DIM_RECORD dim{4, 3};
  REGION_RECORD region{2, 2, 4, 3};  // 3 x 2 elements
  std::vector<float> data = std::vector<float>(12), sigma = std::vector<float>(12, 2.0f);
  std::vector<uint8_t> mask = std::vector<uint8_t>(12, 0);
  std::vector<float> model = std::vector<float>(12, 0.0f);
  // Parameter 2 is fixed, which leaves two free parameters and so a Jacobian of two columns.
  bool fixed[3] = {false, true, false};
  // Real value = p0 + (working value - 100) * scale for the free parameters, so a working value of
  // 100 stands for p0 itself.
  float p0[3] = {1.0f, 2.0f, 0.0f};
  float scales[3] = {0.5f, 1.0f, 0.25f};
  Plane plane;
  Residuals() {
    for (int i = 0; i < 12; ++i) data[i] = 0.5f * i;
  }
  std::vector<float> evaluate(bool use_mask, bool weighted, bool data_switch, bool indexing, float* params, float& sum,
                              int32_t print_level = 0) {
    // The -1 fill makes elements that were written distinguishable from those left alone.
    std::vector<float> r(6, -1.0f);
    int32_t stop = 9;
    // The model array's declared size must agree with the indexing switch: the whole 4 x 3 array,
    // or just the 3 x 2 region.
    const int32_t xmaxmod = indexing ? 4 : 3, ymaxmod = indexing ? 3 : 2;
    MA_MODELRESID(&plane, print_level, plane_model, use_mask, weighted, data_switch, dim, region, data.data(),
                  mask.data(), sigma.data(), nullptr, nullptr, nullptr, nullptr, 3, fixed, params, p0, scales, 6,
                  xmaxmod, ymaxmod, indexing, stop, model.data(), r.data(), sum, status);
    return r;
  }
};

TEST_F(Residuals, SwitchesGiveTheFourResidualForms) {
  // Working values 102 and 100 give the real values 2.0 (2 working units of
  // 0.5 from 1.0) and 0.0; the fixed parameter stays 2.0.
  struct Case {
    bool data_switch, weighted;
  };
  for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    for (bool indexing : {false, true}) {
      // Set afresh on each pass, because the checks below require the working values to come back
      // unchanged.
      float params[3] = {102.0f, 2.0f, 100.0f};
      float sum = -1.0f;
      plane.seen.clear();
      const std::vector<float> r = evaluate(false, c.weighted, c.data_switch, indexing, params, sum);
      ASSERT_EQ(status, STATUS_GOOD);
      ASSERT_EQ(plane.seen.size(), 1u);
      EXPECT_EQ(plane.seen[0], (std::vector<float>{2.0f, 2.0f, 0.0f}));
      EXPECT_EQ(params[0], 102.0f);
      EXPECT_EQ(params[2], 100.0f);
      float expected_sum = 0.0f;
      int k = 0;
      for (int y = 2; y <= 3; ++y)
        for (int x = 2; x <= 4; ++x, ++k) {
          // For element (2, 2) this is 2 + 4 + 20 = 26; subtracting data[5] = 2.5 gives 23.5, and
          // dividing by sigma 2 gives 11.75.
          float e = 2.0f + 2.0f * x + 10.0f * y;
          if (c.data_switch) e -= data[(y - 1) * 4 + (x - 1)];
          if (c.weighted) e /= 2.0f;
          EXPECT_FLOAT_EQ(r[k], e) << c.data_switch << c.weighted << indexing << " " << x << "," << y;
          expected_sum += e * e;
        }
      EXPECT_FLOAT_EQ(sum, expected_sum);
    }
  }
}

TEST_F(Residuals, MaskedElementsLeaveNoGapAndNegativeSigmaFlipsSign) {
  mask[1 * 4 + 2] = 0xFF;  // element (3, 2)
  mask[2 * 4 + 1] = 3;     // element (2, 3)
  mask[2 * 4 + 3] = 2;     // lowest bit clear: not masked
  sigma[2 * 4 + 3] = -2.0f;
  float params[3] = {100.0f, 2.0f, 100.0f};
  float sum = 0.0f;
  const std::vector<float> r = evaluate(true, true, true, false, params, sum);
  // Working values of 100 mean real parameters 1, 2, 0. The divisor is the fixture's sigma of 2,
  // so the negative sigma at (4, 3) shows up as a minus sign in the check.
  auto expected = [&](int x, int y) { return (1.0f + 2.0f * x + 10.0f * y - data[(y - 1) * 4 + (x - 1)]) / 2.0f; };
  EXPECT_FLOAT_EQ(r[0], expected(2, 2));
  EXPECT_FLOAT_EQ(r[1], expected(4, 2));
  EXPECT_FLOAT_EQ(r[2], expected(3, 3));
  EXPECT_FLOAT_EQ(r[3], -expected(4, 3));
  // Zero rather than the -1 fill: the unused tail is cleared.
  EXPECT_EQ(r[4], 0.0f);  // only four values for a vector of m = 6
  EXPECT_FLOAT_EQ(sum, r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3]);
}

TEST_F(Residuals, PrintLevelWritesSumOfSquares) {
  float params[3] = {100.0f, 2.0f, 100.0f};
  float sum = 0.0f;
  std::vector<float> r;
  {
    talvo::test::ConsoleCapture out;
    r = evaluate(false, false, false, false, params, sum, 1);
    // Without the data switch the residuals are the model values 25, 27, 29, 35, 37, 39, whose
    // squares add up to 6310.
    EXPECT_EQ(out.text(), "INFO: Sum of squares =   6310.000\n");
  }
  EXPECT_EQ(sum, 6310.0f);
}

TEST_F(Residuals, BadRegionGivesMathematicsStatus) {
  // One column beyond the array's four. The region must be refused before the model is called,
  // hence the empty call list below.
  region.x_end = 5;
  float params[3] = {100.0f, 2.0f, 100.0f};
  float sum = 0.0f;
  talvo::test::ConsoleCapture out;
  evaluate(false, false, true, false, params, sum);
  EXPECT_EQ(status, 20005);
  EXPECT_TRUE(plane.seen.empty());
  EXPECT_EQ(io_error_position().substr(0, 29), "Subroutine MA_MODELRESID V0.7");
}

TEST_F(Residuals, JacobianByForwardDifferences) {
  // Parameter 1 at working value 100 steps by eps * 100; parameter 3 at
  // working value 0 steps by eps itself. The model is linear, so the
  // columns are exact up to rounding: d r / d q = scale * d model / d p.
  float params[3] = {100.0f, 2.0f, 0.0f};
  float sum = 0.0f;
  const std::vector<float> r0 = evaluate(false, false, true, false, params, sum);
  // Drops the call made for r0, so that only the Jacobian's own calls are counted.
  plane.seen.clear();
  // Parameter 3 does not enter the model: its column is zero.
  std::vector<float> jac(12, -7.0f), scratch(6);
  int32_t stop = 0;
  // The relative step is the square root of the 5e-7 passed below, about 7.07e-4, so parameter 1
  // moves by about 0.0707 from 100.
  const float eps = std::sqrt(5e-7f);
  MA_JACOBIAN(&plane, 0, plane_model, false, false, true, dim, region, data.data(), mask.data(), sigma.data(), 1, 5e-7f,
              nullptr, nullptr, nullptr, nullptr, 3, 2, 6, fixed, p0, scales, params, r0.data(), 3, 2, false, stop,
              model.data(), scratch.data(), jac.data(), sum, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // One model call for each free parameter; the fixed one costs none.
  ASSERT_EQ(plane.seen.size(), 2u);
  EXPECT_FLOAT_EQ(plane.seen[0][0], (100.0f + eps * 100.0f - 100.0f) * 0.5f + 1.0f);
  // Working value 0 lies 100 units below the reference, so the real value is -25 plus the tiny
  // step times 0.25.
  EXPECT_FLOAT_EQ(plane.seen[1][2], eps * 0.25f + (0.0f - 100.0f) * 0.25f);
  for (int j = 0; j < 6; ++j) {
    // Columns are stored one after the other, six residuals each. The data cancel in the
    // difference, leaving scale 0.5 times a model derivative of 1.
    EXPECT_NEAR(jac[j], 0.5f, 1e-3f);
    EXPECT_EQ(jac[6 + j], 0.0f);
  }
  // Each step is made in params itself, so the original value has to be put back afterwards.
  EXPECT_EQ(params[0], 100.0f);
  EXPECT_EQ(params[2], 0.0f);
}

TEST_F(Residuals, JacobianStopsAtOnceWithParameterRestored) {
  float params[3] = {100.0f, 2.0f, 130.0f};
  float sum = 0.0f;
  std::vector<float> r0(6, 0.0f), jac(12, -7.0f), scratch(6);
  // Stops during the first column, while parameter 1 is still displaced.
  plane.stop_at_call = 1;
  int32_t stop = 0;
  MA_JACOBIAN(&plane, 0, plane_model, false, false, true, dim, region, data.data(), mask.data(), sigma.data(), 1, 5e-7f,
              nullptr, nullptr, nullptr, nullptr, 3, 2, 6, fixed, p0, scales, params, r0.data(), 3, 2, false, stop,
              model.data(), scratch.data(), jac.data(), sum, status);
  EXPECT_EQ(stop, 5);
  EXPECT_EQ(plane.seen.size(), 1u);
  EXPECT_EQ(params[0], 100.0f);
  // The -7 fill survives: a stopped call leaves its column unwritten.
  EXPECT_EQ(jac[0], -7.0f);
}

}  // namespace
}  // namespace residuals_test
