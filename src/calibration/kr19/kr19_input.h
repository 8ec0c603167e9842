// Input of KR19 polar images: one or two detector images less a dark
// current, two stacked into one composite of twice the rows.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "records/input_options.h"

// Asks the number of data images (kept for the next call), then the first
// image into data, the second and the dark current into work records, and
// combines them with kr19_combine.
void TVO_KR19_INPUT(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name,
                    talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// Asks in a form for the azimuths (radians, shown in degrees) at the start
// and end of the full data region, until the end lies above the start. A
// cancelled form gives user escape with both left as they were.
void TVO_INP_KR19_AZIMUTHS(float& start_azimuth, float& end_azimuth, int32_t& status);

namespace talvo {
// Subtracts the dark current from the first image in data and, with a
// second image, stacks second minus dark below it: rows n+1 ... 2n, Y axis
// values continuing the first image's in steps of 1, defined Y size 2n.
// Sizes that differ, or too few allocated rows, give a warning box and leave
// the first image as it stands. A dark current of another size is subtracted
// from neither half. second may be null for a single image.
void kr19_combine(IMAGE_RECORD& data, const IMAGE_RECORD* second, const IMAGE_RECORD& dark, int32_t& status);
}  // namespace talvo
