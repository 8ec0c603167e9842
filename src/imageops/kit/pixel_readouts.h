// Read-outs of clicked pixels of the displayed data: position, intensity,
// box means and d-spacings (in a message box, or on the console for the
// keyboard's pixel peep), the table of 11 x 11 intensities round a pixel,
// the count of pixels at or above a threshold, and the rows of the region
// as x/y graphs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

void TVO_PIXELXY(const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
void TVO_PEEP(const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
void TVO_NUMBERS(const talvo::IMAGE_RECORD& data, int32_t& status);
// An escape at the threshold counts nothing and is returned.
void TVO_SATURATED(const talvo::IMAGE_RECORD& data, int32_t& status);
// Each row of the region in turn, asking "CONTINUE" before every row but
// the first.
void TVO_XYGRAPH(const talvo::IMAGE_RECORD& data, int32_t& status);

namespace talvo {

// The read-out lines of a clicked data coordinate: 5 lines, and the three
// d-spacing lines when with_d is true. The pixel is the one under the
// click, at most the region's last column and row; the box means are cut
// at the first and the region's last column and row.
std::vector<std::string> pixel_readout_lines(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, float x,
                                             float y, bool with_d);

// The table of the intensities round a pixel (11 x 11, highest row first).
std::vector<std::string> number_table(const IMAGE_RECORD& data, int32_t column, int32_t row);

}  // namespace talvo
