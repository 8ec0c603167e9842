/*
 * Replaces values in the experiment record with defaults from the internal database. For each
 * group, switch_on reads the OVERRIDE_ key, and only when that is true does take_setting read the
 * DEFAULT_ key into the field. Call it after the file's own values are in the record, or they will
 * overwrite the replacements.
 */
#include "fileio/commands/override_input.h"

#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"

namespace {

// A switch that is absent (or not a logical) counts as false.
bool switch_on(std::string_view key, int32_t& status) {
  bool on = false;
  int rc = 0;
  IO_INQ_LKEYVALUE(key, on, rc, status);
  return rc == 0 && on;
}

// A setting that is absent or holds no number leaves the field unchanged.
void take_setting(std::string_view key, float& field, int32_t& status) {
  float value = 0.0f;
  int rc = 0;
  IO_INQ_RKEYVALUE(key, value, rc, status);
  // value starts at 0, so copying it without this test could put a zero wavelength, distance or
  // pixel size into the record.
  if (rc == 0) field = value;
}

}  // namespace

void FIO_OVERRIDE_INPUT(talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_OVERRIDE_INPUT V0.1 ")) return;
  if (switch_on("OVERRIDE_WAVELENGTH", status)) {
    take_setting("DEFAULT_WAVELENGTH", experiment.wavelength, status);
    IO_WRITE("NOTE: Over-riding input wavelength", status);
  }
  if (switch_on("OVERRIDE_DISTANCE", status)) {
    take_setting("DEFAULT_DETECTOR_DISTANCE", experiment.sample_distance, status);
    IO_WRITE("NOTE: Over-riding input detector distance", status);
  }
  if (switch_on("OVERRIDE_PIXEL_SIZES", status)) {
    // The two sizes are looked up separately: with only the X default present, the Y size from the
    // file stays.
    take_setting("DEFAULT_X_PIXEL_SIZE", experiment.x_pixel_size, status);
    take_setting("DEFAULT_Y_PIXEL_SIZE", experiment.y_pixel_size, status);
    IO_WRITE("NOTE: Over-riding input pixel sizes", status);
  }
}
