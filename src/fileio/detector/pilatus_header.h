// The text header of pixel-array detector files: one line at a time, the
// image size and the end of the header from the binary section's lines, and
// the pixel sizes, wavelength and distance from the detector's "#" lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Interprets one header line. A size line sets the image record's defined
// size (-1 for a value below 1); a size beyond the record's dimensions shows
// a warning box, sets that size to -1 and retstat to 6. big_endian is false
// when the byte-order line says "LITTLE_ENDIAN" and true for any other
// value (the image data are little-endian whatever it says). continue_header
// becomes false at the padding line, which ends the header. Values that do
// not convert are not stored; no defined flag is changed.
void FIO_PILATUS_LINE(std::string_view line, talvo::IMAGE_RECORD& image, talvo::EXPERIMENT_RECORD& experiment,
                      bool& big_endian, bool& continue_header, int32_t& retstat, int32_t& status);

namespace talvo {

// FIO_PILATUS_LINE for a reader that knows the image size the whole header
// names (0 for a size it does not name): a size beyond the arrays is refused
// with the array size that holds the width and the height at once.
void pilatus_header_line(std::string_view line, const DIM_RECORD& named, IMAGE_RECORD& image,
                         EXPERIMENT_RECORD& experiment, bool& big_endian, bool& continue_header, int32_t& retstat,
                         int32_t& status);

}  // namespace talvo
