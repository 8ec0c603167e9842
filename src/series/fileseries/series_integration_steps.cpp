#include "series/fileseries/series_integration_steps.h"

#include "dialogue/messages.h"
#include "dialogue/status.h"
#include "fileio/commands/output_command.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/copy_move.h"
#include "series/fileseries/series_run.h"

namespace talvo {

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
