// The least-squares engine: fits the variable parameters of a caller's model
// to data by the Levenberg-Marquardt method.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "maths/fitting/model_routine.h"

// Adjusts the variable parameters (fixed[i] false) so that the sum of
// squared residuals over the unmasked elements of the region becomes least.
// Residuals are model − data with the data switch on and the model values
// themselves with it off, divided by sigma under the weighted switch. Each
// variable parameter works in units of its scale. On return the parameters
// hold the fit, end_code its FIT_ end code, calls the number of model
// evaluations and sum_squares the sum of the last evaluation.
//
// Arrays: data, mask and sigma have the data dimensions; the model array
// xmaxmod x ymaxmod covers the region (indexing off) or the data's
// coordinates up to the region's last column and row (indexing on);
// fixed, scales and parameters hold n elements. The record and the four
// pass-through arguments go to the model routine untouched.
void MA_MODELFIT(void* record, int32_t print_level, MODEL_ROUTINE model_routine, bool use_mask, bool weighted,
                 bool data_switch, const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* data,
                 const uint8_t* mask, const float* sigma, int32_t scaling_mode, int32_t max_calls, float tolerance,
                 float step_bound, float diff_step, void* pass1, void* pass2, void* pass3, void* pass4, int32_t n,
                 const bool* fixed, const float* scales, int32_t xmaxmod, int32_t ymaxmod, bool indexing,
                 float* parameters, float* model, int32_t& end_code, int32_t& calls, float& sum_squares,
                 int32_t& status);

// The same fit, reporting also what its last accepted step did.
void MA_MODELFIT(void* record, int32_t print_level, MODEL_ROUTINE model_routine, bool use_mask, bool weighted,
                 bool data_switch, const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* data,
                 const uint8_t* mask, const float* sigma, int32_t scaling_mode, int32_t max_calls, float tolerance,
                 float step_bound, float diff_step, void* pass1, void* pass2, void* pass3, void* pass4, int32_t n,
                 const bool* fixed, const float* scales, int32_t xmaxmod, int32_t ymaxmod, bool indexing,
                 float* parameters, float* model, talvo::FIT_PROGRESS* progress, int32_t& end_code, int32_t& calls,
                 float& sum_squares, int32_t& status);
