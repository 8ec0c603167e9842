// Following calibrant lines across the azimuth of a KR19 polar image: the
// rows are cut into sections, each section's rows averaged into a radial
// profile about the column the geometry predicts, and the background-free
// centroid taken as the line's position there.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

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
