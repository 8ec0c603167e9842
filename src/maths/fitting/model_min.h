// The Levenberg-Marquardt minimiser behind MA_MODELFIT.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "maths/fitting/model_routine.h"

// Minimises the sum of squares of the m residuals over the n_var variable
// parameters, starting from the parameters given, on the work arrays that
// MA_MODELFIT provides. Returns with the end code, the number of
// evaluations, the sum of squares of the last evaluation and the parameters
// in real units.
void MA_MODELMIN(void* record, int32_t print_level, MODEL_ROUTINE model_routine, bool use_mask, bool weighted,
                 bool data_switch, const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* data,
                 const uint8_t* mask, const float* sigma, int32_t scaling_mode, int32_t max_calls, float tolerance,
                 float step_bound, float diff_step, void* pass1, void* pass2, void* pass3, void* pass4, int32_t n,
                 int32_t n_var, int64_t m, const bool* fixed, const float* scales, int32_t xmaxmod, int32_t ymaxmod,
                 bool indexing, float* p0, float* parameters, float* model, float* residuals, float* jacobian,
                 float* factors, int32_t* permutation, float* qtf, float* w1, float* w2, float* w3, float* w4,
                 float* trial, talvo::FIT_PROGRESS* progress, int32_t& end_code, int32_t& calls, float& sum_squares,
                 int32_t& status);
