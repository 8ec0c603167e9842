// Cake re-binning of a KR19 polar image: each polar pixel placed in the
// detector plane from its radius and azimuth, corrected for tilt, and its
// intensity shared among the radial and azimuth bins it overlaps.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Re-bins the region of interest of the polar image (rows spread evenly
// from full_start to full_end over its defined rows) into the output's
// defined size: radial_bins and azimuth_bins are the work array's
// dimensions, and must hold the output's defined size, which in turn must
// lie within the output's arrays. Scan type 0 radial (metres), 1 2-theta,
// 2 q (inverse nm), 3 d-spacing (Angstroms). Without intensity
// conservation each bin holds its weighted mean. lower_edge is the scan's
// first value (radians for types 0 and 1).
void TVO_CAL2_KR19CAKE(const talvo::IMAGE_RECORD& data, bool conserve_intensity, int32_t scan_type, float maximum_d,
                       float full_start, float full_end, const talvo::EXPERIMENT_RECORD& experiment,
                       float start_azimuth, float end_azimuth, float inner_limit, float outer_limit,
                       int32_t lorentz_type, bool parallax, int32_t radial_bins, int32_t azimuth_bins,
                       talvo::IMAGE_RECORD& output, talvo::EXPERIMENT_RECORD& output_experiment, float& lower_edge,
                       std::vector<float>& work, int32_t& status);
