// The steps of integrating one member of a file series that the
// member-by-member run and the run on several threads share: the member
// read, checked against the first member's size, masked and corrected;
// after its integration, the scan saved to a file of its own and placed as
// one row of the result, or a row of zeros for a member that could not be
// read or was left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "series/fileseries/series_integration_core.h"
#include "series/fileseries/series_integration_engine.h"
#include "series/fileseries/series_run.h"

namespace talvo {

// What the first member sets for every member when the series starts: the
// size of the image in its file, which every member's file must have, and
// the mask it carries, the one the series definition left on it (with the
// dead flat-field elements of its corrections). Every member is integrated
// with that mask, when it is in use, joined to the mask its own file
// carries, if any; the record is given that mask back when the series ends.
struct series_frame {
  image_file_size size;
  series_mask mask;
};

// The first member's mask taken, with the size of its file's image (the
// size of the first member's record when none is given); false when memory
// for the mask was not available.
bool take_series_frame(const IMAGE_RECORD& first, const image_file_size& first_file_size, series_frame& frame);

// The named member read into the record (which has the first member's
// dimensions), left out when its size is not the first member's, masked
// where the series mask or the file's own mask is set, and corrected for
// dark current and flat field; true when the record holds the member.
bool series_member_prepared(const SeriesIntegrationInput& input, const series_frame& frame, const std::string& name,
                            IMAGE_RECORD& image, EXPERIMENT_RECORD& experiment,
                            series_integration_progress& progress, int32_t& status);

// The record that is integrated: the distortion-corrected copy when the
// setup has a spline (its pixels are the spline's, as the series geometry
// says), the member as read and corrected in place otherwise. Polar images
// are no exception: their re-binning takes the radial pixel size from the
// geometry and the azimuth from the row, which the correction keeps.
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
