// The orientation matrix UB of a crystal from its unit cell and two
// reflections: B from the cell, the observed directions of the reflections
// in the phi-axis frame, two orthonormal triads, U = T_phi T_c^T and
// UB = U B. None of these sets the UB defined flag or the inverse.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"

// B (3 x 3, by columns) from the record's unit cell; lists its rows.
void TVO_RMAP_CAL_BMATRIX(const talvo::EXPERIMENT_RECORD& experiment, float* b, int32_t& status);

// UB from B and two reflections given by their indices and four-circle
// angles (radians); only the sign of each two-theta is used.
void TVO_RMAP_CAL_U2MATRIX(const float* b, int32_t h1, int32_t k1, int32_t l1, double two_theta1, double phi1,
                           double chi1, double omega1, int32_t h2, int32_t k2, int32_t l2, double two_theta2,
                           double phi2, double chi2, double omega2, talvo::EXPERIMENT_RECORD& experiment,
                           int32_t& status);

// UB from B and two reflections given by their indices and their observed
// directions d1, d2 in the phi-axis frame (any length); written into the
// record's UB matrix and listed.
void TVO_RMAP_CAL_U3MATRIX(const float* b, int32_t h1, int32_t k1, int32_t l1, const float* d1, int32_t h2,
                           int32_t k2, int32_t l2, const float* d2, talvo::EXPERIMENT_RECORD& experiment,
                           int32_t& status);

namespace talvo {

// Writes the heading, one line per row of a 3 x 3 matrix (five blanks, each
// element in a 12-character general field of 5 digits and a blank) and a
// blank line.
void list_matrix_rows(const char* heading, const float* m, int32_t& status);

}  // namespace talvo
