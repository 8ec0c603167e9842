// What the detector corrections keep for the run: the calibration commands'
// settings and working state, the spline writer's file name, the table
// writer's flat-field answer, the correction step's settings, and the two
// services of the correction step that tests replace (the reading of a
// correction image and the pause after a prompt box).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "distortion/calibration_state.h"
#include "distortion/distortion_types.h"
#include "records/input_options.h"

namespace talvo {

// Reads the named image file into a record and its experiment record, the
// format found from the name and contents; a file that cannot be read
// leaves the record's defined flag as it was and the status good.
using correction_image_reader = void (*)(const INPUT_OPTIONS_BLOCK& options, const std::vector<std::string>& prompt,
                                         std::string& file_name, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment,
                                         int32_t& status);
using correction_pause = void (*)(float seconds, int32_t& status);

struct distortion_state_block {
  std::string spline_output_file = "spatial.spline";
  bool lut_store_flat_field = true;
  CORRECTION_SETTINGS correction;
  correction_image_reader read_image = nullptr;  // nullptr: the program's own
  correction_pause pause = nullptr;              // nullptr: IO_SLEEP
  grid_search_settings grid_search;
  calibration_answers answers;
  decay_settings decay;
  xrii_settings xrii;
  calibration_menu_state calibration;
};

distortion_state_block& distortion_state();
void distortion_state_reset_for_tests();

}  // namespace talvo
