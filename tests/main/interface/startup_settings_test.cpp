/*
 * Tests what the start-up settings do with values stored in the database: they fill the experiment
 * record and the input options, and with graphics on they also hand the colour table, intensity
 * scaling and first curve style to the graphics. A test stores keys as text, calls run(), then
 * compares the two records, the captured console text and what the graphics inquiries return. One
 * status goes through storing, setting and running, and since a bad one makes the settings do
 * nothing, a test that goes on after a failure has to reset it. Database, main state and graphics
 * store outlive a single run, so tests with several runs reset the ones whose old contents would
 * blur the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/dialogue_options.h"
#include "dialogue/console/messages.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/colour_tables.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/window_format.h"
#include "records/main_state.h"
#include "main/interface/startup_settings.h"
#include "support/capture.h"

using namespace talvo;
using talvo::test::ConsoleCapture;

namespace startup_settings_test {
namespace {


class StartupSettingsTest : public talvo::test::FreshRun {
 protected:
  // The base class is set up first and torn down last, so the resets here run inside its set-up.
  // Opening the graphics comes at the end because a fatal failure there must keep the test body
  // from running.
  void SetUp() override {
    FreshRun::SetUp();
    database_reset_for_tests();
    main_state_reset_for_tests();
    fresh_graphics();
  }
  void TearDown() override {
    close_graphics();
    database_reset_for_tests();
    main_state_reset_for_tests();
    FreshRun::TearDown();
  }

  // The graphics system as a run with graphics finds it: the store at its
  // defaults and the low-level graphics open (no window is needed for what
  // the settings hand over).
  void fresh_graphics() {
    // Tests call this again between cases with the graphics still open, so they are closed before
    // the stores are reset and reopened.
    close_graphics();
    gs_store_reset_for_tests();
    gs_window_format_reset_for_tests();
    pg_table_reset_for_tests();
    set_program_arguments(std::vector<std::string>{"talvo"});
    int32_t open_status = STATUS_GOOD;
    GS_OPEN_NOTERM(open_status);
    // A fatal assertion returns from this helper only. Called from SetUp it stops the test, but
    // called from a test body it marks a failure and the body goes on.
    ASSERT_EQ(open_status, STATUS_GOOD);
  }
  void close_graphics() {
    int32_t close_status = STATUS_GOOD;
    // Closes only what is open, so it can be called before the first opening and again in
    // TearDown.
    if (PG_INQ_OPEN(close_status)) PG_CLOSE(close_status);
  }

  // Stores the text as it is, blanks included, with its length passed along. The code is not
  // looked at; the result is judged by the shared status, which the following run() receives.
  void put(std::string_view key, std::string_view text) {
    int code = 0;
    IO_SET_KEYVALUE(key, static_cast<int>(text.size()), text, code, status);
  }

  // Runs the start-up settings with the console captured.
  void run(bool graphics_on) {
    // The capture lasts as long as this local, so its text is copied out before the return. Each
    // run replaces the console text of the run before.
    ConsoleCapture out;
    TVO_INP_DATASTORE(graphics_on, experiment, options, status);
    console = out.text();
  }

  // What the settings handed to the graphics, read through the inquiries.
  GS_LUT_STYLE lut_style() {
    GS_LUT_STYLE style;
    // The inquiries use a status of their own, so that reading a result neither depends on nor
    // changes the one the test checks.
    int32_t s = STATUS_GOOD;
    GS_INQLUTSTYLE(style, s);
    return style;
  }
  std::array<bool, 3> curve_1_style() {
    std::array<bool, 3> flags{};
    int32_t s = STATUS_GOOD;
    GS_INQ_CURVESTYLE(1, flags[0], flags[1], flags[2], s);
    return flags;
  }
  // The order is x minimum, y minimum, x maximum, y maximum, the same as in ddr(), so the y limits
  // are at 1 and 3.
  std::array<bool, 4> auto_ddr() {
    std::array<bool, 4> a{};
    int32_t s = STATUS_GOOD;
    GS_INQ_AUTODDR(a[0], a[1], a[2], a[3], s);
    return a;
  }
  std::array<float, 4> ddr() {
    std::array<float, 4> r{};
    int32_t s = STATUS_GOOD;
    GS_INQ_DDR(r[0], r[1], r[2], r[3], s);
    return r;
  }
  struct scaling {
    int32_t mode;
    float minimum, maximum;
  };
  scaling image_scale() {
    scaling v{};
    int32_t s = STATUS_GOOD;
    GS_INQ_IMAGESCALE(v.mode, v.minimum, v.maximum, s);
    return v;
  }
  bool log_z() {
    bool v = false;
    int32_t s = STATUS_GOOD;
    PG_INQ_LOGZSCALING(v, s);
    return v;
  }
  // The x flag comes first, then y; true means linear and false logarithmic.
  std::array<bool, 2> data_linear() {
    std::array<bool, 2> v{};
    int32_t s = STATUS_GOOD;
    GS_INQ_DATALOGLIN(v[0], v[1], s);
    return v;
  }

  // These are filled in place and keep their values from one run to the next within a test.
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
  EXPECT_FALSE(options.automatic_input_from_cif);
  // Before the run flag 1 was on and the rest were off, the reverse of what is expected now, so a
  // flag the settings skipped would show.
  for (int n = 2; n <= INPUT_OPTIONS_BLOCK::COUNT; ++n) EXPECT_TRUE(options.flag(n)) << n;
  EXPERIMENT_RECORD defaults;
  TVO_DEF_EXPERIMENT(defaults, status);
  EXPECT_EQ(experiment, defaults);
  // Nothing was handed to the graphics without display keys.
  EXPECT_EQ(lut_style().table, GS_LUT_STYLE{}.table);
  // This is the style the reset store gives curve 1, and it equals the text " T F T"; the curve
  // style test therefore starts from another one.
  EXPECT_EQ(curve_1_style(), (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(image_scale().mode, 0);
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
  // Not "FALSE", so this text does not turn the option off and the default stays on.
  put("AUXILIARY_INPUT_TILT", "no");
  run(false);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(options.automatic_input_from_cif);
  EXPECT_TRUE(options.pixel_sizes);
  EXPECT_FALSE(options.detector_distance);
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
  // 0.25 has an exact binary form, so comparing for equality is sound.
  EXPECT_EQ(experiment.chi_start, 0.25);
  // No key was stored for this one, so it shows the default next to the values read.
  EXPECT_EQ(experiment.sample_distance, 0.3f);
}

TEST_F(StartupSettingsTest, ColourTableByItsExactName) {
  struct Case {
    const char* text;
    bool graphics_on;
    int32_t table;  // 0: the colour table is left alone
  };
  // Trailing blanks are ignored, while another letter case, a leading blank or a shortened name
  // matches nothing. An unmatched name is no error: the status stays good and the console silent.
  for (const Case c : {Case{"GREY-SCALE", true, 3}, Case{"COLOUR WHEEL", true, 1},
                       Case{"BLACK-PURPLE-WHITE", true, 11}, Case{"TEMPERATURE   ", true, 8},
                       Case{"grey-scale", true, 0}, Case{" GREY-SCALE", true, 0}, Case{"GREY", true, 0},
                       Case{"GREY-SCALE", false, 0}}) {
    SCOPED_TRACE(c.text);
    main_state_reset_for_tests();
    fresh_graphics();
    GS_LUT_STYLE before;
    before.bar = false;
    before.orientation = 1;
    before.x_min = 0.25f;
    before.table = 7;
    before.levels = 12;
    GS_SET_LUTSTYLE(before, status);
    put("COLOUR_TABLE", c.text);
    // A copy, not a reference, as the run may write into this same table.
    const std::array<PG_COLOUR, 256> colours_before = pg_table().colours;
    run(c.graphics_on);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(console, "");
    // Only the table number changes, and the image colours are loaded from
    // that table with the kept number of levels.
    const GS_LUT_STYLE after = lut_style();
    EXPECT_EQ(after.table, c.table > 0 ? c.table : 7);
    EXPECT_FALSE(after.bar);
    EXPECT_EQ(after.orientation, 1);
    EXPECT_EQ(after.x_min, 0.25f);
    EXPECT_EQ(after.y_max, before.y_max);
    EXPECT_EQ(after.levels, 12);
    std::array<GS_RGB, 256> expected{};
    const int32_t first = pg_table().image_first;
    const int32_t last = pg_table().image_last;
    if (c.table > 0) {
      const GS_MASTER_TABLE& master = gs_master_table(c.table);
      // The expected colours are worked out from the master table with the 12 levels set above,
      // for the image colours first to last only.
      GS_CAL_COLOURTABLE(master.count, master.count, master.entries, first, last, 12, 256, expected.data(), status);
    }
    for (int32_t i = first; i <= last; ++i) {
      const PG_COLOUR& got = pg_table().colours[static_cast<std::size_t>(i)];
      const PG_COLOUR& old = colours_before[static_cast<std::size_t>(i)];
      const GS_RGB& e = expected[static_cast<std::size_t>(i)];
      if (c.table > 0) {
        EXPECT_EQ(got.red, e.red) << i;
        EXPECT_EQ(got.blue, e.blue) << i;
      } else {
        EXPECT_EQ(got.red, old.red) << i;
        EXPECT_EQ(got.green, old.green) << i;
      }
    }
  }
  EXPECT_EQ(gs_colour_table_number("PSYCHOLOGIAL"), 6);
  EXPECT_EQ(gs_colour_table_number(""), 0);
}

TEST_F(StartupSettingsTest, IntensityScalingAndTheYRangeOfGraphs) {
  struct Case {
    int mode;
    const char* minimum;
    const char* maximum;
    std::array<bool, 4> automatic;
    std::array<float, 4> region;
  };
  const std::array<bool, 4> mixed{false, true, false, true};
  const std::array<float, 4> before{3.0f, -2.0f, 7.0f, 2.0f};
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
    fresh_graphics();
    // The x limits start fixed and the y limits automatic, so modes 0 to 3 show that they turn the
    // x flags on, and mode 4 that it leaves all four alone.
    GS_SET_AUTODDR(mixed[0], mixed[1], mixed[2], mixed[3], status);
    GS_SET_DDR(before[0], before[1], before[2], before[3], status);
    ASSERT_EQ(status, STATUS_GOOD);
    put("Z_SCALING_MODE", std::to_string(c.mode));
    put("Z_SCALING_MINIMUM", c.minimum);
    put("Z_SCALING_MAXIMUM", c.maximum);
    run(true);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(image_scale().mode, c.mode);
    // A limit the mode fixes loses its automatic flag and takes the stored value. When only one is
    // fixed, the other is put 1 away from it: mode 2 with minimum 10 gives 10 to 11, mode 3 with
    // maximum 20 gives 19 to 20. The old y range of -2 to 2 plays no part.
    EXPECT_EQ(auto_ddr(), c.automatic);
    EXPECT_EQ(ddr(), c.region);
    EXPECT_FALSE(log_z());
    EXPECT_TRUE(data_linear()[1]);
    EXPECT_EQ(console, "");
  }
  // The last case was mode 4, so the stored limits reach the image scaling even when the graph's
  // range is left alone.
  EXPECT_EQ(image_scale().minimum, 10.0f);
  EXPECT_EQ(image_scale().maximum, 20.0f);
}

TEST_F(StartupSettingsTest, LogarithmicScalingMakesTheYDataOfGraphsLogarithmic) {
  // The x data start logarithmic, so the result shows that only the y flag is changed.
  GS_SET_DATALOGLIN(false, true, status);
  put("Z_SCALING_MODE", "0");
  put("Z_SCALING_LOG", "TRUE");
  run(true);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(log_z());
  EXPECT_EQ(data_linear(), (std::array<bool, 2>{false, false}));

  // Without a stored mode nothing of the scaling is applied.
  main_state_reset_for_tests();
  // Without this the mode stored above would still be found.
  database_reset_for_tests();
  fresh_graphics();
  put("Z_SCALING_LOG", "TRUE");
  run(true);
  EXPECT_FALSE(log_z());
  EXPECT_EQ(data_linear(), (std::array<bool, 2>{true, true}));

  // Nor without graphics.
  main_state_reset_for_tests();
  // The database is not reset here, so the logarithmic key is still stored and only the missing
  // graphics can keep it from being applied.
  fresh_graphics();
  put("Z_SCALING_MODE", "1");
  run(false);
  EXPECT_EQ(image_scale().mode, 0);
  EXPECT_FALSE(log_z());
  EXPECT_EQ(console, "");
}

TEST_F(StartupSettingsTest, ScalingTheGraphicsRefusesEndsTheSettings) {
  struct Case {
    const char* mode;
    const char* minimum;
    const char* maximum;
    int32_t expected;
  };
  // Modes 5 and -1 lie outside the accepted ones and give one error; a minimum of 5 above a
  // maximum of 2 gives another.
  for (const Case c : {Case{"5", "0.0", "1.0", GS_BASE + 17}, Case{"-1", "0.0", "1.0", GS_BASE + 17},
                       Case{"1", "5.0", "2.0", GS_BASE + 13}}) {
    SCOPED_TRACE(c.mode);
    // The refused case before left its error in the status, and with that the next run would do
    // nothing.
    IO_STATUS_RESET(status);
    main_state_reset_for_tests();
    fresh_graphics();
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
  // The curve starts with a style that no stored text gives, so that a
  // change shows.
  const std::array<bool, 3> untouched{false, true, false};
  GS_SET_CURVESTYLE(1, untouched[0], untouched[1], untouched[2], status);
  put("CURVE_STYLE_1", " T F T");
  run(true);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(curve_1_style(), (std::array<bool, 3>{true, false, true}));

  main_state_reset_for_tests();
  // The style text is still stored, so the curve keeping this style is due to the graphics being
  // off.
  GS_SET_CURVESTYLE(1, untouched[0], untouched[1], untouched[2], status);
  run(false);
  EXPECT_EQ(curve_1_style(), untouched);

  // A text that is not three logical fields still sets the style.
  main_state_reset_for_tests();
  put("CURVE_STYLE_1", " TXX F");
  run(true);
  // The second field, "XX", ends the reading after one good field, and the flags not read are set
  // to false.
  EXPECT_EQ(curve_1_style(), (std::array<bool, 3>{true, false, false}));
}

TEST_F(StartupSettingsTest, LogicalFieldsTable) {
  struct Case {
    const char* text;
    int read;
    std::array<bool, 3> flags;
  };
  // Three fields of two characters each are asked for. "TFTF" holds only "TF" and "TF", each true
  // by its first letter, so 2 are read. In "XX T" the first field fails, so the good second one is
  // never reached and the count is 0.
  for (const Case c : {Case{" T F T", 3, {true, false, true}}, Case{"T F T ", 3, {true, false, true}},
                       Case{" t f", 2, {true, false, false}}, Case{".T.F.T", 3, {true, false, true}},
                       Case{"TFTF", 2, {true, true, false}}, Case{" F F F", 3, {false, false, false}},
                       Case{"XX T", 0, {false, false, false}}, Case{" T..", 1, {true, false, false}},
                       Case{"", 0, {false, false, false}}}) {
    SCOPED_TRACE(c.text);
    // All start true, so a false in the result was written by the call, also for fields that were
    // not read.
    bool flags[3] = {true, true, true};
    EXPECT_EQ(read_logical_fields(c.text, 3, 2, flags), c.read);
    EXPECT_EQ((std::array<bool, 3>{flags[0], flags[1], flags[2]}), c.flags);
  }
}

TEST_F(StartupSettingsTest, BadStatusOnlyRecordsThePosition) {
  put("WAVELENGTH", "2.0E-10");
  status = TVO_BASE + 3;
  TVO_INP_DATASTORE(false, experiment, options, status);
  EXPECT_EQ(status, TVO_BASE + 3);
  EXPECT_EQ(experiment, EXPERIMENT_RECORD{});
  // The recorded position carries the routine's version, so a change of that text has to be
  // repeated here.
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine TVO_INP_DATASTORE V0.13");
}

TEST_F(StartupSettingsTest, InternalMemoriesCleared) {
  main_state().internal_memories = 4;
  TVO_DEF_INTERNALMEMORY(status);
  EXPECT_EQ(main_state().internal_memories, 0);
  // Set again after the clearing, so that a count of 4 at the end proves the call with a bad
  // status left it alone.
  main_state().internal_memories = 4;
  status = TVO_BASE + 1;
  TVO_DEF_INTERNALMEMORY(status);
  EXPECT_EQ(main_state().internal_memories, 4);
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine TVO_DEF_INTERNALMEMORY V0.1");
}

}  // namespace
}  // namespace startup_settings_test
