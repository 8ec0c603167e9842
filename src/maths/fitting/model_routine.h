// The model routine that a caller hands to the least-squares engine, and the
// end codes of a fit.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Called back once for every evaluation of the model. It fills the model
// array at every position that stands for an element of the region: with the
// indexing switch off, positions (1, 1) to (region width, region height);
// with it on, the region's own coordinates. It writes the model's values when
// the fit compares them with data, or each element's residual when it does
// not. Setting the stop flag to a value other than 0 ends the fit.
//
// The engine never looks at the record or the four pass-through arguments:
// they are the caller's own context (coordinates, feature lists and the
// like), so unrelated fits share nothing.
//
// Arguments: pass-through record, use-mask switch, data dimensions, region,
// data, mask, pass-through arguments 1 to 4, number of parameters, all
// parameters in real units, model array dimensions x and y, indexing switch,
// stop flag, model array, status.
using MODEL_ROUTINE = void (*)(void* record, bool use_mask, const talvo::DIM_RECORD& dim,
                               const talvo::REGION_RECORD& region, const float* data, const uint8_t* mask, void* pass1,
                               void* pass2, void* pass3, void* pass4, int32_t n, const float* parameters,
                               int32_t xmaxmod, int32_t ymaxmod, bool indexing, int32_t& stop, float* model,
                               int32_t& status);

namespace talvo {

// End codes of a fit. Zero and below: the fit converged (or there was
// nothing to fit); above zero: the fit failed.
inline constexpr int32_t FIT_NOTHING_TO_FIT = -10;
inline constexpr int32_t FIT_CONVERGED_GRADIENT = -3;
inline constexpr int32_t FIT_CONVERGED_BOTH = -2;
inline constexpr int32_t FIT_CONVERGED_STEP = -1;
inline constexpr int32_t FIT_CONVERGED_SUM = 0;
inline constexpr int32_t FIT_TOO_FEW_DATA = 1;
inline constexpr int32_t FIT_NO_MEMORY = 2;
inline constexpr int32_t FIT_STOPPED = 3;
inline constexpr int32_t FIT_CALL_LIMIT = 4;
inline constexpr int32_t FIT_TOLERANCE_TOO_SMALL = 5;
inline constexpr int32_t FIT_NO_IMPROVEMENT = 6;
inline constexpr int32_t FIT_ORTHOGONAL = 7;
// A fit that is still running, or that a bad status ended.
inline constexpr int32_t FIT_RUNNING = 99;

// What the last accepted step of a fit did: the sum of squares before and
// after it (both 0 when no step was accepted). A fit that ends at its call
// limit reports this as its last change.
struct FIT_PROGRESS {
  float sum_before = 0.0f;
  float sum_after = 0.0f;
};

// Machine precision of 4-byte reals as the engine's tests use it.
inline constexpr float FIT_EPSILON = 2.3842e-7f;

// Working value of a variable parameter at the start point.
inline constexpr float FIT_START_WORKING = 100.0f;

}  // namespace talvo
