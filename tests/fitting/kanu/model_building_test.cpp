/*
 * Checks the two builders that put starting parameters into a KanuModel: one turns a pair of
 * clicks into a feature, the other takes polynomial coefficients. Models and kind counts are local
 * to each test, and features are added one after another so that numbering and capacities build
 * up. Names, values, codes, scales and the background level are compared with numbers worked out
 * by hand. The last test fills models until they refuse more.
 */
#include "fitting/kanu/model_building.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fitting/parameter_code.h"

namespace talvo::test::model_building_test {
namespace {

struct Expected {
  std::string name;
  float value;
  int32_t code;
  float scale;
};

// Compares a run of parameters starting at the 0-based index `from`. Current must equal initial
// exactly, since nothing has been fitted yet, and none may start constrained. The total is not
// checked here, so a surplus parameter shows only in a test of the count.
void expect_parameters(const KanuModel& m, int32_t from, const std::vector<Expected>& expected) {
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const int32_t i = from + static_cast<int32_t>(k);
    SCOPED_TRACE(expected[k].name);
    EXPECT_EQ(m.parameters.names[i], expected[k].name);
    EXPECT_NEAR(m.parameters.initial[i], expected[k].value, 1e-5f);
    EXPECT_EQ(m.parameters.current[i], m.parameters.initial[i]);
    EXPECT_EQ(m.parameters.codes[i], expected[k].code);
    EXPECT_NEAR(m.parameters.scales[i], expected[k].scale, 1e-6f);
    EXPECT_FALSE(m.parameters.constrained[i]);
  }
}

// Starting values from the two clicks of each kind of feature; features are
// numbered across kinds, names count within a kind.
TEST(ModelBuilding, ClickedFeatures) {
  KanuModel m;
  KanuKindCounts kinds;
  float base = 0.0f;
  // Top at pixel 50.2, value 30; half height at 47.2, value 20: H = 20, W = 3.
  ASSERT_TRUE(kanu_add_clicked_feature(m, kinds, FIT_GAUSSIAN, 50.2f, 30.0f, 47.2f, 20.0f, base));
  // The second click is at half height, so the base is 2 x 20 - 30 = 10 and the height 30 - 10 =
  // 20.
  EXPECT_FLOAT_EQ(base, 10.0f);
  // The half-height click on the other side, and above the top: H < 0.
  ASSERT_TRUE(kanu_add_clicked_feature(m, kinds, FIT_GAUSSIAN, 20.0f, 10.0f, 22.0f, 14.0f, base));
  // 2 x 14 - 10 = 18, so the height is 10 - 18 = -8. The scale expected below is the root of its
  // size, sqrt(8).
  EXPECT_FLOAT_EQ(base, 18.0f);
  ASSERT_TRUE(kanu_add_clicked_feature(m, kinds, FIT_LORENTZIAN, 80.0f, 5.0f, 81.5f, 3.0f, base));
  ASSERT_TRUE(kanu_add_clicked_feature(m, kinds, FIT_VOIGTIAN, 90.0f, 9.0f, 88.0f, 5.0f, base));
  ASSERT_TRUE(kanu_add_clicked_feature(m, kinds, FIT_EXP_DECAY, 10.0f, 50.0f, 30.0f, 30.0f, base));
  // 2 x 30 - 50 = 10, from this feature's own clicks. H-L is the plain distance between them, 30 -
  // 10 = 20.
  EXPECT_FLOAT_EQ(base, 10.0f);
  ASSERT_TRUE(kanu_add_clicked_feature(m, kinds, FIT_SINUSOIDAL, 40.0f, 8.0f, 55.0f, 2.0f, base));
  // The clicks of a sinusoid are a crest and a trough: the base is midway, (8 + 2) / 2 = 5, the
  // amplitude 3 and the period twice the distance, 2 x 15 = 30.
  EXPECT_FLOAT_EQ(base, 5.0f);
  EXPECT_EQ(m.block.num_features, 6);
  // The Voigtian has four parameters and the other five features three each: 4 + 5 x 3 = 19.
  EXPECT_EQ(m.parameters.count, 19);
  // In the codes the last two digits follow the feature number across kinds, the two before them
  // the kind, and the next two the parameter within the feature. The Voigtian shares its clicked
  // half width of 2 equally between its two widths: the SD comes from a half width of 1, and HWHM
  // is 1.
  expect_parameters(m, 0,
                    {{"GAU 1 POS", 50.2f, 20010201, 1.0f},
                     {"GAU 1 MAX", 20.0f, 20201, std::sqrt(20.0f)},
                     {"GAU 1  SD", 6.0f / 2.35482f, 10030201, 0.5f},
                     {"GAU 2 POS", 20.0f, 20010202, 1.0f},
                     {"GAU 2 MAX", -8.0f, 20202, std::sqrt(8.0f)},
                     {"GAU 2  SD", 4.0f / 2.35482f, 10030202, 0.5f},
                     {"LOR 1 POS", 80.0f, 20010303, 1.0f},
                     {"LOR 1 MAX", 4.0f, 20303, 2.0f},
                     {"LOR 1HWHM", 1.5f, 10030303, 0.5f},
                     {"VOI 1 POS", 90.0f, 20010404, 1.0f},
                     {"VOI 1 MAX", 8.0f, 20404, std::sqrt(8.0f)},
                     {"VOI 1  SD", 2.0f / 2.35482f, 10030404, 0.5f},
                     {"VOI 1HWHM", 1.0f, 10040404, 0.5f},
                     {"EXP 1 POS", 10.0f, 20011305, 1.0f},
                     {"EXP 1 MAX", 40.0f, 21305, std::sqrt(40.0f)},
                     {"EXP 1 H-L", 20.0f, 10031305, 1.0f},
                     {"TRI 1 POS", 40.0f, 20011406, 1.0f},
                     {"TRI 1 AMP", 3.0f, 21406, std::sqrt(3.0f)},
                     {"TRI 1 PER", 30.0f, 10031406, 1.0f}});
  // One integral for each Gaussian and Lorentzian, two results for the Voigtian, none for the
  // decay or the sinusoid: 1 + 1 + 1 + 2 = 5.
  EXPECT_EQ(m.derived.count, 5);
  const std::vector<std::string> derived(m.derived.names.begin(), m.derived.names.begin() + 5);
  EXPECT_EQ(derived, (std::vector<std::string>{"GAU 1 INT", "GAU 2 INT", "LOR 1 INT", "VOI 1 INT", "VOI 1FWHM"}));
}

TEST(ModelBuilding, Polynomial) {
  KanuModel m;
  m.block.poly_order = 3;
  const float c[] = {-4.0f, 200.0f, 0.0f, 0.0f};
  // The order must be set in the block first, as it tells how many coefficients are read: order 3
  // takes four. The scales expected fit a fiftieth of the size but at least 0.1: 200 gives 4,
  // while 4 would give only 0.08.
  ASSERT_TRUE(kanu_add_polynomial(m, c));
  expect_parameters(m, 0,
                    {{"POL    0", -4.0f, 60010501, 0.1f},
                     {"POL    1", 200.0f, 20501, 4.0f},
                     {"POL    2", 0.0f, 30501, 0.1f},
                     {"POL    3", 0.0f, 40501, 0.1f}});
  EXPECT_EQ(m.derived.count, 0);
}

// Capacities: parameters, derived results, features and the polynomial
// order the code can number are never exceeded.
TEST(ModelBuilding, FullModelsRefuseMore) {
  KanuModel m;
  KanuKindCounts kinds;
  float base = 0.0f;
  int32_t added = 0;
  while (kanu_add_clicked_feature(m, kinds, FIT_VOIGTIAN, 5.0f, 2.0f, 4.0f, 1.0f, base)) ++added;
  EXPECT_EQ(added, 50);  // 200 parameters and 100 derived results
  EXPECT_EQ(m.parameters.count, 200);
  EXPECT_EQ(m.derived.count, 100);
  // A sinusoid needs no derived result, so the full parameter table is enough to refuse it.
  EXPECT_FALSE(kanu_add_clicked_feature(m, kinds, FIT_SINUSOIDAL, 5.0f, 2.0f, 4.0f, 1.0f, base));

  KanuModel decays;
  KanuKindCounts k2;
  while (kanu_add_clicked_feature(decays, k2, FIT_EXP_DECAY, 5.0f, 2.0f, 4.0f, 1.0f, base)) {
  }
  // A 67th decay would need 201 parameters. It is refused whole, with no part of it left in the
  // two free places.
  EXPECT_EQ(decays.parameters.count, 198);  // 66 features of three parameters
  EXPECT_EQ(decays.block.num_features, 66);

  KanuModel sines;
  // Setting the number directly leaves the parameter table empty, so only the limit on features
  // can refuse the hundredth.
  sines.block.num_features = 99;
  EXPECT_FALSE(kanu_add_clicked_feature(sines, k2, FIT_SINUSOIDAL, 5.0f, 2.0f, 4.0f, 1.0f, base));

  KanuModel polynomial;
  std::vector<float> c(100, 1.0f);
  // Order 99 has 100 coefficients, one more than two digits of the code can number. Order 98 ends
  // at parameter 99, the last that fits.
  polynomial.block.poly_order = 99;
  EXPECT_FALSE(kanu_add_polynomial(polynomial, c.data()));
  EXPECT_EQ(polynomial.parameters.count, 0);
  polynomial.block.poly_order = 98;
  EXPECT_TRUE(kanu_add_polynomial(polynomial, c.data()));
  EXPECT_EQ(fit_code_parameter(polynomial.parameters.codes[98]), 99);
}

}  // namespace
}  // namespace talvo::test::model_building_test
