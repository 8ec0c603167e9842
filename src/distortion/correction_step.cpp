/*
 * Carries out the detector corrections the user has chosen, changing the current data step by
 * step. The settings come from the database, go through the form and are stored again before the
 * first step runs. The memory record is the shared work space: it receives the dark current, then
 * the flat field, and last the output of the spatial correction, so each step has to finish with
 * its contents before the next begins. Each step runs only while the status is still good. The
 * reader and the pause can be replaced through the distortion state.
 */
#include "distortion/correction_step.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "distortion/correction_form.h"
#include "distortion/distortion_state.h"
#include "distortion/flat_field_division.h"
#include "distortion/spatial_correction.h"
#include "distortion/spline_file.h"
#include "fileio/commands/gui_input.h"
#include "graphics/system/session/macro_graphics.h"
#include "records/main_state.h"
#include "records/record_exchange.h"
#include "maths/arrays/arithmetic.h"

namespace {

using talvo::CORRECTION_SETTINGS;

// Knot limits of the spline read for the correction.
constexpr int32_t kMaxKnots = 100;
// Rows of distortion values computed together: the rectangle method.
constexpr int32_t kBlockRows = 256;
// Limits the file name only where it is shown; the reader receives it in full.
constexpr std::size_t kBoxWidth = 70;

// The graphical input of the named file, its format found by detection.
void read_named_image(const talvo::INPUT_OPTIONS_BLOCK& options, const std::vector<std::string>& prompt,
                      std::string& file_name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment,
                      int32_t& status) {
  // The parameters match those of the replaceable reader in the distortion state, so that
  // read_correction_image can call either through one expression.
  FIO_GUI_INPUT(prompt, talvo::FIO_INPUT_NAMED_FILE, options, file_name, data, experiment, status);
}

void show(const std::vector<std::string>& lines, int32_t& status) {
  talvo::macro_graphics().GS_FPROMPT(lines, status);
  talvo::macro_graphics().GS_UPDATE(status);
}

void pause(float seconds, int32_t& status) {
  const talvo::correction_pause p = talvo::distortion_state().pause;
  if (p != nullptr)
    p(seconds, status);
  else
    IO_SLEEP(seconds, status);
}

// Shows the file being read, then reads it into the memory record; true
// when the memory holds an image afterwards.
bool read_correction_image(const talvo::INPUT_OPTIONS_BLOCK& options, std::string_view heading, float wait,
                           std::string_view selection_prompt, std::string& file_name, int32_t& status) {
  show({std::string(heading), "", file_name.substr(0, kBoxWidth), "", "", ""}, status);
  pause(wait, status);
  talvo::RECORD_POINTERS& records = talvo::record_pointers();
  // Cleared before the read, so that the flag tells afterwards whether this read delivered an
  // image. Otherwise an image left in the memory by an earlier step could be taken for the new
  // one.
  records.memory_data->defined = false;
  const talvo::correction_image_reader read = talvo::distortion_state().read_image;
  const std::vector<std::string> prompt = {std::string(selection_prompt), "(click on \"HELP\" for list of formats)"};
  (read != nullptr ? read : read_named_image)(options, prompt, file_name, *records.memory_data,
                                                 *records.memory_experiment, status);
  // A read that ends with a good status but no image also gives false: the caller then passes over
  // that correction and goes on with the next.
  return status == talvo::STATUS_GOOD && records.memory_data->defined;
}

// Reads the spline, re-bins the current data into the memory record, completes that record and
// then exchanges the two. Until the exchange the current data remain the uncorrected image, so an
// early return leaves them as the current data.
void correct_spatial_distortion(CORRECTION_SETTINGS& s, int32_t& status) {
  talvo::DISTORTION_SPLINE spline;
  spline.allocate(kMaxKnots, kMaxKnots);
  show({"INPUTTING SPATIAL DISTORTION FUNCTION"}, status);
  int32_t return_code = 0;
  TVO_IN_SPATIAL(true, kMaxKnots, kMaxKnots, s.spline_file, return_code, spline, status);
  if (status != talvo::STATUS_GOOD) return;
  // A spline that cannot be used brings a warning and ends this step only; the corrections already
  // made to the current data stay.
  if (return_code != 0) {
    const char* warning = return_code == 1   ? "TOO MANY COEFFICIENTS"
                          : return_code == 2 ? "WRONG TYPE OF FILE"
                                             : "PROBLEM OPENNING FILE";
    talvo::macro_graphics().GS_FWARNING({warning}, status);
    return;
  }
  show({"CALCULATING CORRECTION TRANSFORMATION", "(ORIGINAL DATA TRANSFERRED TO THE MEMORY)"}, status);

  talvo::RECORD_POINTERS& records = talvo::record_pointers();
  talvo::IMAGE_RECORD& current = *records.current_data;
  talvo::IMAGE_RECORD& memory = *records.memory_data;
  int32_t block_rows = kBlockRows;
  TVO_CORR_SPATIAL(true, spline, block_rows, current, memory, status);
  if (status != talvo::STATUS_GOOD) return;

  memory.defined = true;
  // The size only grows, to take in the whole output region: a size of 1000 with a region ending
  // at 1024 becomes 1024, while a size of 2048 stays 2048.
  memory.size.x = std::max(memory.size.x, memory.roi.x_end);
  memory.size.y = std::max(memory.size.y, memory.roi.y_end);
  memory.title = current.title;
  memory.x_axis_label = current.x_axis_label;
  memory.y_axis_label = current.y_axis_label;
  memory.z_axis_label = current.z_axis_label;
  *records.memory_experiment = *records.current_experiment;
  // The pixel sizes of the corrected image are those of the spline. They have to be set after the
  // whole experiment record is copied, or the copy would put back the sizes of the uncorrected
  // image.
  records.memory_experiment->x_pixel_size = spline.x_pixel_size;
  records.memory_experiment->y_pixel_size = spline.y_pixel_size;
  // Comes after the titles, labels and experiment are filled in, because those lines complete the
  // record that this call makes the current data.
  TVO_SWAP_POINTERS(status);
  show({"CORRECTION COMPLETE"}, status);
}

}  // namespace

namespace talvo {

// The keys have to be the same as in store_correction_settings, or a stored choice would not come
// back. The return codes are not looked at.
void fetch_correction_settings(CORRECTION_SETTINGS& s, int32_t& status) {
  int code = 0;
  int length = 0;
  IO_INQ_LKEYVALUE("DARK_CURRENT_CORRECTION", s.dark_current, code, status);
  IO_INQ_KEYVALUE("DARK_CURRENT_FILE", length, s.dark_current_file, code, status);
  IO_INQ_LKEYVALUE("FF_CORRECTION", s.flat_field, code, status);
  IO_INQ_KEYVALUE("FF_FILE", length, s.flat_field_file, code, status);
  IO_INQ_LKEYVALUE("FF_SCALE", s.flat_field_scale, code, status);
  IO_INQ_RKEYVALUE("FF_SCALER", s.flat_field_multiplier, code, status);
  IO_INQ_LKEYVALUE("SD_CORRECTION", s.spatial_distortion, code, status);
  IO_INQ_KEYVALUE("SD_FILE", length, s.spline_file, code, status);
}

void store_correction_settings(const CORRECTION_SETTINGS& s, int32_t& status) {
  int code = 0;
  IO_SET_LKEYVALUE("DARK_CURRENT_CORRECTION", s.dark_current, code, status);
  store_trimmed_text("DARK_CURRENT_FILE", s.dark_current_file, status);
  IO_SET_LKEYVALUE("FF_CORRECTION", s.flat_field, code, status);
  store_trimmed_text("FF_FILE", s.flat_field_file, status);
  IO_SET_LKEYVALUE("FF_SCALE", s.flat_field_scale, code, status);
  IO_SET_RKEYVALUE("FF_SCALER", s.flat_field_multiplier, code, status);
  IO_SET_LKEYVALUE("SD_CORRECTION", s.spatial_distortion, code, status);
  store_trimmed_text("SD_FILE", s.spline_file, status);
}

}  // namespace talvo

void TVO_GUI_CORRECTION(const talvo::INPUT_OPTIONS_BLOCK& input_options, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_GUI_CORRECTION V0.6";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  // The check has a status of its own, so that its code can be added to TVO_BASE before it is
  // reported.
  IO_IMAGE_CHECK(*talvo::record_pointers().current_data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, position);

  // A reference to the state kept for the run: the fetch and the form change it in place, and the
  // answers are still there at the next call.
  CORRECTION_SETTINGS& settings = talvo::distortion_state().correction;
  talvo::fetch_correction_settings(settings, status);
  TVO_INP_CORRECTION(settings, status);
  // A cancelled form is not an error for the caller. The return comes before the store and before
  // any step, so neither the database nor the image changes.
  if (status == talvo::STATUS_USER_ESCAPE) {
    status = talvo::STATUS_GOOD;
    return;
  }
  if (status != talvo::STATUS_GOOD) return;
  // Stored before any image is read, so that the choices are kept even when a later step fails.
  talvo::store_correction_settings(settings, status);

  if (settings.dark_current &&
      read_correction_image(input_options, "INPUT OF DARK CURRENT FROM FILE:", 2.0f, "SELECT DARK CURRENT FILE",
                            settings.dark_current_file, status)) {
    talvo::macro_graphics().GS_BACKGROUND(status);
    show({"SUBTRACTING DARK CURRENT"}, status);
    const talvo::RECORD_POINTERS& r = talvo::record_pointers();
    // The region is that of the dark current image in the memory, not that of the current data,
    // which are changed in place.
    MA_RSUBTRACT(r.memory_data->dim, r.memory_data->roi, r.memory_data->data.data(), r.current_data->dim,
                 r.current_data->data.data(), status);
  }
  if (status != talvo::STATUS_GOOD) return;

  // This read replaces the dark current in the memory, so the subtraction has to be complete by
  // now.
  if (settings.flat_field &&
      read_correction_image(input_options, "INPUT OF FLAT-FIELD FROM FILE:", 3.0f, "SELECT FLAT FIELD FILE",
                            settings.flat_field_file, status)) {
    talvo::macro_graphics().GS_BACKGROUND(status);
    show({"APPLYING FLAT-FIELD"}, status);
    const talvo::RECORD_POINTERS& r = talvo::record_pointers();
    talvo::divide_by_flat_field(*r.memory_data, r.memory_data->roi, *r.current_data, status);
    if (status == talvo::STATUS_GOOD && settings.flat_field_scale) {
      show({"APPLYING SCALE FACTOR"}, status);
      // The scaling covers the region of the current data, whereas the division above went by the
      // region of the flat field.
      MA_RCMULT(r.current_data->dim, r.current_data->roi, settings.flat_field_multiplier,
                r.current_data->data.data(), status);
    }
    // Dead flat-field pixels are marked bad (and masked) rather than ending
    // the correction.
    if (status == talvo::STATUS_GOOD) {
      // Follows the scaling, so that the value set for a dead pixel is not itself multiplied. It
      // still needs the flat field in the memory and therefore has to come before the spatial
      // correction, which writes its output there.
      const int64_t dead =
          talvo::mark_dead_flat_field(*r.memory_data, r.memory_data->roi, false, *r.current_data);
      if (dead > 0)
        IO_WRITE("INFO: Number of flat-field pixels of zero or non-finite value, set bad and masked = " +
                     talvo::format_i0(dead),
                 status);
    }
  }
  if (status != talvo::STATUS_GOOD) return;

  // Last, because it exchanges the two records: the steps above count on the image being the
  // current data and the correction image being in the memory.
  if (settings.spatial_distortion) correct_spatial_distortion(settings, status);
}
