// Integration of every member of a file series into one scan each, without
// questions: each member read, corrected and integrated with the series
// setup, its scan saved to a file of its own when asked and placed as one
// row of the result. Nothing is drawn here: what a window shows while the
// series runs goes to a display that the caller supplies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fileio/stream/image_size_watch.h"
#include "records/input_options.h"
#include "series/fileseries/file_series.h"
#include "series/fileseries/series_integration_core.h"

namespace talvo {

struct SeriesIntegrationInput {
  TVO_FILE_SERIES series;
  // The size of the image in the first file, which every member's file must
  // have (the first record's size when not given): a first file larger
  // than the arrays is read cut.
  image_file_size first_file_size;
  INPUT_OPTIONS_BLOCK options;
  // Corrections and integration, as for the first member.
  series_integration_setup setup;
  // What the corrections of the first member left (a warning given once).
  series_integration_progress progress;
  // The "INPUTTING FILE:" box while each member is read.
  bool input_boxes = false;
  // Each scan saved in the output format to the member's name with this
  // extension.
  bool save_scans = false;
  std::string format;
  std::string scan_extension;
};

enum class SeriesIntegrationOutcome {
  DONE,
  // More bins than the result record is wide: nothing is integrated.
  SCANS_TOO_LONG,
  // The re-binning's weights could not be allocated.
  NO_WORK_SPACE,
  // The scan record could not be allocated (the status says why).
  NO_SCAN_SPACE,
};

struct SeriesIntegrationResult {
  SeriesIntegrationOutcome outcome = SeriesIntegrationOutcome::DONE;
  // Rows of the result: the members integrated, or the first so many when
  // the series is longer than the record is high.
  int32_t rows = 0;
  // Members handled, the last of them by name.
  int32_t handled = 0;
  std::string last_member;
  double seconds = 0.0;
};

// What a window shows while the series runs; the default shows nothing.
class SeriesIntegrationDisplay {
 public:
  virtual ~SeriesIntegrationDisplay() = default;
  virtual void started(int32_t&) {}
  // A box saying what is being done to the current member.
  virtual void working(std::string_view /*text*/, int32_t&) {}
  // The scan of one member.
  virtual void scan(const IMAGE_RECORD&, int32_t /*bins*/, std::string_view /*member*/, int32_t&) {}
};

// The first member is already in image (read and corrected for dark current
// and flat field; corrected holds its distortion-corrected copy when the
// setup has a spline); image and corrected are the work records for the
// others. Each member is integrated with the mask the first member carries
// (the one the series definition left) joined to the mask its own file
// carries; image is left with the first member's mask, so that no member's
// own mask outlives the series. Row i of scans receives the scan of member
// i, zeros for a member that could not be read or whose file's image is not
// the size of the first file's; when rows were integrated, scans takes the
// scans' axis, labels and the series title and scans_experiment the series
// geometry (never the scans' bin widths).
void integrate_file_series(const SeriesIntegrationInput& input, SeriesIntegrationDisplay& display, IMAGE_RECORD& image,
                           EXPERIMENT_RECORD& image_experiment, IMAGE_RECORD& corrected, IMAGE_RECORD& scans,
                           EXPERIMENT_RECORD& scans_experiment, SeriesIntegrationResult& result, int32_t& status);

}  // namespace talvo
