#include "series/fileseries/series_integration_steps.h"

#include <algorithm>
#include <new>

#include "dialogue/messages.h"
#include "dialogue/status.h"
#include "fileio/commands/output_command.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/copy_move.h"
#include "series/fileseries/series_run.h"

namespace talvo {

bool take_series_mask(const IMAGE_RECORD& first, series_mask& mask) {
  mask.defined = first.mask_defined;
  try {
    if (mask.defined)
      mask.elements = first.mask;
    else
      image_array<uint8_t>().swap(mask.elements);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool series_member_prepared(const SeriesIntegrationInput& input, const series_mask& mask, const std::string& name,
                            IMAGE_RECORD& image, EXPERIMENT_RECORD& experiment,
                            series_integration_progress& progress, int32_t& status) {
  if (!series_member_read(input.options, name, input.input_boxes, image, experiment, status)) return false;
  // A file's reader may keep, replace or drop the mask the record held, and
  // a record new to the run holds none. Without a series mask the member's
  // own elements stay, unused, so nothing is copied. The records of a run
  // all have the first member's dimensions.
  image.mask_defined = mask.defined;
  if (mask.defined)
    std::copy_n(mask.elements.begin(), std::min(mask.elements.size(), image.mask.size()), image.mask.begin());
  correct_series_image(input.setup, false, image, progress, status);
  return true;
}

const IMAGE_RECORD& series_integrated_record(const series_integration_setup& setup, const IMAGE_RECORD& image,
                                             const IMAGE_RECORD& corrected) {
  return setup.spline != nullptr && !setup.kr19 ? corrected : image;
}

void save_series_scan(const SeriesIntegrationInput& input, const std::string& member, const IMAGE_RECORD& scan,
                      const std::vector<std::string>* prepared, int32_t& status) {
  static const EXPERIMENT_RECORD never_defined;
  std::string scan_file = series_output_name(member, input.scan_extension, status);
  IO_WRITE("INFO: Saving 1-D scan to file:", status);
  IO_WRITE(scan_file, status);
  int32_t result = 0;
  // The writer takes the name from its output-name argument.
  std::string written = scan_file;
  FIO_GUI_OUT(scan_file, input.format, true, scan, never_defined, written, result, status, prepared);
  if (status != STATUS_GOOD && status != STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
}

void place_series_scan(const IMAGE_RECORD& scan, int32_t row, int32_t bins, IMAGE_RECORD& scans, int32_t& status) {
  scans.roi = REGION_RECORD{1, row, bins, row};
  REGION_RECORD from = scan.roi;
  MA_RMOVE(scan.dim, from, scan.data.data(), scans.dim, scans.roi, scans.data.data(), status);
}

void zero_series_row(int32_t row, int32_t bins, IMAGE_RECORD& scans, int32_t& status) {
  scans.roi = REGION_RECORD{1, row, bins, row};
  MA_RVALUE(scans.dim, scans.roi, 0.0f, scans.data.data(), status);
}

}  // namespace talvo
