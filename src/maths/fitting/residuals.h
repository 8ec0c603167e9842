// One evaluation of the model as a residual vector, and the Jacobian of the
// residuals by forward differences.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "maths/fitting/model_routine.h"

// Converts the variable parameters from working values to real units, calls
// the model routine, converts them back, and forms one residual per unmasked
// element of the region in row order: model − data (or the model value
// itself without the data switch), divided by sigma under the weighted
// switch. The sum of their squares goes to sum_squares.
void MA_MODELRESID(void* record, int32_t print_level, MODEL_ROUTINE model_routine, bool use_mask, bool weighted,
                   bool data_switch, const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region,
                   const float* data, const uint8_t* mask, const float* sigma, void* pass1, void* pass2, void* pass3,
                   void* pass4, int32_t n, const bool* fixed, float* parameters, const float* p0, const float* scales,
                   int64_t m, int32_t xmaxmod, int32_t ymaxmod, bool indexing, int32_t& stop, float* model,
                   float* residuals, float& sum_squares, int32_t& status);

// Column k of the m x n_var Jacobian (leading dimension m) is the forward
// difference of the residuals in the k-th variable parameter. Ends at once,
// with the parameter restored, when the model routine raises the stop flag.
void MA_JACOBIAN(void* record, int32_t print_level, MODEL_ROUTINE model_routine, bool use_mask, bool weighted,
                 bool data_switch, const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* data,
                 const uint8_t* mask, const float* sigma, int32_t scaling_mode, float diff_step, void* pass1,
                 void* pass2, void* pass3, void* pass4, int32_t n, int32_t n_var, int64_t m, const bool* fixed,
                 const float* p0, const float* scales, float* parameters, const float* residuals, int32_t xmaxmod,
                 int32_t ymaxmod, bool indexing, int32_t& stop, float* model, float* scratch, float* jacobian,
                 float& sum_squares, int32_t& status);
