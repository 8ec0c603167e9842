// Where the reflections of a fibre (crystallites sharing one axis, randomly
// turned about it) fall on a flat detector. A reciprocal axis is given by
// its length (inverse Angstroms), its angle theta from the fibre axis and
// its azimuth phi from the beam axis (radians).
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"

struct TVO_FIBRE_CELL {
  float a_star, theta_a, phi_a;
  float b_star, theta_b, phi_b;
  float c_star, theta_c, phi_c;
};

// R, the distance of reflection (h, k, l) from the fibre axis, and Z, its
// component along it.
void TVO_PEAKRZ(const TVO_FIBRE_CELL& cell, int32_t h, int32_t k, int32_t l, float& r, float& z, int32_t& status);

// The detector position (pixels) of one of the two solutions of the
// reflection; valid is false when it does not meet the detector.
void TVO_PEAKXY(const talvo::EXPERIMENT_RECORD& experiment, const TVO_FIBRE_CELL& cell, int32_t h, int32_t k,
                int32_t l, bool opposite, bool& valid, float& x, float& y, int32_t& status);

// Every position of the index ranges inside the data region drawn last:
// column 1 of X and Y (entries 0 to max - 1) all of them, column 2 (entries
// max to 2 max - 1) those with l = 0. Positions beyond max are not stored.
void TVO_DIFFRACTION(const talvo::EXPERIMENT_RECORD& experiment, const TVO_FIBRE_CELL& cell, int32_t h_min,
                     int32_t h_max, int32_t k_min, int32_t k_max, int32_t l_min, int32_t l_max, int32_t max,
                     int32_t& count, int32_t& l_zero_count, float* x, float* y, int32_t& status);
