/*
 * Checks how texts stored in the keyvalue database become the program's settings at start-up: the
 * input options, the experiment record and the graphics part of the main state. A test stores
 * keys, runs TVO_INP_DATASTORE through the fixture, then looks at the status, the two records and
 * the graphics store. The database and the main state outlive a single run, so a key stored early
 * in a test still acts on its later runs until it is overwritten or the database is reset. Tests
 * that run more than once therefore reset the main state alone when they want the same keys
 * applied to fresh graphics.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/database.h"
#include "dialogue/messages.h"
#include "main/records/main_state.h"
#include "main/records/startup_settings.h"
#include "support/capture.h"

using namespace talvo;
using talvo::test::ConsoleCapture;

namespace {

// GoogleTest builds a new fixture for each test, which renews the two records but not the database
// or main state reached through functions; these are reset by hand.
class StartupSettingsTest : public talvo::test::FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    database_reset_for_tests();
    main_state_reset_for_tests();
  }
  // Cleared again after the test, so that keys and graphics settings do not reach whichever test
  // runs next in the same process.
  void TearDown() override {
    database_reset_for_tests();
    main_state_reset_for_tests();
    FreshRun::TearDown();
  }

  // Stores the text as it is given, so a test can choose spellings and blanks freely. It shares
  // the fixture's status with the next run.
  void put(std::string_view key, std::string_view text) {
    int code = 0;
    IO_SET_KEYVALUE(key, static_cast<int>(text.size()), text, code, status);
  }

  // Runs the start-up settings with the console captured.
  void run(bool graphics_on) {
    // Each run replaces the console text of the one before, while the experiment and options keep
    // what the last run left in them.
    ConsoleCapture out;
    TVO_INP_DATASTORE(graphics_on, experiment, options, status);
    console = out.text();
  }

  graphics_interim_store& graphics() { return main_state().graphics; }

  EXPERIMENT_RECORD experiment;
  INPUT_OPTIONS_BLOCK options;
  std::string console;
};

TEST_F(StartupSettingsTest, EmptyDatabaseGivesTheDefaults) {
  // Values the block and the record held before must not survive.
  for (int n = 1; n <= INPUT_OPTIONS_BLOCK::COUNT; ++n) options.flag(n) = n == 1;
  experiment.wavelength = 9.0f;
  experiment.wavelength_defined = false;
  run(true);
  ASSERT_EQ(status, STATUS_GOOD);
  // The flags were preset to the opposite of what is expected here, so a flag that the run failed
  // to write would show.
  EXPECT_FALSE(options.automatic_input_from_cif);
  for (int n = 2; n <= INPUT_OPTIONS_BLOCK::COUNT; ++n) EXPECT_TRUE(options.flag(n)) << n;
  // The expected record comes from the defaults routine itself, so the comparison covers the whole
  // record and follows a change of the defaults.
  EXPERIMENT_RECORD defaults;
  TVO_DEF_EXPERIMENT(defaults, status);
  EXPECT_EQ(experiment, defaults);
  // Nothing was handed to the graphics without display keys.
  EXPECT_EQ(graphics().colours_loaded, 0);
  EXPECT_FALSE(graphics().curve_1_set);
  EXPECT_EQ(console, "");
}

TEST_F(StartupSettingsTest, InputOptionsFromTheirKeys) {
  int code = 0;
  IO_SET_LKEYVALUE("AUXILIARY_INPUT_CELL", false, code, status);
  // The long keys are stored and read through the same typed routines.
  IO_SET_LKEYVALUE("AUXILIARY_INPUT_DETECTOR_DISTANCE", false, code, status);
  IO_SET_LKEYVALUE("AUXILIARY_INPUT_IMAGE_ORIENTATION", false, code, status);
  IO_SET_LKEYVALUE("AUXILIARY_INPUT_ATTENUATION", false, code, status);
  put("AUTOMATIC_INPUT_FROM_CIF", "true");  // not "TRUE": the default stays
  put("AUXILIARY_INPUT_TILT", "no");
  run(false);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(options.automatic_input_from_cif);
  // No key was stored for this option or for ub_matrix, so both show the default, true.
  EXPECT_TRUE(options.pixel_sizes);
  EXPECT_FALSE(options.detector_distance);
  // The stored "no" is not taken as false: the option keeps its default.
  EXPECT_TRUE(options.tilt);
  EXPECT_FALSE(options.image_orientation);
  EXPECT_FALSE(options.cell);
  EXPECT_TRUE(options.ub_matrix);
  EXPECT_FALSE(options.attenuation);

  put("AUTOMATIC_INPUT_FROM_CIF", "TRUE");
  run(false);
  EXPECT_TRUE(options.automatic_input_from_cif);
}

TEST_F(StartupSettingsTest, ExperimentGeometryFromTheDatabase) {
  put("WAVELENGTH", "1.5E-10");
  put("CHI_START", "0.25");
  run(false);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(experiment.wavelength, 1.5e-10f);
  EXPECT_TRUE(experiment.goniometer_defined);
  EXPECT_EQ(experiment.chi_start, 0.25);
  // No key was stored for the distance, so this is its default beside the two values read.
  EXPECT_EQ(experiment.sample_distance, 0.3f);
}

TEST_F(StartupSettingsTest, ColourTableByItsExactName) {
  struct Case {
    const char* text;
    bool graphics_on;
    int32_t table;  // 0: the colour table is left alone
  };
  // Blanks after the name are ignored, but a leading blank, lower case or a shortened name finds
  // no table.
  for (const Case c : {Case{"GREY-SCALE", true, 3}, Case{"COLOUR WHEEL", true, 1},
                       Case{"BLACK-PURPLE-WHITE", true, 11}, Case{"TEMPERATURE   ", true, 8},
                       Case{"grey-scale", true, 0}, Case{" GREY-SCALE", true, 0}, Case{"GREY", true, 0},
                       Case{"GREY-SCALE", false, 0}}) {
    SCOPED_TRACE(c.text);
    main_state_reset_for_tests();
    // Eight different values show that only the seventh entry changes: "GREY-SCALE" turns 1 2 3 4
    // 5 6 7 8 into 1 2 3 4 5 6 3 8.
    graphics().lut_style = {1, 2, 3, 4, 5, 6, 7, 8};
    put("COLOUR_TABLE", c.text);
    run(c.graphics_on);
    ASSERT_EQ(status, STATUS_GOOD);
    if (c.table > 0) {
      EXPECT_EQ(graphics().lut_style, (std::array<int32_t, 8>{1, 2, 3, 4, 5, 6, c.table, 8}));
      EXPECT_EQ(graphics().colours_loaded, 1);
    } else {
      EXPECT_EQ(graphics().lut_style, (std::array<int32_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
      EXPECT_EQ(graphics().colours_loaded, 0);
    }
  }
  EXPECT_EQ(colour_table_number("PSYCHOLOGIAL"), 6);
  EXPECT_EQ(colour_table_number(""), 0);
}

TEST_F(StartupSettingsTest, IntensityScalingAndTheYRangeOfGraphs) {
  struct Case {
    int mode;
    const char* minimum;
    const char* maximum;
    std::array<bool, 4> automatic;
    std::array<float, 4> region;
  };
  // Modes 0 to 3 must overwrite all four flags, and mode 4 none. Mode 1 expects the exact inverse
  // of this pattern, so no flag can pass by being left alone.
  const std::array<bool, 4> mixed{false, true, false, true};
  const std::array<float, 4> before{3.0f, -2.0f, 7.0f, 2.0f};
  // The second and fourth entries are the lower and upper y limits; 3.0 and 7.0 must stay. Mode 2
  // fixes the minimum and puts the upper limit one above it, 10 + 1 = 11. Mode 3 fixes the maximum
  // and puts the lower limit one below it, 20 - 1 = 19, although the earlier -2 was already under
  // 20.
  const std::vector<Case> cases = {
      {0, "10.0", "20.0", {true, true, true, true}, before},
      {1, "2.0", "5.0", {true, false, true, false}, {3.0f, 2.0f, 7.0f, 5.0f}},
      {2, "10.0", "20.0", {true, false, true, true}, {3.0f, 10.0f, 7.0f, 11.0f}},
      {3, "10.0", "20.0", {true, true, true, false}, {3.0f, 19.0f, 7.0f, 20.0f}},
      {4, "10.0", "20.0", mixed, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    main_state_reset_for_tests();
    graphics().auto_ddr = mixed;
    graphics().ddr = before;
    put("Z_SCALING_MODE", std::to_string(c.mode));
    put("Z_SCALING_MINIMUM", c.minimum);
    put("Z_SCALING_MAXIMUM", c.maximum);
    run(true);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(graphics().image_scale_mode, c.mode);
    EXPECT_EQ(graphics().auto_ddr, c.automatic);
    EXPECT_EQ(graphics().ddr, c.region);
    EXPECT_FALSE(graphics().log_z_scaling);
    EXPECT_TRUE(graphics().y_linear);
  }
  // The last case, mode 4, leaves the y range of graphs alone but still stores the limits for the
  // image.
  EXPECT_EQ(graphics().image_scale_minimum, 10.0f);
  EXPECT_EQ(graphics().image_scale_maximum, 20.0f);
}

TEST_F(StartupSettingsTest, LogarithmicScalingMakesTheYDataOfGraphsLogarithmic) {
  // Preset to false to show that logarithmic scaling changes the y axis only.
  graphics().x_linear = false;
  put("Z_SCALING_MODE", "0");
  put("Z_SCALING_LOG", "TRUE");
  run(true);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(graphics().log_z_scaling);
  EXPECT_FALSE(graphics().y_linear);
  EXPECT_FALSE(graphics().x_linear);

  // Without a stored mode nothing of the scaling is applied.
  main_state_reset_for_tests();
  // Needed because the mode "0" stored above would otherwise still be found and the scaling
  // applied.
  database_reset_for_tests();
  put("Z_SCALING_LOG", "TRUE");
  run(true);
  EXPECT_FALSE(graphics().log_z_scaling);
  EXPECT_TRUE(graphics().y_linear);

  // Nor without graphics.
  main_state_reset_for_tests();
  // "Z_SCALING_LOG" is still stored as "TRUE", so both keys are present and only the missing
  // graphics holds them back.
  put("Z_SCALING_MODE", "1");
  run(false);
  EXPECT_EQ(graphics().image_scale_mode, 0);
  EXPECT_FALSE(graphics().log_z_scaling);
  EXPECT_EQ(console, "");
}

TEST_F(StartupSettingsTest, ScalingTheGraphicsRefusesEndsTheSettings) {
  struct Case {
    const char* mode;
    const char* minimum;
    const char* maximum;
    int32_t expected;
  };
  // Modes outside 0 to 4 give one error, a minimum above the maximum another.
  for (const Case c : {Case{"5", "0.0", "1.0", GS_BASE + 17}, Case{"-1", "0.0", "1.0", GS_BASE + 17},
                       Case{"1", "5.0", "2.0", GS_BASE + 13}}) {
    SCOPED_TRACE(c.mode);
    // The case before leaves an error in status, and with a bad status the routine would do
    // nothing but record its position.
    IO_STATUS_RESET(status);
    main_state_reset_for_tests();
    put("Z_SCALING_MODE", c.mode);
    put("Z_SCALING_MINIMUM", c.minimum);
    put("Z_SCALING_MAXIMUM", c.maximum);
    put("AUTOMATIC_INPUT_FROM_CIF", "TRUE");
    experiment = EXPERIMENT_RECORD{};
    run(true);
    EXPECT_EQ(status, c.expected);
    // The later steps did nothing.
    EXPECT_EQ(experiment, EXPERIMENT_RECORD{});
    EXPECT_FALSE(options.automatic_input_from_cif);
  }
}

TEST_F(StartupSettingsTest, CurveStyleOfTheFirstCurve) {
  put("CURVE_STYLE_1", " T F T");
  run(true);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(graphics().curve_1_set);
  EXPECT_EQ(graphics().curve_1_style, (std::array<bool, 3>{true, false, true}));

  main_state_reset_for_tests();
  run(false);
  EXPECT_FALSE(graphics().curve_1_set);

  // A text that is not three logical fields still sets the style.
  main_state_reset_for_tests();
  // Read in fields of two characters, " T", "XX", " F": the first is true, the second cannot be
  // read, and the rest become false.
  put("CURVE_STYLE_1", " TXX F");
  run(true);
  EXPECT_TRUE(graphics().curve_1_set);
  EXPECT_EQ(graphics().curve_1_style, (std::array<bool, 3>{true, false, false}));
}

TEST_F(StartupSettingsTest, LogicalFieldsTable) {
  struct Case {
    const char* text;
    int read;
    std::array<bool, 3> flags;
  };
  // Three fields of two characters are read, and reading stops at the first bad or missing one:
  // "XX T" gives 0 although its second field is good. The first letter decides a field, so "TFTF"
  // is "TF", "TF" and reads as two trues.
  for (const Case c : {Case{" T F T", 3, {true, false, true}}, Case{"T F T ", 3, {true, false, true}},
                       Case{" t f", 2, {true, false, false}}, Case{".T.F.T", 3, {true, false, true}},
                       Case{"TFTF", 2, {true, true, false}}, Case{" F F F", 3, {false, false, false}},
                       Case{"XX T", 0, {false, false, false}}, Case{" T..", 1, {true, false, false}},
                       Case{"", 0, {false, false, false}}}) {
    SCOPED_TRACE(c.text);
    // Starting from true shows that fields not read are set to false rather than left alone.
    bool flags[3] = {true, true, true};
    EXPECT_EQ(read_logical_fields(c.text, 3, 2, flags), c.read);
    EXPECT_EQ((std::array<bool, 3>{flags[0], flags[1], flags[2]}), c.flags);
  }
}

TEST_F(StartupSettingsTest, BadStatusOnlyRecordsThePosition) {
  put("WAVELENGTH", "2.0E-10");
  // Set after the key is stored, since storing uses the same status.
  status = TVO_BASE + 3;
  TVO_INP_DATASTORE(false, experiment, options, status);
  EXPECT_EQ(status, TVO_BASE + 3);
  EXPECT_EQ(experiment, EXPERIMENT_RECORD{});
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine TVO_INP_DATASTORE V0.13");
}

TEST_F(StartupSettingsTest, InternalMemoriesCleared) {
  main_state().internal_memories = 4;
  TVO_DEF_INTERNALMEMORY(status);
  EXPECT_EQ(main_state().internal_memories, 0);
  // Set to 4 again because the first call cleared it; with a bad status the second call must leave
  // it.
  main_state().internal_memories = 4;
  status = TVO_BASE + 1;
  TVO_DEF_INTERNALMEMORY(status);
  EXPECT_EQ(main_state().internal_memories, 4);
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine TVO_DEF_INTERNALMEMORY V0.1");
}

}  // namespace
