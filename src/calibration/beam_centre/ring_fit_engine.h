// The least-squares engine as the ring-store fits (calibrant, powder rings,
// polarisation) call it: no data array, one residual per ring coordinate
// returned by the fit's own model routine, shared engine settings.
#pragma once

#include <cstdint>
#include <string_view>

#include "maths/fitting/model_routine.h"

namespace talvo {

struct RingFitOutcome {
  int32_t end_code = FIT_RUNNING;
  int32_t calls = 0;
  float sum_squares = 0.0f;
  FIT_PROGRESS progress;  // of the last pass
};

// Runs the engine `passes` times in a row over `residuals` residuals, each
// pass starting from the parameters of the one before, and writes the
// warning line after every pass that ends with a positive end code; when
// the last pass ends at the call limit, also the line that the refinement
// stopped before converging, with `advice` on how to go on. When no
// parameter is variable the sum of squares is that of the start values. A
// residual array that cannot be allocated gives status 111002.
void ring_store_fit(void* record, int32_t print_level, MODEL_ROUTINE routine, int32_t residuals, int32_t n_par,
                    const bool* fixed, const float* scales, float* parameters, int32_t passes,
                    std::string_view warning, std::string_view advice, RingFitOutcome& outcome, int32_t& status,
                    std::string_view position);

// True when every value is a finite number.
bool all_finite(const float* values, int32_t n);

}  // namespace talvo
