// Following calibrant lines across the azimuth of a KR19 polar image: the
// rows are cut into sections, each section's rows averaged into a radial
// profile about the column the geometry predicts at the section's azimuth,
// and the background-free centroid taken as the line's position there.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {
// The column position (pixel coordinates from the detector offset) at which
// the cone of the line of d-spacing d (metres) meets the ray of the given
// azimuth from the rotation axis, with the geometry's beam centre (radial
// pixels in X and Y) and tilt, as the calibrant fit models it. Not a
// number when the geometry places no line there.
double kr19_line_column(const EXPERIMENT_RECORD& experiment, double dspacing, double azimuth);
}  // namespace talvo

// One line of d-spacing d (metres): fills count and the first count entries
// of the four arrays (position across the columns in pixel coordinates,
// column x spanning x - 1 ... x; row of the section's middle,
// intensity, azimuth of the section's middle in radians), section by
// section.
void TVO_FIND_LINE_COORDS(const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment,
                          float dspacing, float half_width, float start_azimuth, float end_azimuth,
                          int32_t num_sections, int32_t max_coordinates, int32_t& count, float* x_coordinates,
                          float* y_coordinates, float* intensities, float* azimuths, int32_t& status);

// Lines 1 .. num_lines, line l into slice l (max_coordinates entries each)
// of the arrays, with a console line of its count after each.
void TVO_FIND_LINES(const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment, int32_t max_lines,
                    int32_t num_lines, const float* dspacings, float half_width, float start_azimuth,
                    float end_azimuth, int32_t num_sections, int32_t max_coordinates, int32_t* counts,
                    float* x_coordinates, float* y_coordinates, float* intensities, float* azimuths,
                    int32_t& status);
