// The KR19 calibration sequence: two clicks on the first calibrant lines
// give a first distance and offset; the lines are then followed across the
// azimuth and the geometry refined with 2, 4, 8 and all lines, last with the
// wavelength free.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {

// Pairs of positions of lines 1 and 2 at the same azimuth.
struct KR19_LINE_PAIRS {
  int32_t count = 0;
  float first_x[360] = {};      // column of line 1
  float separation[360] = {};   // |X2 - X1|
  float azimuth[360] = {};
  int32_t kmin = 0;  // pair with the smallest line-2 column
  int32_t kmax = 0;  // pair with the largest
};

// The refine flags of the sequence.
struct KR19_REFINE {
  bool offset = true;
  bool beam = true;
  bool distance = true;
  bool tilt = true;
  bool wavelength = false;
};

// Walks the section-ordered coordinates of lines 1 and 2 of the ring store
// together and pairs those of equal azimuth.
void kr19_line_pairs(KR19_LINE_PAIRS& pairs);

// The sequence from the two click columns x1 and x2 onwards. With display
// set the image is redrawn and the found positions marked. At least two
// d-spacings (metres) are needed; when the first two lines share no azimuth
// section a warning is written and the record is left as it came.
void kr19_calibration_stages(const IMAGE_RECORD& data, float start_azimuth, float end_azimuth, int32_t num_dspacings,
                             const float* dspacings, const KR19_REFINE& refine, float x1, float x2, bool display,
                             EXPERIMENT_RECORD& experiment, int32_t& status);

}  // namespace talvo

// The whole sequence: draws the image, takes the two clicks (a user escape
// ends it with a good status and the record unchanged), then runs the
// stages.
void TVO_KR19_CALIBRANT4(talvo::IMAGE_RECORD& data, float start_azimuth, float end_azimuth,
                         const std::string& calibrant, int32_t num_dspacings, const float* dspacings,
                         const talvo::KR19_REFINE& refine, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
