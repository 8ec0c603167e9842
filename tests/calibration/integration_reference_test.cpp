// The re-binnings against the scans they gave before the table was made
// smaller and applied on several threads, and before the direct re-binning
// was vectorised: the direct scans are the same to the bit, the table scans
// within 1e-6 of the stored values, whatever number of threads applies the
// table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "integration_reference_cases.h"

namespace talvo::test::integration_reference_test {
namespace {

// Per case in the order of reference_cases(): the table's bins, then the
// direct re-binning's.
struct stored_scans {
  // The values run through the radial bins first, azimuth row by azimuth row, as reference_run
  // returns them. The q cake has 24 x 3 = 72 of them, so its element 30 is radial bin 7 of the
  // second row.
  std::vector<float> table;
  // These are compared exactly, so the literals carry up to nine significant digits, enough to
  // single out one float.
  std::vector<float> direct;
};

// Entries are matched to reference_cases() by position alone. A case added, removed or moved there
// needs the same change here.
const std::vector<stored_scans>& stored() {
  // The q cake ends in three zero bins in both lists. The table's tolerance scales with the stored
  // value, so there it is zero too and the bins must come out as exactly 0.
  static const std::vector<stored_scans> scans = {
    // 2-theta scan, polarisation
    {{157.024353, 152.667557, 164.227463, 162.037781, 154.731064, 163.011154, 164.318283, 156.619995, 158.790344, 164.360123, 159.30011, 158.615936, 164.678421, 162.484573, 158.11441, 163.149307, 163.824921, 159.244507, 162.823608, 166.035736, 161.014938, 161.50795, 166.52832, 163.457062, 162.083542, 168.89183, 166.42067, 163.162613, 168.814957, 167.943115, 163.09343, 167.865891, 172.507477, 172.107864, 177.03157, 178.827728, 173.788803, 174.954086, 186.106644, 187.83786, 191.846909, 198.820206, 201.942902, 206.333313, 207.116745, 209.555862, 212.065262, 216.614975, 225.172409, 217.004196},
     {159.785889, 152.648743, 164.235306, 162.013901, 154.613083, 163.143082, 164.404205, 156.734741, 158.500732, 164.504929, 159.273727, 158.62767, 164.777252, 162.282486, 157.93927, 163.218887, 164.026611, 159.073898, 162.989273, 166.066299, 160.873398, 161.468475, 166.618301, 163.453049, 162.151199, 169.025558, 166.221649, 162.913055, 168.969803, 168.053879, 163.123505, 167.756973, 172.820175, 171.904251, 176.978836, 179.002731, 173.588348, 175.094208, 186.172836, 187.998444, 191.563461, 198.565125, 202.529175, 206.774216, 206.960342, 209.693253, 211.361191, 216.676758, 226.166214, 235.491547}},
    // q cake
    {{155.289169, 167.092972, 162.595428, 161.524231, 165.292709, 164.722778, 163.202393, 166.153366, 165.968735, 164.622284, 164.651367, 169.933105, 171.84697, 170.060654, 165.30249, 163.176025, 161.60878, 160.431686, 161.712082, 163.124664, 165.519165, 150.908386, 137.289185, 128.758606, 163.06926, 173.66095, 175.730408, 182.414307, 187.78746, 190.049942, 199.481552, 203.973938, 206.843414, 217.228607, 221.708923, 227.747253, 236.665054, 242.663254, 249.565948, 258.718536, 265.572601, 273.394897, 283.791595, 290.663208, 300.118591, 320.110443, 339.372406, 349.843353, 150.183975, 174.002518, 174.203156, 175.299118, 186.358536, 181.356903, 190.51944, 199.921539, 193.071304, 204.775192, 210.145828, 208.180359, 218.944702, 223.217346, 224.092697, 232.945251, 237.415298, 244.767731, 287.607788, 302.276855, 347.456177, 0, 0, 0},
     {159.917206, 166.177917, 160.638107, 161.770706, 164.86174, 162.933212, 163.473312, 165.716019, 164.939468, 164.021851, 165.074524, 169.254913, 170.905334, 169.990616, 164.677414, 162.421799, 161.519058, 160.672836, 160.747574, 162.84024, 165.924942, 150.832352, 137.516266, 128.706024, 167.874802, 174.099945, 175.504333, 182.496094, 187.915588, 189.939178, 199.547028, 204.140945, 206.680283, 217.292206, 221.768066, 227.633331, 236.696487, 242.610794, 249.575409, 258.723663, 265.45163, 273.432312, 283.727814, 290.685791, 300.099915, 320.070129, 339.37616, 351.503967, 154.060822, 172.144852, 175.100677, 174.183868, 185.887299, 181.917282, 189.845123, 199.617188, 192.849609, 204.379562, 210.227051, 207.883926, 219.014038, 223.091171, 223.508896, 232.698914, 236.903763, 243.827454, 286.02832, 302.647766, 353.04007, 0, 0, 0}},
    // d-spacing scan, polarisation
    {{179.909729, 162.177948, 161.497864, 160.54306, 160.437317, 158.3806, 162.985519, 157.216171, 157.371567, 165.051773, 164.628174, 158.688217, 152.799881, 157.446075, 158.227112, 161.673538, 169.833984, 168.828751, 163.289581, 161.487091, 158.787262, 155.597992, 154.744553, 150.601059, 152.278091, 154.315765, 149.504517, 147.963943, 151.473877, 155.289688, 156.994629, 158.012009, 159.517731, 151.085953, 159.577454, 162.458023, 159.84317, 180.055283, 180.792267, 154.527313},
     {180.274048, 162.17511, 161.575058, 160.36409, 160.573685, 158.300369, 163.080765, 157.23024, 157.343597, 164.716888, 164.883453, 158.476685, 153.541046, 156.546921, 158.768799, 162.211853, 168.709961, 168.342972, 164.232849, 161.869843, 158.511078, 156.679703, 153.79985, 151.531296, 150.454208, 151.416916, 151.390091, 151.817871, 151.670761, 151.540619, 155.476517, 157.562637, 157.785873, 157.063828, 159.889771, 162.223541, 166.409821, 165.167358, 168.507324, 170.046753}},
    // radial scan, conserved intensity
    {{17779.2344, 31320.7539, 40738.6719, 53188.7734, 61385.5469, 74263.9375, 82001.5938, 96567.4375, 102950.953, 117478.586, 123926.062, 138546.453, 145255.188, 155466.906, 161667.5, 175350.703, 183075.812, 198728.156, 208941.766, 215852.906, 215536.719, 198044.281, 182627.938, 166109.766, 153976.031, 146089.484, 117446.453, 89218.6719, 68984.8125, 44672.0859},
     {20224.0293, 31415.1133, 40505.2305, 53402.293, 61194.9375, 74570.0625, 81912.2031, 96680.6641, 102882.133, 117328.961, 123978.039, 138613.562, 144994.578, 155659.984, 161334.141, 175511.953, 183210.641, 198831.109, 208945.578, 215441.672, 215652.828, 198029.797, 182566.594, 166055.453, 154267.422, 146306.469, 117407.648, 89207.3125, 68992.1641, 49131.543}},
  };
  return scans;
}

class ReferenceScans : public FreshRun {};

// For each case the table run comes first, because it yields the bin width that the direct run
// needs as input. A run that ends with a bad status returns -1 in every bin, which matches no
// stored value, so a failure shows up as differing bins.
TEST_F(ReferenceScans, DirectScansAreUnchangedAndTableScansWithinOnePartInAMillion) {
  const std::vector<reference_case>& cases = reference_cases();
  // Stops the test before stored()[c] could be read past its end.
  ASSERT_EQ(cases.size(), stored().size());
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const stored_scans& expected = stored()[c];
    // One stored list serves all three thread counts, so the result may not depend on how the work
    // is divided beyond the tolerance.
    for (int32_t threads : {1, 3, 8}) {
      // Each pass starts from an empty table, so none left by another case or thread count is at
      // hand.
      calibration_state().integration_lut = INTEGRATION_LUT{};
      calibration_state().integration_threads = threads;
      // reference_run hands this in as the pixel size of the output geometry and overwrites it
      // with the one the call leaves there.
      float width = 0.0f;
      const std::vector<float> table = reference_run(rebinning::lut, cases[c], width);
      ASSERT_EQ(table.size(), expected.table.size()) << cases[c].name;
      // The tolerance is relative: for the first stored bin, 157.024353, it is about 0.000157,
      // some ten steps between neighbouring floats of that size.
      for (std::size_t k = 0; k < table.size(); ++k)
        EXPECT_NEAR(table[k], expected.table[k], 1e-6 * std::fabs(expected.table[k]))
            << cases[c].name << ", " << threads << " threads, bin " << k;
      // The direct re-binning is checked once per case, in the single-thread pass; the passes with
      // 3 and 8 threads end here.
      if (threads != 1) continue;
      // By now width holds the table's bin width. Called before the table run, this would pass on
      // 0.
      const std::vector<float> direct = reference_run(rebinning::direct, cases[c], width);
      ASSERT_EQ(direct.size(), expected.direct.size()) << cases[c].name;
      for (std::size_t k = 0; k < direct.size(); ++k)
        EXPECT_EQ(direct[k], expected.direct[k]) << cases[c].name << ", bin " << k;
    }
  }
}

// The table applied by any number of threads gives the same bins to the
// bit, also when the image has values that are not finite.
TEST_F(ReferenceScans, AnyNumberOfApplyingThreadsGivesTheSameBins) {
  // A copy, since reference_image() is one shared constant image that the other test reads as
  // well.
  IMAGE_RECORD image = reference_image();
  // None of the three altered pixels is masked: 3x + 5y is 270 here and 900 for the other two,
  // each leaving 4 on division by 7, and all lie outside the masked block.
  image.data[image.index(40, 30)] = INFINITY;
  image.data[image.index(100, 120)] = NAN;
  // Finite, but close to the largest float of about 3.4e38, so doubling it in single precision
  // would already overflow.
  image.data[image.index(150, 90)] = 3.0e38f;
  // The q cake lends its scan type, azimuths and 24 x 3 bins. Its two false switches are not used:
  // the call below conserves intensity and corrects for polarisation.
  const reference_case& c = reference_cases()[1];
  std::vector<float> first;
  // The single-thread pass comes first and sets the values that the others must repeat. Unlike the
  // test above, this one does not clear the table between passes.
  for (int32_t threads : {1, 2, 5, 0}) {
    calibration_state().integration_threads = threads;
    // Output and weights are created anew in each pass, so bins of an earlier pass cannot be
    // mistaken for new ones.
    IMAGE_RECORD memory = output_record(c.nr, c.na);
    std::vector<float> weights(static_cast<std::size_t>(c.nr * c.na));
    EXPERIMENT_RECORD memory_experiment;
    float start = 0.0f;
    int32_t status = STATUS_GOOD;
    ConsoleCapture out;
    TVO_CAL_LUT_CAKE(image, true, c.scan_type, 100.0f, reference_geometry(true), c.start_azimuth, c.end_azimuth,
                     0.0005f, 0.011f, c.nr, c.na, 1, false, c.nr, c.na, start, weights, memory, memory_experiment,
                     status);
    ASSERT_EQ(status, STATUS_GOOD);
    // Bins and weights are joined into one list of 144 elements: 0 to 71 are bins and 72 to 143
    // weights, so a reported element 100 is weight 28.
    std::vector<float> bins(memory.data.begin(), memory.data.begin() + c.nr * c.na);
    bins.insert(bins.end(), weights.begin(), weights.end());
    if (first.empty()) {
      first = bins;
      continue;
    }
    for (std::size_t k = 0; k < bins.size(); ++k) {
      // NaN is unequal even to itself, so it needs its own test: a NaN must be met by a NaN.
      // Infinities of the same sign compare equal and need none.
      const bool same = std::isnan(first[k]) ? std::isnan(bins[k]) : bins[k] == first[k];
      EXPECT_TRUE(same) << threads << " threads, element " << k << ": " << bins[k] << " against " << first[k];
    }
  }
}

}  // namespace
}  // namespace talvo::test::integration_reference_test
