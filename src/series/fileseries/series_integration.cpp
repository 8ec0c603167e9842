#include "series/fileseries/series_integration.h"

#include <string>

#include "calibration/integration/integration_form.h"
#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "distortion/correction_form.h"
#include "distortion/correction_step.h"
#include "distortion/spline_file.h"
#include "fileio/commands/gui_input.h"
#include "fileio/commands/output_command.h"
#include "fileio/output_failure.h"
#include "graphics/system/session/macro_graphics.h"
#include "series/fileseries/fileseries_state.h"
#include "series/fileseries/series_definition.h"
#include "series/fileseries/series_integration_engine.h"
#include "series/fileseries/series_run.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {

constexpr std::string_view kSeriesIntegrationPosition = "Subroutine TVO_FSINTEGRATE V0.23";
constexpr int32_t kMaxKnots = 100;

void fetch_settings(talvo::fileseries_state_block& s, int32_t& status) {
  int code = 0;
  int length = 0;
  talvo::fetch_correction_settings(s.corrections, status);
  IO_INQ_LKEYVALUE("FS_INT_SAVE_1D", s.save_scans, code, status);
  IO_INQ_KEYVALUE("FS_INT_SAVE_EXT", length, s.scan_extension, code, status);
}


// How a correction image the user asked for came in.
enum class correction_input { used, left_out, end };

// Reads a correction image into a record of the first image's size. One
// that cannot be read is left out with the problem box (its record
// released); one smaller than the first image ends the routine with the
// size box.
correction_input correction_image(const talvo::INPUT_OPTIONS_BLOCK& options, std::string_view box,
                                  std::string_view info, std::string_view problem, std::string_view wrong_size,
                                  const std::string& file_name, const IMAGE_RECORD& first, IMAGE_RECORD& image,
                                  EXPERIMENT_RECORD& experiment, int32_t& status) {
  using namespace talvo;
  MacroGraphics& g = macro_graphics();
  IO_IMAGE_ALLOCATE(first.size.x, first.size.y, false, image, status);
  if (status != STATUS_GOOD) return correction_input::end;
  g.GS_PPROMPT({std::string(box)}, status);
  g.GS_UPDATE(status);
  series_pause(1.0f, status);
  IO_WRITE(info, status);
  image.defined = false;
  std::string name(trim_blanks(file_name));
  FIO_GUI_INPUT({}, FIO_INPUT_NAMED_FILE, options, name, image, experiment, status);
  if (status != STATUS_GOOD && status != STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
  if (status != STATUS_GOOD) return correction_input::end;
  if (!image.defined) {
    g.GS_FWARNING({std::string(problem)}, status);
    IO_IMAGE_FREE(image, status);
    return correction_input::left_out;
  }
  if (image.size.x < first.size.x || image.size.y < first.size.y) {
    g.GS_FWARNING({std::string(wrong_size)}, status);
    return correction_input::end;
  }
  return correction_input::used;
}

// Everything the call holds, released on every path.
struct series_work {
  IMAGE_RECORD dark;
  IMAGE_RECORD flat;
  IMAGE_RECORD corrected;
  talvo::DISTORTION_SPLINE spline;
};

// The integration form for the first image, its answers kept for the run
// and given to the setup; false when the routine ends. The proposed maximum
// angle and number of bins come from the region of the first image itself,
// which every run over the same series reads alike, never from whatever the
// current data holds (the result of the last run, once there was one).
bool integration_answers(bool kr19, const IMAGE_RECORD& first, talvo::fileseries_state_block& kept,
                         talvo::series_integration_setup& setup, int32_t& status) {
  using namespace talvo;
  int code = 0;
  IO_INQ_IKEYVALUE("SCAN_TYPE", kept.scan_type, code, status);
  IO_INQ_RKEYVALUE("MAXIMUM_D", kept.maximum_d, code, status);
  float maximum_2theta = 0.0f;
  float range_end = 0.0f;
  // The form offers the geometrical correction last chosen in the run.
  setup.lorentz_type = kept.geometrical_correction ? 1 : 0;
  TVO_INQ_INTEGRATE(kr19, kept.last_file_handled, first, first, setup.geometry, 0.0f, setup.outer_limit,
                    kept.scan_type, kept.maximum_d, kept.conserve_intensity, kept.geometrical_correction,
                    maximum_2theta, setup.bins, setup.lorentz_type, setup.bin_width, range_end, kept.save_parameters,
                    kept.parameters_file, kept.use_lut, kept.parallax, status);
  if (status == STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
  if (status != STATUS_GOOD) return false;
  IO_SET_IKEYVALUE("SCAN_TYPE", kept.scan_type, code, status);
  IO_SET_RKEYVALUE("MAXIMUM_D", kept.maximum_d, code, status);
  setup.scan_type = kept.scan_type;
  setup.maximum_d = kept.maximum_d;
  setup.conserve_intensity = kept.conserve_intensity;
  setup.use_lut = kept.use_lut;
  setup.parallax = kept.parallax;
  return true;
}

// Whether each scan is saved, and then in which format and with which
// extension, kept for the run; false when the routine ends.
bool saving_answers(talvo::fileseries_state_block& kept, std::string& format, int32_t& status) {
  using namespace talvo;
  MacroGraphics& g = macro_graphics();
  g.GS_BACKGROUND(status);
  g.GS_INPL({"SAVE EACH INTEGRATED SCAN TO FILE"}, {"\"YES\", to save scans in output files", "Click \"YES\" or \"NO\""},
            kept.save_scans, status);
  if (status == STATUS_GOOD) {
    int code = 0;
    IO_SET_LKEYVALUE("FS_INT_SAVE_1D", kept.save_scans, code, status);
  }
  if (status == STATUS_GOOD && kept.save_scans) {
    FIO_INP_OUTPUT(format, status);
    if (status == STATUS_GOOD)
      g.GS_INPC(true, "1-D SCAN OUTPUT FILE EXTENSION", {"Choose file extension for output files for 1-D scans"},
                {"Enter short character string"}, kept.scan_extension, status);
    if (status == STATUS_GOOD) talvo::store_trimmed_text("FS_INT_SAVE_EXT", kept.scan_extension, status);
  }
  if (status == STATUS_USER_ESCAPE) {
    IO_STATUS_RESET(status);
    return false;
  }
  if (status != STATUS_GOOD) {
    IO_STATUS_RESET(status);
    g.GS_FWARNING({"PROBLEM IN FORM INPUT"}, status);
    return false;
  }
  return true;
}

// The series shown in the graphics window while it runs.
class WindowDisplay : public talvo::SeriesIntegrationDisplay {
 public:
  void started(int32_t& status) override { talvo::series_started(status); }
  void working(std::string_view text, int32_t& status) override {
    talvo::macro_graphics().GS_FPROMPT({std::string(text)}, status);
    talvo::macro_graphics().GS_UPDATE(status);
  }
  void scan(const IMAGE_RECORD& scan, int32_t bins, std::string_view member, int32_t& status) override {
    talvo::show_profile(bins, scan.XAXIS.data(), scan.data.data(), member, scan.x_axis_label, status);
  }
};

}  // namespace

void TVO_FSINTEGRATE(bool kr19, const talvo::INPUT_OPTIONS_BLOCK& options, IMAGE_RECORD& current,
                     EXPERIMENT_RECORD& current_experiment, IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment,
                     int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kSeriesIntegrationPosition)) return;
  if (!series_entry_checked(current, kSeriesIntegrationPosition, status)) return;
  MacroGraphics& g = macro_graphics();
  fileseries_state_block& kept = fileseries_state();

  // The series; its first image is read into the memory.
  TVO_FILE_SERIES& series = kept.integration_series;
  int32_t defined = -2;
  TVO_DEF_FS(options, true, defined, memory, series, memory_experiment, status);
  if (defined != 0 || status != STATUS_GOOD) return;
  series_integration_setup setup;
  setup.geometry = memory_experiment;
  setup.kr19 = kr19;

  // Corrections.
  fetch_settings(kept, status);
  TVO_INP_CORRECTION(kept.corrections, status);
  if (status == STATUS_USER_ESCAPE) return IO_STATUS_RESET(status);
  if (status != STATUS_GOOD) return;
  talvo::store_correction_settings(kept.corrections, status);

  series_work work;
  const CORRECTION_SETTINGS& c = kept.corrections;
  if (c.dark_current) {
    const correction_input got =
        correction_image(options, "INPUT OF DARK CURRENT IMAGE", "INFO: Input of dark current image",
                         "PROBLEM INPUTTING THE DARK CURRENT IMAGE", "THE DARK CURRENT IMAGE IS THE WRONG SIZE",
                         c.dark_current_file, memory, work.dark, memory_experiment, status);
    if (got == correction_input::end) return;
    if (got == correction_input::used) {
      g.GS_BACKGROUND(status);
      setup.dark_current = &work.dark;
    }
  }
  if (c.flat_field) {
    // A smaller flat field cannot correct the whole of each image.
    const correction_input got =
        correction_image(options, "INPUT OF FLAT-FIELD IMAGE", "INFO: Input of flat-field image",
                         "PROBLEM INPUTTING THE FLAT-FIELD IMAGE", "THE FLAT-FIELD IMAGE IS THE WRONG SIZE",
                         c.flat_field_file, memory, work.flat, memory_experiment, status);
    if (got == correction_input::end) return;
    if (got == correction_input::used) {
      setup.flat_field = &work.flat;
      setup.flat_field_scale = c.flat_field_scale;
      setup.flat_field_multiplier = c.flat_field_multiplier;
    }
  }
  series_integration_progress progress;
  correct_series_image(setup, true, memory, progress, status);
  if (status != STATUS_GOOD) return;
  if (c.spatial_distortion) {
    work.spline.allocate(kMaxKnots, kMaxKnots);
    int32_t return_code = 0;
    TVO_IN_SPATIAL(true, kMaxKnots, kMaxKnots, kept.corrections.spline_file, return_code, work.spline, status);
    if (status != STATUS_GOOD) return;
    if (return_code != 0) {
      g.GS_FWARNING({"PROBLEM WITH SPATIAL DISTORTION FILE"}, status);
      return;
    }
    g.GS_FPROMPT({"1ST IMAGE: CORRECTING SPATIAL DISTORTION"}, status);
    g.GS_UPDATE(status);
    IO_WRITE("INFO: 1st image: Spatial distortion correction", status);
    setup.spline = &work.spline;
    correct_series_distortion(setup, memory, work.corrected, status);
    if (status != STATUS_GOOD) return;
    setup.geometry.x_pixel_size = work.spline.x_pixel_size;
    setup.geometry.y_pixel_size = work.spline.y_pixel_size;
  }

  if (!integration_answers(kr19, memory, kept, setup, status)) return;
  std::string format;
  if (!saving_answers(kept, format, status)) return;
  // No scan may replace an image of the series.
  if (kept.save_scans && !series_outputs_clear(series, kept.scan_extension, status)) return;

  SeriesIntegrationInput input;
  input.series = series;
  input.first_file_size = series_first_file_size();
  input.options = options;
  input.setup = setup;
  input.progress = progress;
  input.input_boxes = true;
  input.save_scans = kept.save_scans;
  input.format = format;
  input.scan_extension = kept.scan_extension;
  WindowDisplay display;
  SeriesIntegrationResult result;
  // The scans that replace files of an earlier run reach the disk a few
  // at a time.
  replacement_batch scans_held;
  integrate_file_series(input, display, memory, memory_experiment, work.corrected, current, current_experiment,
                        result, status);
  report_held_outputs(scans_held, true, "1-D scan file", status);
  if (result.handled > 0) kept.last_file_handled = result.last_member;
  switch (result.outcome) {
    case SeriesIntegrationOutcome::SCANS_TOO_LONG:
      return g.GS_FWARNING({"THE SCANS ARE LONGER THAN THE PROGRAM ARRAYS ARE WIDE"}, status);
    case SeriesIntegrationOutcome::NO_WORK_SPACE:
      return g.GS_FWARNING({"INTEGRATION WORK ARRAY: MEMORY ALLOCATION FAILED"}, status);
    case SeriesIntegrationOutcome::NO_SCAN_SPACE: {
      int32_t box = STATUS_GOOD;
      return g.GS_FWARNING({"OUTPUT SCANS WORK ARRAY: MEMORY ALLOCATION FAILED"}, box);
    }
    case SeriesIntegrationOutcome::DONE:
      break;
  }
  if (status != STATUS_GOOD) return;
  IO_WRITE(" ", status);
  const int64_t counted = result.rows > 0 ? result.rows - 1 : 0;
  series_timing_report("INFO: Time for file series processing = ", result.seconds, memory.size.x, memory.size.y,
                       counted, true, status);
}
