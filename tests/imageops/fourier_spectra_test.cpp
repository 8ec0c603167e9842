// Autocorrelation and power spectrum into the memory from its first element.
#include "geometry_fixture.h"
#include "imageops/fourier_spectra.h"

namespace talvo::test::fourier_spectra_test {
namespace {

// Checks the power spectrum and the circular autocorrelation of a region against results that can
// be derived by hand, and the refusal of sizes the transform cannot take. The region helper writes
// a 4 x 4 pattern away from the corner of current, the operation reads it through the region
// limits, and the result is expected in memory from element (1, 1). The fill value of -7 in memory
// shows which elements were never written. Later calls in a test reuse the same records, so a
// result has to replace the previous one completely.
class FourierSpectra : public GeometryRun {
 protected:
  IMAGE_RECORD current = filled(8, 8, 0.0f);
  IMAGE_RECORD memory = filled(8, 8, -7.0f);

  // A 4 x 4 region from (3, 2) holding value(x, y), x and y from 1.
  void region(const std::function<float(int32_t, int32_t)>& value) {
    current.roi = REGION_RECORD{3, 2, 6, 5};
    // Pattern element (1, 1) lands on array element (3, 2) and (4, 4) on (6, 5). All 16 region
    // elements are rewritten, so nothing of an earlier pattern remains; the surroundings stay 0.
    for (int32_t y = 1; y <= 4; ++y)
      for (int32_t x = 1; x <= 4; ++x) current.data[current.index(x + 2, y + 1)] = value(x, y);
  }
};

TEST_F(FourierSpectra, PowerSpectrumOfAConstantAndOfADiagonal) {
  region([](int32_t, int32_t) { return 2.0f; });
  std::string out = run("", [&] { TVO_POWERSPEC(false, current, memory, status); });
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(out, "");
  // The first element is the zero frequency, the squared sum of the region: 16 elements of 2 add
  // up to 32. For a constant the other frequencies cancel, apart from rounding.
  EXPECT_FLOAT_EQ(at(memory, 1, 1), 32.0f * 32.0f);
  for (int32_t y = 1; y <= 4; ++y)
    for (int32_t x = 1; x <= 4; ++x) {
      if (x > 1 || y > 1) {
        EXPECT_NEAR(at(memory, x, y), 0.0f, 1.0e-3f) << x << "," << y;
      }
    }
  EXPECT_EQ(at(memory, 5, 1), -7.0f);
  EXPECT_EQ(memory.roi.x_end, 4);
  EXPECT_EQ(memory.roi.y_end, 4);
  EXPECT_EQ(memory.size.x, 4);
  EXPECT_EQ(memory.title, "Power Spectrum");
  EXPECT_EQ(memory.z_axis_label, "Power");
  // The axes count from the output's own first element; the source region starts at 2.5 in x.
  EXPECT_EQ(memory.XAXIS[0], 0.5f);
  EXPECT_EQ(memory.YAXIS[3], 3.5f);
  EXPECT_TRUE(memory.defined);

  // 1 on the diagonal: 16 at (1, 1), (2, 4), (3, 3), (4, 2), else 0.
  region([](int32_t x, int32_t y) { return x == y ? 1.0f : 0.0f; });
  run("", [&] { TVO_POWERSPEC(false, current, memory, status); });
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t y = 1; y <= 4; ++y)
    for (int32_t x = 1; x <= 4; ++x) {
      // Along the diagonal the transform sums four terms that depend only on the two frequencies
      // added together. They reinforce to 4, power 16, when that sum is a multiple of 4: (0, 0),
      // (1, 3), (2, 2) and (3, 1), each one higher when counted from 1.
      const bool lit = (x == 1 && y == 1) || (x == 2 && y == 4) || (x == 3 && y == 3) || (x == 4 && y == 2);
      EXPECT_NEAR(at(memory, x, y), lit ? 16.0f : 0.0f, 1.0e-4f) << x << "," << y;
    }
}

TEST_F(FourierSpectra, PowerSpectrumIsPointSymmetricOnAnUnevenImage) {
  IMAGE_RECORD wide = image(8, 2, false, [](int32_t x, int32_t y) { return static_cast<float>(x * x + 3 * y); });
  IMAGE_RECORD out = filled(8, 2, 0.0f);
  run("", [&] { TVO_POWERSPEC(false, wide, out, status); });
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t y = 1; y <= 2; ++y)
    for (int32_t x = 1; x <= 8; ++x) {
      // Index of the opposite frequency, counted from 1: for 8 columns 2 pairs with 8 and 3 with
      // 7, while 1 and 5 pair with themselves. Real input has equal power at both. With two rows,
      // each row pairs with itself.
      const int32_t mx = (8 + 1 - x) % 8 + 1;
      const int32_t my = (2 + 1 - y) % 2 + 1;
      // The tolerance grows with the power but keeps a floor of 1.0e-3, so elements near zero do
      // not fail on rounding.
      EXPECT_NEAR(at(out, x, y), at(out, mx, my), 1.0e-3f * (1.0f + at(out, x, y))) << x << "," << y;
    }
  // Parseval: the spectrum sums to nx ny times the sum of squares.
  double squares = 0.0;
  double power = 0.0;
  for (int32_t y = 1; y <= 2; ++y)
    for (int32_t x = 1; x <= 8; ++x) {
      squares += static_cast<double>(at(wide, x, y)) * at(wide, x, y);
      power += at(out, x, y);
    }
  EXPECT_NEAR(power, 16.0 * squares, 1.0e-4 * power);
}

TEST_F(FourierSpectra, AutocorrelationOfASpikeAndOfAConstant) {
  region([](int32_t x, int32_t y) { return x == 2 && y == 3 ? 1.0f : 0.0f; });
  std::string out = run("NO\n", [&] { TVO_AUTOCORRELATION(false, current, memory, status); });
  ASSERT_EQ(status, STATUS_GOOD);
  // 65 is the length of the expected text, so the note has to open the output, ahead of the
  // question.
  EXPECT_EQ(out.substr(0, 65), " \nNOTE: At present only circular autocorrelation is offered, and\n") << out;
  EXPECT_TRUE(has(out, "CENTRE OUTPUT [YES]:")) << out;
  for (int32_t y = 1; y <= 4; ++y)
    for (int32_t x = 1; x <= 4; ++x) EXPECT_NEAR(at(memory, x, y), x == 1 && y == 1 ? 1.0f : 0.0f, 1.0e-5f);
  EXPECT_EQ(memory.title, "Autocorrelation Function");
  EXPECT_EQ(memory.size.x, 4);
  EXPECT_EQ(memory.roi.x_start, 1);
  EXPECT_EQ(memory.roi.y_end, 4);
  EXPECT_TRUE(memory.defined);

  run("YES\n", [&] { TVO_AUTOCORRELATION(false, current, memory, status); });
  // Centring moves zero shift from (1, 1) to (3, 3), half of the 4 elements further along each
  // axis. The position of the spike in the region plays no part.
  EXPECT_NEAR(at(memory, 3, 3), 1.0f, 1.0e-5f);
  EXPECT_NEAR(at(memory, 1, 1), 0.0f, 1.0e-5f);

  region([](int32_t, int32_t) { return 3.0f; });
  run("\n", [&] { TVO_AUTOCORRELATION(false, current, memory, status); });
  // Shifts wrap round, so each one sums 16 products of 3 * 3, giving 144 without division by the
  // element count. Being uniform, the result is the same with or without centring.
  for (int32_t y = 1; y <= 4; ++y)
    for (int32_t x = 1; x <= 4; ++x) EXPECT_NEAR(at(memory, x, y), 9.0f * 16.0f, 1.0e-3f);
}

TEST_F(FourierSpectra, SizesThatAreNotPowersOfTwoAreRefusedWithTheMemoryUnchanged) {
  current.roi = REGION_RECORD{1, 1, 6, 4};
  const IMAGE_RECORD before = memory;
  std::string out = run("", [&] { TVO_POWERSPEC(false, current, memory, status); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(out,
            "WARNING: The number of elements in the ROI in the X-direction\n"
            "         is not a power of two, which is a requirement of the\n"
            "         Radix-2 FFT\n"
            "INFO: Number of elements in the ROI =          6,          4\n");
  current.roi = REGION_RECORD{1, 1, 4, 3};
  out = run("", [&] { TVO_POWERSPEC(false, current, memory, status); });
  EXPECT_TRUE(has(out, "WARNING: The number of elements in the ROI in the Y-direction\n")) << out;
  EXPECT_FALSE(has(out, "X-direction")) << out;
  current.roi = REGION_RECORD{1, 1, 6, 4};
  out = run("", [&] { TVO_AUTOCORRELATION(false, current, memory, status); });
  EXPECT_TRUE(has(out, "WARNING: The array sizes must be powers of two in size.\n"
                       "INFO: Number of elements in the ROI =          6,          4\n"))
      << out;
  // The sizes are checked before the question is asked, so a refused region costs the user no
  // answer.
  EXPECT_FALSE(has(out, "CENTRE OUTPUT")) << out;
  // One row has no packed transform: refused as well.
  current.roi = REGION_RECORD{1, 1, 4, 1};
  // A length of 1 is itself a power of two, so this case needs a check of its own.
  out = run("", [&] { TVO_POWERSPEC(false, current, memory, status); });
  EXPECT_TRUE(has(out, "at least two elements")) << out;
  EXPECT_EQ(memory.data, before.data);
  EXPECT_EQ(memory.size.x, before.size.x);
  EXPECT_EQ(memory.roi.x_end, before.roi.x_end);
}

TEST_F(FourierSpectra, EndOfInputAndBadRegions) {
  region([](int32_t, int32_t) { return 1.0f; });
  // The sizes are valid here, so the centring question is reached and finds no input; the escape
  // must come before anything is stored.
  run("", [&] { TVO_AUTOCORRELATION(false, current, memory, status); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(at(memory, 1, 1), -7.0f);
  // Clears the escape left by the call above, so that the status checked next comes from the
  // region test.
  IO_STATUS_RESET(status);
  IMAGE_RECORD small = filled(4, 4, 0.0f);
  // The 4 x 4 result would fit into small, but the region's limits reach (6, 5), beyond the
  // memory's array, and that is enough for the error.
  run("", [&] { TVO_POWERSPEC(false, current, small, status); });
  EXPECT_EQ(status, TVO_BASE + 5);
}

}  // namespace
}  // namespace talvo::test::fourier_spectra_test
