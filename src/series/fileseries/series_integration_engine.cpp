#include "series/fileseries/series_integration_engine.h"

#include <algorithm>
#include <new>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "series/fileseries/series_integration_pipeline.h"
#include "series/fileseries/series_integration_steps.h"
#include "series/fileseries/series_run.h"

namespace talvo {

namespace {

constexpr std::string_view kIntegrationEnginePosition = "Subroutine integrate_file_series";

// Member i read (but for the first, which the caller has read), corrected
// and integrated into its row; false when the series ends here.
bool integrate_member(const SeriesIntegrationInput& input, const series_frame& frame, int32_t i,
                      SeriesIntegrationDisplay& display, IMAGE_RECORD& image, EXPERIMENT_RECORD& image_experiment,
                      IMAGE_RECORD& corrected, IMAGE_RECORD& scan, std::vector<float>& weights, IMAGE_RECORD& scans,
                      series_integration_progress& progress, SeriesIntegrationResult& result, int32_t& status) {
  const series_integration_setup& setup = input.setup;
  const int32_t bins = setup.bins;
  const std::string name = series_member_name(input.series, i - 1, status);
  ++result.handled;
  result.last_member = name;
  if (i > 1 && series_member_prepared(input, frame, name, image, image_experiment, progress, status)) {
    if (setup.spline != nullptr && status == STATUS_GOOD) {
      display.working("CORRECTING SPATIAL DISTORTION", status);
      IO_WRITE("INFO: Applying spatial distortion correction", status);
      correct_series_distortion(setup, image, corrected, status);
    }
  }
  if (status != STATUS_GOOD) return false;
  if (!image.defined) {
    series_member_missing(name, status);
    zero_series_row(i, bins, scans, status);
    return true;
  }
  display.working("INTEGRATING DATA", status);
  IO_WRITE("INFO: Integrating data", status);
  integrate_series_image(setup, series_integrated_record(setup, image, corrected), scan, weights, status);
  if (status != STATUS_GOOD) return false;
  display.scan(scan, bins, name, status);
  if (input.save_scans) save_series_scan(input, name, scan, nullptr, status);
  place_series_scan(scan, i, bins, scans, status);
  return true;
}

// The result record: one row per member, the scans' axis along X.
void label_rows(const SeriesIntegrationInput& input, int32_t rows, const IMAGE_RECORD& scan, IMAGE_RECORD& scans,
                EXPERIMENT_RECORD& scans_experiment) {
  const int32_t bins = input.setup.bins;
  for (int32_t b = 1; b <= bins; ++b)
    scans.XAXIS[static_cast<std::size_t>(b - 1)] = scan.XAXIS[static_cast<std::size_t>(b - 1)];
  for (int32_t i = 1; i <= rows; ++i) scans.YAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
  scans.y_axis_label = "Scan Number";
  scans.x_axis_label = scan.x_axis_label;
  scans.z_axis_label = "Intensity";
  scans.size = DIM_RECORD{bins, rows};
  scans.roi = REGION_RECORD{1, 1, bins, rows};
  scans.defined = true;
  scans.mask_defined = false;
  scans.image_type = 2;
  int32_t title_status = STATUS_GOOD;
  scans.title = series_title(input.series.first_file, input.series.last_file, title_status);
  // The result keeps the detector geometry it was integrated with; its bin
  // widths are in its X axis.
  scans_experiment = input.setup.geometry;
}

}  // namespace

void integrate_file_series(const SeriesIntegrationInput& input, SeriesIntegrationDisplay& display, IMAGE_RECORD& image,
                           EXPERIMENT_RECORD& image_experiment, IMAGE_RECORD& corrected, IMAGE_RECORD& scans,
                           EXPERIMENT_RECORD& scans_experiment, SeriesIntegrationResult& result, int32_t& status) {
  result = SeriesIntegrationResult{};
  if (status_bad_on_entry(status, kIntegrationEnginePosition)) return;
  const series_integration_setup& setup = input.setup;

  // Work space.
  const int32_t bins = setup.bins;
  if (bins > scans.dim.x) {
    result.outcome = SeriesIntegrationOutcome::SCANS_TOO_LONG;
    return;
  }
  std::vector<float> weights;
  try {
    weights.assign(static_cast<std::size_t>(bins > 0 ? bins : 1), 0.0f);
  } catch (const std::bad_alloc&) {
    result.outcome = SeriesIntegrationOutcome::NO_WORK_SPACE;
    return;
  }
  // The size of the first member's file and the mask the series definition
  // left on it, for all.
  series_frame frame;
  if (!take_series_frame(image, input.first_file_size, frame)) {
    result.outcome = SeriesIntegrationOutcome::NO_WORK_SPACE;
    return;
  }
  IMAGE_RECORD scan;
  IO_IMAGE_ALLOCATE(bins, 1, false, scan, status);
  if (status == STATUS_GOOD) {
    scan.size = DIM_RECORD{bins, 1};
    IO_IMAGE_ROIFULL(scan, status);
  }
  if (status != STATUS_GOOD) {
    result.outcome = SeriesIntegrationOutcome::NO_SCAN_SPACE;
    return;
  }

  // Each member goes into one row: a series longer than the record is cut.
  int32_t n = series_member_count(input.series);
  if (n > scans.dim.y) {
    IO_WRITE("WARNING: Only the first " + std::to_string(scans.dim.y) +
                 " files of the series fit the program arrays; the others are not integrated",
             status);
    n = scans.dim.y;
  }
  display.started(status);
  series_integration_progress progress = input.progress;
  series_clock clock;
  // With more than one thread the members after the first are worked on
  // several at a time once the first, integrated here, has made the table.
  const int32_t threads = series_pipeline_threads(setup);
  const int32_t alone = threads > 1 ? std::min(n, 1) : n;
  bool going = true;
  auto one_by_one = [&](int32_t first, int32_t last) {
    for (int32_t i = first; i <= last && going && status == STATUS_GOOD; ++i)
      going = integrate_member(input, frame, i, display, image, image_experiment, corrected, scan, weights, scans,
                               progress, result, status);
  };
  one_by_one(1, alone);
  if (going && status == STATUS_GOOD && alone < n) {
    const series_pipeline_run run{input, frame, threads, alone + 1, n, image.defined, image.roi};
    // Without the work records for several members they go one by one.
    if (!integrate_members_pipelined(run, display, image, image_experiment, corrected, scan, scans, progress, result,
                                     status))
      one_by_one(alone + 1, n);
  }
  result.seconds = clock.seconds();
  restore_series_mask(frame.mask, image);
  result.rows = n;
  if (n > 0) label_rows(input, n, scan, scans, scans_experiment);
}

}  // namespace talvo
