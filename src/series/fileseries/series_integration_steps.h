// The steps of integrating one member of a file series that follow its
// integration, shared by the member-by-member run and the run on several
// threads: the scan saved to a file of its own and placed as one row of the
// result, or a row of zeros for a member that could not be read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "series/fileseries/series_integration_core.h"
#include "series/fileseries/series_integration_engine.h"

namespace talvo {

// The record that is integrated: the distortion-corrected copy when the
// setup has a spline, but not for polar images, which are integrated as
// read and corrected in place.
const IMAGE_RECORD& series_integrated_record(const series_integration_setup& setup, const IMAGE_RECORD& image,
                                             const IMAGE_RECORD& corrected);

// The scan written to the member's output file, with the lines the output
// format made of it ahead when there are any (null otherwise); a file that
// cannot be written does not end the series.
void save_series_scan(const SeriesIntegrationInput& input, const std::string& member, const IMAGE_RECORD& scan,
                      const std::vector<std::string>* prepared, int32_t& status);

// Row `row` of the result receives the scan, or zeros.
void place_series_scan(const IMAGE_RECORD& scan, int32_t row, int32_t bins, IMAGE_RECORD& scans, int32_t& status);
void zero_series_row(int32_t row, int32_t bins, IMAGE_RECORD& scans, int32_t& status);

}  // namespace talvo
