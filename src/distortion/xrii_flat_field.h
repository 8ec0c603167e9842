// The model of an X-ray image intensifier made of two concentric spheres
// (an inner detection layer and an outer vacuum vessel): its parameters
// are asked and its geometry checked ray by ray. No correction is made.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The command "XRII FLAT-FIELD"; the current data are left unchanged.
void TVO_XRIIFLATFIELD(talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& data, int32_t& status);

// Checks that a ray from the source on the axis through each point of the
// detection sphere, one pixel apart, crosses the inner surface of the
// detection layer; the two geometry errors are messages only. max_radius
// below 1 gives status 1.
void TVO_CALABSORPTION(float detection_radius, float detection_thickness, float vacuum_radius, float vacuum_distance,
                       float pixel_size, int32_t max_radius, int32_t& status);
