/*
 * Takes a series member from its file to one row of the result. The frame is taken once, before
 * members are read, because reading reuses the record and can replace its mask. Each member is
 * then read, masked and corrected, and the caller integrates the record chosen here and passes the
 * scan on to be saved and placed. Failures of a single member's input or output are kept from
 * ending the series.
 */
#include "series/fileseries/series_integration_steps.h"

#include <algorithm>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "fileio/commands/output_command.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/copy_move.h"
#include "series/fileseries/series_run.h"

namespace talvo {

bool take_series_frame(const IMAGE_RECORD& first, const image_file_size& first_file_size, series_frame& frame) {
  // A size with either side below 1 counts as not given: {2048, 0} with a 1024 by 1024 record
  // yields 1024 by 1024.
  frame.size = first_file_size.x >= 1 && first_file_size.y >= 1 ? first_file_size
                                                                 : image_file_size{first.size.x, first.size.y};
  return take_series_mask(first, frame.mask);
}

bool series_member_prepared(const SeriesIntegrationInput& input, const series_frame& frame, const std::string& name,
                            IMAGE_RECORD& image, EXPERIMENT_RECORD& experiment,
                            series_integration_progress& progress, int32_t& status) {
  // The record's mask is the previous member's: cleared, so that it is
  // defined after the input only when the file carries a mask of its own
  // (a native-format file does; a TIFF file's reader leaves it alone).
  image.mask_defined = false;
  if (!series_member_of_size_read(input.options, name, input.input_boxes, frame.size, image, experiment, status))
    return false;
  // The records of a run all have the first member's dimensions.
  if (frame.mask.defined) {
    const image_array<uint8_t>& series_flags = frame.mask.flags;
    const std::size_t n = std::min(series_flags.size(), image.mask.size());
    // With a mask from the file, flags are joined, so 0 | 1 masks the pixel. Without one, the
    // array may still hold an earlier member's flags, so it is overwritten; joining there would
    // accumulate masks along the series.
    if (image.mask_defined)
      for (std::size_t k = 0; k < n; ++k) image.mask[k] |= series_flags[k];
    else
      std::copy_n(series_flags.begin(), n, image.mask.begin());
    image.mask_defined = true;
  }
  correct_series_image(input.setup, false, image, progress, status);
  // True says only that the member was read; a failure in the correction shows in status alone.
  return true;
}

const IMAGE_RECORD& series_integrated_record(const series_integration_setup& setup, const IMAGE_RECORD& image,
                                             const IMAGE_RECORD& corrected) {
  return setup.spline != nullptr ? corrected : image;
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
  // A user escape is kept so that it can still stop the series.
  if (status != STATUS_GOOD && status != STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
}

void place_series_scan(const IMAGE_RECORD& scan, int32_t row, int32_t bins, IMAGE_RECORD& scans, int32_t& status) {
  // Regions count from 1 and include both ends: row 3 with 500 bins is {1, 3, 500, 3}. The region
  // stays set to this row after the call.
  scans.roi = REGION_RECORD{1, row, bins, row};
  REGION_RECORD from = scan.roi;
  MA_RMOVE(scan.dim, from, scan.data.data(), scans.dim, scans.roi, scans.data.data(), status);
}

void zero_series_row(int32_t row, int32_t bins, IMAGE_RECORD& scans, int32_t& status) {
  scans.roi = REGION_RECORD{1, row, bins, row};
  MA_RVALUE(scans.dim, scans.roi, 0.0f, scans.data.data(), status);
}

}  // namespace talvo
