/*
 * Checks how an EXPERIMENT_RECORD travels through the key and value database: TVO_SET_EXPERIMENT
 * writes its defined groups as text under fixed keys, and TVO_INQ_EXPERIMENT reads keys back into
 * a record and sets the flags. Tests either store a record and look at the keys, or put single
 * keys by hand and look at the record. The database is shared state, so it is emptied around each
 * test. The cases also cover older keys, incomplete groups, text that does not convert, a full
 * database and a bad status on entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/experiment_record.h"
#include "support/capture.h"

using namespace talvo;

namespace experiment_database_test {
namespace {

// Fixture with small helpers over the database routines. They use the inherited status, so a test
// that makes it bad must reset it before it uses them again.
class ExperimentDatabaseTest : public talvo::test::FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    // Emptied here and again in TearDown, so that a test neither inherits entries nor leaves its
    // own behind.
    database_reset_for_tests();
  }
  void TearDown() override {
    database_reset_for_tests();
    FreshRun::TearDown();
  }

  // Names of the database entries in storing order.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int n = 1;; ++n) {
      std::string name, value;
      int length = 0, code = 2;
      // A negative number asks for an entry by position instead of by name: -1 is the first one
      // stored. The first code other than 0 marks the end of the list.
      IO_ACCESS_DATABASE(-n, name, length, value, code, status);
      if (code != 0) break;
      out.emplace_back(trim_blanks(name));
    }
    return out;
  }

  void put(std::string_view key, std::string_view text) {
    // The return code is not looked at, so an entry that could not be stored shows only when it is
    // read back.
    int code = 0;
    IO_SET_KEYVALUE(key, static_cast<int>(text.size()), text, code, status);
  }

  std::string text(std::string_view key) {
    std::string value;
    int length = 0, code = 2;
    IO_INQ_KEYVALUE(key, length, value, code, status);
    // The length says how much of the value counts. "<absent>" keeps a failed lookup apart from an
    // entry with empty text.
    return code == 0 ? value.substr(0, static_cast<std::size_t>(length)) : std::string("<absent>");
  }

  float real(std::string_view key) {
    // No test stores -999, so a lookup that leaves it untouched shows as a mismatch.
    float value = -999.0f;
    int code = 2;
    IO_INQ_RKEYVALUE(key, value, code, status);
    return value;
  }
};

// A record with every group defined and every keyed value distinct.
EXPERIMENT_RECORD full_record() {
  // The three logical values are false, the opposite of what TVO_DEF_EXPERIMENT sets, so a default
  // slipping in would be noticed. Monitor, attenuation and the other fields without keys are not
  // set, which lets the record compare equal after a round trip.
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = true;
  e.x_pixel_size = 1.5e-4f;
  e.y_pixel_size = 2.5e-4f;
  e.detector_gain = 3.0f;
  e.wavelength_defined = true;
  e.wavelength = 7.5e-11f;
  e.polarisation_defined = true;
  e.correct_polarisation = false;
  e.polarisation = 0.95f;
  e.distance_defined = true;
  e.sample_distance = 0.125f;
  e.beam_centre_defined = true;
  e.x_beam = 512.5f;
  e.y_beam = 498.25f;
  e.detector_rotation = 0.5f;
  e.tilt_defined = true;
  e.tilt_plane_rotation = -1.25f;
  e.tilt_angle = 0.0625f;
  e.two_theta_defined = true;
  e.vertical_2theta = false;
  e.two_theta = 0.75;
  e.goniometer_defined = true;
  e.chi_start = 0.5;
  e.chi_end = 1.0;
  e.phi_start = -0.25;
  e.phi_end = 2.0;
  e.omega_start = 0.125;
  e.omega_end = 3.5;
  e.orientation_defined = true;
  e.view_from_sample = false;
  e.cell_defined = true;
  e.cell_a = 4.5f;
  e.cell_b = 5.5f;
  e.cell_c = 6.5f;
  e.cell_alpha = 91.0f;
  e.cell_beta = 92.0f;
  e.cell_gamma = 120.0f;
  e.ub_defined = true;
  // Each element spells its position, so a swap of rows and columns is visible: row 1, column 2
  // holds 12, and a transposed matrix would have 21 there.
  for (int row = 1; row <= 3; ++row)
    for (int column = 1; column <= 3; ++column)
      e.ub_matrix[ub_index(row, column)] = static_cast<float>(10 * row + column);
  e.detector_offset = 0.25f;
  return e;
}

TEST_F(ExperimentDatabaseTest, DefaultsAreStoredInOrderWithoutTheUndefinedGroups) {
  EXPERIMENT_RECORD e;
  TVO_DEF_EXPERIMENT(e, status);
  TVO_SET_EXPERIMENT(e, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The goniometer, cell and UB groups are undefined by default and add no keys. The detector
  // offset has no flag and is stored even so.
  EXPECT_EQ(names(), (std::vector<std::string>{"X_PIXEL_SIZE", "Y_PIXEL_SIZE", "DETECTOR_GAIN", "WAVELENGTH",
                                                "POLARISATION", "CORRECT_POLARISATION", "DETECTOR_DISTANCE",
                                                "X_BEAM_CENTRE", "Y_BEAM_CENTRE", "TILT_ROTATION", "TILT_ANGLE",
                                                "DETECTOR_ROTATION", "DETECTOR_TWO_THETA", "VERTICAL_2THETA",
                                                "VIEW_FROM_SAMPLE", "DETECTOR_OFFSET"}));
  EXPECT_EQ(text("CORRECT_POLARISATION"), "TRUE");
  EXPECT_EQ(text("VIEW_FROM_SAMPLE"), "TRUE");
  EXPECT_EQ(real("WAVELENGTH"), 1.0e-10f);
  EXPECT_EQ(real("DETECTOR_DISTANCE"), 0.3f);
}

TEST_F(ExperimentDatabaseTest, EveryGroupStoredInOrderAndReadBack) {
  const EXPERIMENT_RECORD e = full_record();
  TVO_SET_EXPERIMENT(e, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The 16 default keys plus 6 for the goniometer, 6 for the cell and 9 for the matrix make 37.
  // The goniometer keys come in before VIEW_FROM_SAMPLE and the others before DETECTOR_OFFSET, so
  // the offset stays last.
  EXPECT_EQ(names(),
            (std::vector<std::string>{
                "X_PIXEL_SIZE",      "Y_PIXEL_SIZE",      "DETECTOR_GAIN",      "WAVELENGTH",
                "POLARISATION",      "CORRECT_POLARISATION", "DETECTOR_DISTANCE", "X_BEAM_CENTRE",
                "Y_BEAM_CENTRE",     "TILT_ROTATION",     "TILT_ANGLE",         "DETECTOR_ROTATION",
                "DETECTOR_TWO_THETA", "VERTICAL_2THETA",  "CHI_START",          "CHI_END",
                "PHI_START",         "PHI_END",           "OMEGA_START",        "OMEGA_END",
                "VIEW_FROM_SAMPLE",  "A_UNIT_CELL",       "B_UNIT_CELL",        "C_UNIT_CELL",
                "ALPHA_UNIT_CELL",   "BETA_UNIT_CELL",    "GAMMA_UNIT_CELL",    "UB_1_1",
                "UB_1_2",            "UB_1_3",            "UB_2_1",             "UB_2_2",
                "UB_2_3",            "UB_3_1",            "UB_3_2",             "UB_3_3",
                "DETECTOR_OFFSET"}));
  // The key names the row first: UB_1_2 holds row 1, column 2.
  EXPECT_EQ(real("UB_1_2"), 12.0f);
  EXPECT_EQ(real("UB_3_1"), 31.0f);
  EXPECT_EQ(text("CORRECT_POLARISATION"), "FALSE");

  // Read back into an empty record: every keyed value and every flag.
  EXPERIMENT_RECORD back;
  TVO_INQ_EXPERIMENT(back, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPERIMENT_RECORD expected = e;
  // The comparison is exact, so the stored text must carry enough digits to give back the same
  // number.
  EXPECT_EQ(back, expected);
}

TEST_F(ExperimentDatabaseTest, FieldsWithoutKeysAreNeitherStoredNorRead) {
  EXPERIMENT_RECORD e = full_record();
  e.ub_inverse[4] = 5.0f;
  e.monitor_defined = true;
  e.monitor = 100.0f;
  e.attenuation_defined = true;
  e.attenuation = 0.5f;
  e.detection_depth = 1.0e-3f;
  e.detection_attenuation = 0.2f;
  // A hand-made entry under a name that looks like a field. Storing must not replace it with
  // 1.0e-3, and reading must not bring 7.0 into the record.
  put("DETECTION_DEPTH", "7.0");
  TVO_SET_EXPERIMENT(e, status);
  EXPECT_EQ(text("DETECTION_DEPTH"), "7.0");
  EXPECT_EQ(text("DETECTION_ATTENUATION"), "<absent>");

  EXPERIMENT_RECORD back;
  TVO_INQ_EXPERIMENT(back, status);
  EXPECT_EQ(back.ub_inverse[4], 0.0f);
  EXPECT_FALSE(back.monitor_defined);
  EXPECT_EQ(back.monitor, 0.0f);
  EXPECT_FALSE(back.attenuation_defined);
  EXPECT_EQ(back.detection_depth, 0.0f);
}

TEST_F(ExperimentDatabaseTest, AnUndefinedGroupLeavesTheOlderValueInTheDatabase) {
  put("WAVELENGTH", "1.5E-10");
  EXPERIMENT_RECORD e;
  TVO_DEF_EXPERIMENT(e, status);
  // An undefined group is skipped when storing, not deleted: 5.0e-10 is not written and the
  // earlier entry survives.
  e.wavelength_defined = false;
  e.wavelength = 5.0e-10f;
  TVO_SET_EXPERIMENT(e, status);
  EXPECT_EQ(text("WAVELENGTH"), "1.5E-10");

  // Reading goes by the keys present, so the older entry turns the flag on again and replaces the
  // value. Clearing a flag and storing therefore does not remove a group.
  TVO_INQ_EXPERIMENT(e, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(e.wavelength_defined);
  EXPECT_EQ(e.wavelength, 1.5e-10f);
}

TEST_F(ExperimentDatabaseTest, OlderKeysAreReadOnlyWhenTheNewOnesAreMissing) {
  put("SAMPLE_DISTANCE", "0.2");
  put("PEAK_SEARCH_DET_GAIN", "4.0");
  EXPERIMENT_RECORD e;
  TVO_INQ_EXPERIMENT(e, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(e.distance_defined);
  EXPECT_EQ(e.sample_distance, 0.2f);
  EXPECT_EQ(e.detector_gain, 4.0f);

  // The older keys are still in the database, so these reads show that the newer ones win when
  // both are there.
  put("DETECTOR_DISTANCE", "0.4");
  put("DETECTOR_GAIN", "2.0");
  EXPERIMENT_RECORD f;
  TVO_INQ_EXPERIMENT(f, status);
  EXPECT_TRUE(f.distance_defined);
  EXPECT_EQ(f.sample_distance, 0.4f);
  EXPECT_EQ(f.detector_gain, 2.0f);
}

TEST_F(ExperimentDatabaseTest, GroupsReadOnlyWhenTheirFirstKeyIsThere) {
  // CHI_START alone: the goniometer is defined, the missing end stays.
  put("CHI_START", "0.5");
  // B_UNIT_CELL without A_UNIT_CELL: the cell is not read at all.
  put("B_UNIT_CELL", "9.0");
  // UB_2_2 without UB_1_1: the matrix is not read.
  put("UB_2_2", "3.0");
  EXPERIMENT_RECORD e;
  // The defaults give the fields known values, so a field that was not read can be told apart:
  // cell_b must stay 6.14 and not become 9.0.
  TVO_DEF_EXPERIMENT(e, status);
  TVO_INQ_EXPERIMENT(e, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(e.goniometer_defined);
  EXPECT_EQ(e.chi_start, 0.5);
  EXPECT_EQ(e.chi_end, 0.0);
  EXPECT_FALSE(e.cell_defined);
  EXPECT_EQ(e.cell_b, 6.14f);
  EXPECT_FALSE(e.ub_defined);
  EXPECT_EQ(e.ub_matrix[ub_index(2, 2)], 0.0f);
}

TEST_F(ExperimentDatabaseTest, SecondKeysAreReadWithoutTheFirst) {
  put("Y_PIXEL_SIZE", "2.0E-4");
  put("CORRECT_POLARISATION", "FALSE");
  put("Y_BEAM_CENTRE", "100.0");
  put("TILT_ANGLE", "0.5");
  put("VERTICAL_2THETA", "FALSE");
  put("DETECTOR_ROTATION", "0.25");
  EXPERIMENT_RECORD e;
  // Set to true so that the stored FALSE makes a visible change.
  e.correct_polarisation = true;
  e.vertical_2theta = true;
  TVO_INQ_EXPERIMENT(e, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(e.y_pixel_size, 2.0e-4f);
  EXPECT_FALSE(e.correct_polarisation);
  EXPECT_EQ(e.y_beam, 100.0f);
  EXPECT_EQ(e.tilt_angle, 0.5f);
  EXPECT_FALSE(e.vertical_2theta);
  EXPECT_EQ(e.detector_rotation, 0.25f);
  // Their groups are not marked defined by them.
  EXPECT_FALSE(e.pixel_sizes_defined);
  EXPECT_FALSE(e.polarisation_defined);
  EXPECT_FALSE(e.beam_centre_defined);
  EXPECT_FALSE(e.tilt_defined);
  EXPECT_FALSE(e.two_theta_defined);
}

TEST_F(ExperimentDatabaseTest, ValuesThatDoNotConvertLeaveTheFieldAndTheFlag) {
  put("X_PIXEL_SIZE", "abc");
  put("WAVELENGTH", "1.0E-10");
  // Lower case is not accepted as a logical value. The field was true already, so it is the
  // orientation flag staying false that shows this.
  put("VIEW_FROM_SAMPLE", "true");
  put("DETECTOR_DISTANCE", "far");
  put("SAMPLE_DISTANCE", "0.2");
  EXPERIMENT_RECORD e;
  e.x_pixel_size = 1.0e-4f;
  e.view_from_sample = true;
  TVO_INQ_EXPERIMENT(e, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(e.x_pixel_size, 1.0e-4f);
  EXPECT_FALSE(e.pixel_sizes_defined);
  // One value that does not convert does not stop the reading of the others.
  EXPECT_TRUE(e.wavelength_defined);
  EXPECT_TRUE(e.view_from_sample);
  EXPECT_FALSE(e.orientation_defined);
  // A present distance that does not convert is not "missing": the older
  // key is not consulted.
  EXPECT_EQ(e.sample_distance, 0.0f);
  EXPECT_FALSE(e.distance_defined);
}

TEST_F(ExperimentDatabaseTest, FlagsAreNeverCleared) {
  // The database is empty here, so each group flag starts set with no key to support it, and
  // reading must leave the record exactly as it was.
  EXPERIMENT_RECORD e = full_record();
  e.monitor_defined = true;
  e.attenuation_defined = true;
  const EXPERIMENT_RECORD before = e;
  TVO_INQ_EXPERIMENT(e, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(e, before);
}

TEST_F(ExperimentDatabaseTest, AFullDatabaseIsNotReported) {
  // 400 entries: new keys are dropped, keys already there are replaced.
  put("WAVELENGTH", "1.0E-10");
  // A new name on each pass raises the count by one until the limit. WAVELENGTH was put first and
  // so has its place among the 400.
  for (int i = 1; database_count() < DATABASE_MAX_ENTRIES; ++i) put("FILLER_" + std::to_string(i), "x");
  EXPERIMENT_RECORD e = full_record();
  TVO_SET_EXPERIMENT(e, status);
  EXPECT_EQ(status, STATUS_GOOD);
  // Replacing needs no free place, so this value goes from 1.0E-10 to 7.5e-11, while X_PIXEL_SIZE
  // finds no room. The status stays good in both cases.
  EXPECT_EQ(real("WAVELENGTH"), 7.5e-11f);
  EXPECT_EQ(text("X_PIXEL_SIZE"), "<absent>");
}

TEST_F(ExperimentDatabaseTest, BadStatusOnlyRecordsThePosition) {
  EXPERIMENT_RECORD e = full_record();
  status = TVO_BASE + 7;
  TVO_SET_EXPERIMENT(e, status);
  // With a bad status on entry nothing is stored; the routine only leaves its name as the error
  // position.
  EXPECT_EQ(database_count(), 0);
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine TVO_SET_EXPERIMENT V0.1");

  // The entry below has to be stored under a good status. It gives the read something to find, so
  // an unchanged record shows that the read was really skipped.
  IO_STATUS_RESET(status);
  put("WAVELENGTH", "2.0E-10");
  status = TVO_BASE + 7;
  EXPERIMENT_RECORD f;
  TVO_INQ_EXPERIMENT(f, status);
  EXPECT_EQ(f, EXPERIMENT_RECORD{});
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine TVO_INQ_EXPERIMENT V0.1");
}

}  // namespace
}  // namespace experiment_database_test
