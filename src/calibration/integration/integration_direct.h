// Direct re-binning of the region of interest into radial bins x azimuth
// bins: each pixel is a disc of the area of one pixel, shared among the bins
// it overlaps, in one pass with no state kept between calls.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The memory experiment record's X pixel size holds the radial bin width in
// the scan unit on entry; its Y pixel size receives the azimuth bin width.
// The weights (dim1 x dim2) receive the summed pixel weight of each bin.
void TVO_CAL2_CAKE(const talvo::IMAGE_RECORD& current, bool conserve_intensity, int32_t scan_type, float maximum_d,
                   const talvo::EXPERIMENT_RECORD& experiment, float start_azimuth, float end_azimuth,
                   float inner_limit, float outer_limit, int32_t radial_bins, int32_t azimuth_bins,
                   int32_t lorentz_type, bool parallax, int32_t dim1, int32_t dim2, float& start_value,
                   std::vector<float>& weights, talvo::IMAGE_RECORD& memory,
                   talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);
