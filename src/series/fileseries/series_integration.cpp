#include "series/fileseries/series_integration.h"

#include <new>
#include <string>
#include <vector>

#include "calibration/integration/integration_form.h"
#include "dialogue/database.h"
#include "dialogue/messages.h"
#include "dialogue/status.h"
#include "distortion/correction_form.h"
#include "distortion/spline_file.h"
#include "fileio/commands/gui_input.h"
#include "fileio/commands/output_command.h"
#include "graphics/system/session/macro_graphics.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/copy_move.h"
#include "series/fileseries/fileseries_state.h"
#include "series/fileseries/series_definition.h"
#include "series/fileseries/series_integration_core.h"
#include "series/fileseries/series_run.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {

constexpr std::string_view kPosition = "Subroutine TVO_FSINTEGRATE V0.23";
constexpr int32_t kMaxKnots = 100;

void fetch_settings(talvo::fileseries_state_block& s, int32_t& status) {
  int code = 0;
  int length = 0;
  talvo::CORRECTION_SETTINGS& c = s.corrections;
  IO_INQ_LKEYVALUE("DARK_CURRENT_CORRECTION", c.dark_current, code, status);
  IO_INQ_KEYVALUE("DARK_CURRENT_FILE", length, c.dark_current_file, code, status);
  IO_INQ_LKEYVALUE("FF_CORRECTION", c.flat_field, code, status);
  IO_INQ_KEYVALUE("FF_FILE", length, c.flat_field_file, code, status);
  IO_INQ_LKEYVALUE("FF_SCALE", c.flat_field_scale, code, status);
  IO_INQ_RKEYVALUE("FF_SCALER", c.flat_field_multiplier, code, status);
  IO_INQ_LKEYVALUE("SD_CORRECTION", c.spatial_distortion, code, status);
  IO_INQ_KEYVALUE("SD_FILE", length, c.spline_file, code, status);
  IO_INQ_LKEYVALUE("FS_INT_SAVE_1D", s.save_scans, code, status);
  IO_INQ_KEYVALUE("FS_INT_SAVE_EXT", length, s.scan_extension, code, status);
}

void store_text(std::string_view key, std::string_view text, int32_t& status) {
  const std::string_view trimmed = talvo::trim_blanks(text);
  int code = 0;
  IO_SET_KEYVALUE(key, static_cast<int>(trimmed.size()), trimmed, code, status);
}

void store_corrections(const talvo::CORRECTION_SETTINGS& c, int32_t& status) {
  int code = 0;
  IO_SET_LKEYVALUE("DARK_CURRENT_CORRECTION", c.dark_current, code, status);
  store_text("DARK_CURRENT_FILE", c.dark_current_file, status);
  IO_SET_LKEYVALUE("FF_CORRECTION", c.flat_field, code, status);
  store_text("FF_FILE", c.flat_field_file, status);
  IO_SET_LKEYVALUE("FF_SCALE", c.flat_field_scale, code, status);
  IO_SET_RKEYVALUE("FF_SCALER", c.flat_field_multiplier, code, status);
  IO_SET_LKEYVALUE("SD_CORRECTION", c.spatial_distortion, code, status);
  store_text("SD_FILE", c.spline_file, status);
}

// Reads a correction image of at least the first image's size; false (with
// the record released) when it could not be read.
bool correction_image_read(const talvo::INPUT_OPTIONS_BLOCK& options, std::string_view box, std::string_view info,
                           std::string& file_name, const IMAGE_RECORD& first, IMAGE_RECORD& image,
                           EXPERIMENT_RECORD& experiment, int32_t& status) {
  using namespace talvo;
  IO_IMAGE_ALLOCATE(first.size.x, first.size.y, false, image, status);
  if (status != STATUS_GOOD) return false;
  macro_graphics().GS_PPROMPT({std::string(box)}, status);
  macro_graphics().GS_UPDATE(status);
  series_pause(1.0f, status);
  IO_WRITE(info, status);
  image.defined = false;
  std::string name(trim_blanks(file_name));
  FIO_GUI_INPUT({}, FIO_INPUT_NAMED_FILE, options, name, image, experiment, status);
  if (status != STATUS_GOOD && status != STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
  return status == STATUS_GOOD && image.defined;
}

// Everything the call holds, released on every path.
struct series_work {
  IMAGE_RECORD dark;
  IMAGE_RECORD flat;
  IMAGE_RECORD corrected;
  IMAGE_RECORD scan;
  talvo::DISTORTION_SPLINE spline;
  std::vector<float> weights;
};

}  // namespace

void TVO_FSINTEGRATE(bool kr19, const talvo::INPUT_OPTIONS_BLOCK& options, IMAGE_RECORD& current,
                     EXPERIMENT_RECORD& current_experiment, IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment,
                     int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kPosition)) return;
  if (!series_entry_checked(current, kPosition, status)) return;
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
  store_corrections(kept.corrections, status);

  series_work work;
  const CORRECTION_SETTINGS& c = kept.corrections;
  if (c.dark_current) {
    if (!correction_image_read(options, "INPUT OF DARK CURRENT IMAGE", "INFO: Input of dark current image",
                               kept.corrections.dark_current_file, memory, work.dark, memory_experiment, status)) {
      if (status != STATUS_GOOD) return;
      g.GS_FWARNING({"PROBLEM INPUTTING THE DARK CURRENT IMAGE"}, status);
      IO_IMAGE_FREE(work.dark, status);
    } else if (work.dark.size.x < memory.size.x || work.dark.size.y < memory.size.y) {
      g.GS_FWARNING({"THE DARK CURRENT IMAGE IS THE WRONG SIZE"}, status);
      return;
    } else {
      g.GS_BACKGROUND(status);
      setup.dark_current = &work.dark;
    }
  }
  if (c.flat_field) {
    if (!correction_image_read(options, "INPUT OF FLAT-FIELD IMAGE", "INFO: Input of flat-field image",
                               kept.corrections.flat_field_file, memory, work.flat, memory_experiment, status)) {
      if (status != STATUS_GOOD) return;
      g.GS_FWARNING({"PROBLEM INPUTTING THE FLAT-FIELD IMAGE"}, status);
      IO_IMAGE_FREE(work.flat, status);
    } else if (work.flat.size.x < memory.size.x || work.flat.size.y < memory.size.y) {
      // A smaller flat field cannot correct the whole of each image.
      g.GS_FWARNING({"THE FLAT-FIELD IMAGE IS THE WRONG SIZE"}, status);
      return;
    } else {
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

  // Integration parameters.
  {
    int code = 0;
    IO_INQ_IKEYVALUE("SCAN_TYPE", kept.scan_type, code, status);
    IO_INQ_RKEYVALUE("MAXIMUM_D", kept.maximum_d, code, status);
    float maximum_2theta = 0.0f;
    float bin_width = 0.0f;
    float range_end = 0.0f;
    TVO_INQ_INTEGRATE(kr19, kept.last_file_handled, current, memory, setup.geometry, 0.0f, setup.outer_limit,
                      kept.scan_type, kept.maximum_d, kept.conserve_intensity, kept.geometrical_correction,
                      maximum_2theta, setup.bins, setup.lorentz_type, bin_width, range_end, kept.save_parameters,
                      kept.parameters_file, kept.use_lut, kept.parallax, status);
    if (status == STATUS_USER_ESCAPE) return IO_STATUS_RESET(status);
    if (status != STATUS_GOOD) return;
    IO_SET_IKEYVALUE("SCAN_TYPE", kept.scan_type, code, status);
    IO_SET_RKEYVALUE("MAXIMUM_D", kept.maximum_d, code, status);
    setup.bin_width = bin_width;
    setup.scan_type = kept.scan_type;
    setup.maximum_d = kept.maximum_d;
    setup.conserve_intensity = kept.conserve_intensity;
    setup.use_lut = kept.use_lut;
    setup.parallax = kept.parallax;
  }

  // Saving of the scans.
  std::string format;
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
    if (status == STATUS_GOOD) store_text("FS_INT_SAVE_EXT", kept.scan_extension, status);
  }
  if (status == STATUS_USER_ESCAPE) return IO_STATUS_RESET(status);
  if (status != STATUS_GOOD) {
    IO_STATUS_RESET(status);
    g.GS_FWARNING({"PROBLEM IN FORM INPUT"}, status);
    return;
  }
  // No scan may replace an image of the series.
  if (kept.save_scans && !series_outputs_clear(series, kept.scan_extension, status)) return;

  // Work space.
  const int32_t bins = setup.bins;
  if (bins > current.dim.x) {
    g.GS_FWARNING({"THE SCANS ARE LONGER THAN THE PROGRAM ARRAYS ARE WIDE"}, status);
    return;
  }
  try {
    work.weights.assign(static_cast<std::size_t>(bins > 0 ? bins : 1), 0.0f);
  } catch (const std::bad_alloc&) {
    g.GS_FWARNING({"INTEGRATION WORK ARRAY: MEMORY ALLOCATION FAILED"}, status);
    return;
  }
  IO_IMAGE_ALLOCATE(bins, 1, false, work.scan, status);
  if (status == STATUS_GOOD) {
    work.scan.size = DIM_RECORD{bins, 1};
    IO_IMAGE_ROIFULL(work.scan, status);
  }
  if (status != STATUS_GOOD) {
    int32_t box = STATUS_GOOD;
    g.GS_FWARNING({"OUTPUT SCANS WORK ARRAY: MEMORY ALLOCATION FAILED"}, box);
    return;
  }

  // Each image goes into one row: a series longer than the array is cut.
  int32_t n = series_member_count(series);
  if (n > current.dim.y) {
    IO_WRITE("WARNING: Only the first " + std::to_string(current.dim.y) +
                 " files of the series fit the program arrays; the others are not integrated",
             status);
    n = current.dim.y;
  }
  series_started(status);
  series_clock clock;
  const EXPERIMENT_RECORD never_defined;
  for (int32_t i = 1; i <= n && status == STATUS_GOOD; ++i) {
    const std::string name = series_member_name(series, i - 1, status);
    kept.last_file_handled = name;
    if (i > 1 && series_member_read(options, name, true, memory, memory_experiment, status)) {
      correct_series_image(setup, false, memory, progress, status);
      if (setup.spline != nullptr && status == STATUS_GOOD) {
        g.GS_FPROMPT({"CORRECTING SPATIAL DISTORTION"}, status);
        g.GS_UPDATE(status);
        IO_WRITE("INFO: Applying spatial distortion correction", status);
        correct_series_distortion(setup, memory, work.corrected, status);
      }
    }
    if (status != STATUS_GOOD) break;
    if (!memory.defined) {
      series_member_missing(name, status);
      current.roi = REGION_RECORD{1, i, bins, i};
      MA_RVALUE(current.dim, current.roi, 0.0f, current.data.data(), status);
      continue;
    }
    g.GS_FPROMPT({"INTEGRATING DATA"}, status);
    g.GS_UPDATE(status);
    IO_WRITE("INFO: Integrating data", status);
    // The polar images are integrated as read and corrected in place: the
    // distortion-corrected copy is not for them.
    const IMAGE_RECORD& integrated = setup.spline != nullptr && !setup.kr19 ? work.corrected : memory;
    integrate_series_image(setup, integrated, work.scan, work.weights, status);
    if (status != STATUS_GOOD) break;
    show_profile(bins, work.scan.XAXIS.data(), work.scan.data.data(), name, work.scan.x_axis_label, status);
    if (kept.save_scans) {
      std::string scan_file = series_output_name(name, kept.scan_extension, status);
      IO_WRITE("INFO: Saving 1-D scan to file:", status);
      IO_WRITE(scan_file, status);
      int32_t result = 0;
      // The writer takes the name from its output-name argument.
      std::string written = scan_file;
      FIO_GUI_OUT(scan_file, format, true, work.scan, never_defined, written, result, status);
      if (status != STATUS_GOOD && status != STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
    }
    current.roi = REGION_RECORD{1, i, bins, i};
    REGION_RECORD from = work.scan.roi;
    MA_RMOVE(work.scan.dim, from, work.scan.data.data(), current.dim, current.roi, current.data.data(), status);
  }
  const double seconds = clock.seconds();

  // The result: one row per position, the scans' axis along X.
  if (n > 0 && bins <= current.dim.x && n <= current.dim.y) {
    for (int32_t b = 1; b <= bins; ++b)
      current.XAXIS[static_cast<std::size_t>(b - 1)] = work.scan.XAXIS[static_cast<std::size_t>(b - 1)];
    for (int32_t i = 1; i <= n; ++i) current.YAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
    current.y_axis_label = "Scan Number";
    current.x_axis_label = work.scan.x_axis_label;
    current.z_axis_label = "Intensity";
    current.size = DIM_RECORD{bins, n};
    current.roi = REGION_RECORD{1, 1, bins, n};
    current.defined = true;
    current.mask_defined = false;
    current.image_type = 2;
    int32_t title_status = STATUS_GOOD;
    current.title = series_title(series.first_file, series.last_file, title_status);
    // The result keeps the detector geometry it was integrated with; its
    // bin widths are in its X axis.
    current_experiment = setup.geometry;
  }
  if (status != STATUS_GOOD) return;
  IO_WRITE(" ", status);
  const int64_t counted = n > 0 ? n - 1 : 0;
  series_timing_report("INFO: Time for file series processing = ", seconds, memory.size.x, memory.size.y, counted,
                       true, status);
}
