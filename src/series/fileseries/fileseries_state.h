// What the file series operations keep for the run: each operation's saved
// answers and, for the tests, the pause after a prompt box.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "distortion/distortion_types.h"
#include "fileio/stream/image_size_watch.h"
#include "records/input_options.h"
#include "records/results_vectors.h"
#include "series/fileseries/file_series.h"

namespace talvo {

using fileseries_pause = void (*)(float seconds, int32_t& status);
// The results-vectors menu, which belongs to the program's interfaces: the
// program installs it before it opens the file series menu.
using fileseries_results_menu = void (*)(const INPUT_OPTIONS_BLOCK& options, EXPERIMENT_RECORD& experiment,
                                         RESULTS_VECTORS_RECORD& results, IMAGE_RECORD& data, int32_t& status);

struct fileseries_state_block {
  // The size of the image in the first file of the last series defined.
  image_file_size first_file_size;

  // The increments offered again by STATISTICS and by AVERAGE/SUMMATION.
  int32_t statistics_step = 1;
  int32_t average_step = 1;

  // PROJECTIONS.
  bool projection_subtract = true;
  std::string projection_background = "background.dat";
  std::string projection_extension = "cvo";

  // INTEGRATE.
  CORRECTION_SETTINGS corrections;
  bool save_scans = true;
  std::string scan_extension = "int";
  int32_t scan_type = 1;
  float maximum_d = 20.0f;
  bool conserve_intensity = false;
  bool geometrical_correction = true;
  bool save_parameters = false;
  std::string parameters_file;
  bool use_lut = true;
  bool parallax = false;
  std::string last_file_handled;
  TVO_FILE_SERIES integration_series;

  // COMPOSITE: the choices of the control form, the series and background
  // file last used, and the experiment records their input fills (the
  // program's own records are not touched).
  bool composite_subtract = true;
  bool composite_roi = true;
  std::string composite_background;
  TVO_FILE_SERIES composite_series;
  EXPERIMENT_RECORD composite_experiment;
  EXPERIMENT_RECORD composite_background_experiment;

  // What the file series menu drew last, for DISPLAY, OPTIONS and PRINT.
  std::string print_type;

  fileseries_pause pause = nullptr;  // nullptr: IO_SLEEP
  fileseries_results_menu results_menu = nullptr;
};

fileseries_state_block& fileseries_state();
void fileseries_state_reset_for_tests();

}  // namespace talvo
