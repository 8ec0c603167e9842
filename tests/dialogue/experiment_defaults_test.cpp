/*
 * Checks TVO_DEF_EXPERIMENT, which fills an EXPERIMENT_RECORD with starting values. The record is
 * first loaded with values that differ from the defaults, so the test can tell fields that are set
 * from fields that are left alone. A second test gives a bad status on entry and expects an
 * untouched record.
 */
#include <gtest/gtest.h>

#include "dialogue/experiment_record.h"
#include "support/capture.h"

using namespace talvo;

namespace experiment_defaults_test {
namespace {

class ExperimentDefaultsTest : public talvo::test::FreshRun {};

TEST_F(ExperimentDefaultsTest, SetsEveryDefaultAndLeavesTheRest) {
  EXPERIMENT_RECORD e;
  e.ub_matrix[ub_index(2, 3)] = 7.0f;
  e.ub_inverse[0] = 3.0f;
  e.monitor = 11.0f;
  e.attenuation = 0.5f;
  e.detection_depth = 1.0e-3f;
  e.detection_attenuation = 0.25f;
  e.detector_offset = 0.125f;
  // These flags are set on purpose: the call must clear them, not merely leave them false.
  e.goniometer_defined = true;
  e.cell_defined = true;
  e.ub_defined = true;
  e.monitor_defined = true;
  e.attenuation_defined = true;
  e.chi_end = 1.5;

  TVO_DEF_EXPERIMENT(e, status);
  ASSERT_EQ(status, STATUS_GOOD);

  EXPECT_TRUE(e.pixel_sizes_defined);
  EXPECT_EQ(e.x_pixel_size, 1.0e-4f);
  EXPECT_EQ(e.y_pixel_size, 1.0e-4f);
  EXPECT_EQ(e.detector_gain, 1.0f);
  EXPECT_TRUE(e.wavelength_defined);
  EXPECT_EQ(e.wavelength, 1.0e-10f);
  EXPECT_TRUE(e.polarisation_defined);
  EXPECT_TRUE(e.correct_polarisation);
  EXPECT_EQ(e.polarisation, 0.99f);
  EXPECT_TRUE(e.distance_defined);
  EXPECT_EQ(e.sample_distance, 0.3f);
  EXPECT_TRUE(e.beam_centre_defined);
  EXPECT_EQ(e.x_beam, 1024.0f);
  EXPECT_EQ(e.y_beam, 1024.0f);
  EXPECT_EQ(e.detector_rotation, 0.0f);
  EXPECT_TRUE(e.tilt_defined);
  EXPECT_EQ(e.tilt_plane_rotation, 0.0f);
  EXPECT_EQ(e.tilt_angle, 0.0f);
  EXPECT_TRUE(e.two_theta_defined);
  EXPECT_TRUE(e.vertical_2theta);
  EXPECT_EQ(e.two_theta, 0.0);
  EXPECT_FALSE(e.goniometer_defined);
  // The value is reset from 1.5 even though its group ends up undefined.
  EXPECT_EQ(e.chi_end, 0.0);
  EXPECT_TRUE(e.orientation_defined);
  EXPECT_TRUE(e.view_from_sample);
  EXPECT_FALSE(e.cell_defined);
  // The cell gets usable numbers while its flag stays false, so the flag and not the value tells
  // whether a cell is known.
  EXPECT_EQ(e.cell_a, 6.14f);
  EXPECT_EQ(e.cell_c, 6.14f);
  EXPECT_EQ(e.cell_alpha, 90.0f);
  EXPECT_EQ(e.cell_gamma, 90.0f);
  EXPECT_FALSE(e.ub_defined);
  EXPECT_FALSE(e.monitor_defined);
  EXPECT_FALSE(e.attenuation_defined);

  // Fields without a default keep what they held.
  EXPECT_EQ(e.ub_matrix[ub_index(2, 3)], 7.0f);
  EXPECT_EQ(e.ub_inverse[0], 3.0f);
  EXPECT_EQ(e.monitor, 11.0f);
  EXPECT_EQ(e.attenuation, 0.5f);
  EXPECT_EQ(e.detection_depth, 1.0e-3f);
  EXPECT_EQ(e.detection_attenuation, 0.25f);
  EXPECT_EQ(e.detector_offset, 0.125f);
}

TEST_F(ExperimentDefaultsTest, BadStatusOnlyRecordsPosition) {
  EXPERIMENT_RECORD e;
  status = TVO_BASE + 5;
  TVO_DEF_EXPERIMENT(e, status);
  EXPECT_EQ(status, TVO_BASE + 5);
  // The status keeps its incoming value and the record still equals a new one, so no default was
  // set before the status was tested.
  EXPECT_EQ(e, EXPERIMENT_RECORD{});
  // The expected text is 34 characters long; only that much is compared, so padding behind it does
  // not matter.
  EXPECT_EQ(io_error_position().substr(0, 34), "Subroutine TVO_DEF_EXPERIMENT V0.1");
}

}  // namespace
}  // namespace experiment_defaults_test
