// The members of an integrated file series worked on several threads at
// once. The calling thread reads and corrects each member in order, as the
// member-by-member run does, and hands it with records of its own to a
// worker, which corrects its distortion, integrates it through the shared
// look-up table and makes the text of its scan file. The calling thread
// then writes each member out in order: its messages, the display, its
// scan file and its row, so that everything the user sees and every file
// is as the member-by-member run gives it.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "series/fileseries/series_integration_core.h"
#include "series/fileseries/series_integration_engine.h"
#include "series/fileseries/series_integration_steps.h"

namespace talvo {

// The threads a series of this setup is worked on: one unless it is
// integrated through the look-up table (not KR19 polar images, no parallax
// correction), which the members can then share; otherwise the
// integration's thread setting (0: one per processor).
int32_t series_pipeline_threads(const series_integration_setup& setup);

struct series_pipeline_run {
  const SeriesIntegrationInput& input;
  const series_frame& frame;
  int32_t threads;
  // Members first ... last (counted from 1).
  int32_t first;
  int32_t last;
  // Whether the look-up table was last made (or used) for a record with
  // the region table_roi; a member with another region is integrated on
  // the calling thread alone, once the members before it are written out,
  // as it may make the table anew.
  bool table_known;
  REGION_RECORD table_roi;
};

// Integrates the members of the run into their rows as the member-by-member
// run would, leaving image, image_experiment, corrected and scan as it
// would. False, with nothing done, when the work records cannot be
// allocated.
bool integrate_members_pipelined(const series_pipeline_run& run, SeriesIntegrationDisplay& display,
                                 IMAGE_RECORD& image, EXPERIMENT_RECORD& image_experiment, IMAGE_RECORD& corrected,
                                 IMAGE_RECORD& scan, IMAGE_RECORD& scans, series_integration_progress& progress,
                                 SeriesIntegrationResult& result, int32_t& status);

}  // namespace talvo
