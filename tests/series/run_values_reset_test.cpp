// The settings that commands and interfaces keep for the run live in their
// subsystems' state objects: one call of the subsystems' resets (the one the
// test environment makes before each test) puts each back to its value at
// program start, so a value left by one test is gone in the next.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/one_d_transforms.h"
#include "calibration/kr19/kr19_interface.h"
#include "dialogue/state_resets.h"
#include "fitting/kanu/kanu_interface.h"
#include "fitting/kanu/kanu_model.h"
#include "fitting/peaks/peak_search_gui.h"
#include "fitting/twod/twod_interface.h"
#include "graphics/system/editors/style_editors.h"
#include "series/crystallography/xtal_interface.h"
#include "series/rmap/rmap_run_state.h"

namespace talvo::run_values_reset_test {
namespace {

// One row of the table: change must put the state in a condition for which at_program_start
// returns false, otherwise the row shows nothing about the reset. The predicate may also look at
// neighbouring fields that change leaves alone, as the alarm flag beside alarm_seconds.
struct kept_value {
  const char* name;
  // Changes are not undone one by one; they pile up until the single reset at the end of the test.
  std::function<void()> change;           // as a command of the run would
  std::function<bool()> at_program_start;
};

// Rows may share a state object, as the two on kr19_state() do. Each predicate must then keep to
// fields that no earlier row changes, because the start check of a row runs after the changes of
// the rows before it.
const std::vector<kept_value>& kept_values() {
  // Built once, but the functions capture nothing and fetch their state object at each call, so
  // the table holds no old values across a reset.
  static const std::vector<kept_value> table = {
      {"crystallography alarm", [] { xtal_run_state().alarm_seconds = 5; },
       [] { return xtal_run_state().alarm_seconds == 200 && !xtal_run_state().alarm; }},
      {"reciprocal volume file", [] { rmap_run().volume_file = "left_behind.vol"; },
       [] { return rmap_run().volume_file.empty(); }},
      {"projection scan", [] { calibration_state().projection.maximum_d = 7.0f; },
       [] { return calibration_state().projection.maximum_d == 50.0f && calibration_state().projection.geometry; }},
      {"1-D transform", [] { one_d_transform_settings().a = 3; },
       [] { return one_d_transform_settings().a == 1 && !one_d_transform_settings().log_x; }},
      {"KR19 calibrant", [] { calibration_state().kr19_calibrant.keys_read = true; },
       [] {
         const KR19_CALIBRANT_SETTINGS& s = calibration_state().kr19_calibrant;
         return !s.keys_read && s.sections == 90;
       }},
      {"KR19 interface", [] { kr19_state().display_type = "masked_image"; },
       [] { return kr19_state().display_type == "image" && kr19_state().end_azimuth == 6.283185f; }},
      {"KR19 input", [] { kr19_state().input_images = 2; }, [] { return kr19_state().input_images == 1; }},
      {"style editors", [] { gs_editor_memory().next_arrow = 7; },
       [] { return gs_editor_memory().next_arrow == 1 && gs_editor_memory().last_curve == 1; }},
      {"peak search", [] { peak_search_state().initialised = true; },
       [] { return !peak_search_state().initialised; }},
      {"KANU interface", [] { kanu_state().first_visit = false; },
       [] { return kanu_state().first_visit && kanu_state().display_mode == "image"; }},
      {"KANU model", [] { kanu_model().parameters.count = 3; },
       [] { return kanu_model().parameters.count == 0 && kanu_model().text.lines.empty(); }},
      {"2-D fit", [] { twod_fit_state().model_defined = true; },
       [] { return !twod_fit_state().model_defined && twod_fit_state().results_text.empty(); }},
  };
  return table;
}

TEST(RunValuesReset, EachKeptValueIsBackAtProgramStart) {
  for (const kept_value& v : kept_values()) {
    EXPECT_TRUE(v.at_program_start()) << v.name << " at the start of the test";
    v.change();
    // Proves that the predicate notices the change: with a set to 3, the test for a == 1 must
    // fail. Without this, a predicate blind to the changed field would pass below even if the
    // reset did nothing.
    EXPECT_FALSE(v.at_program_start()) << v.name << " after the change";
  }
  // Called once, after every row has been changed, so this one call has to restore them all
  // together.
  reset_subsystem_states();
  for (const kept_value& v : kept_values()) EXPECT_TRUE(v.at_program_start()) << v.name << " after the reset";
}

}  // namespace
}  // namespace talvo::run_values_reset_test
