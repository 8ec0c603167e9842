/*
 * Runs a least-squares fit repeatedly on the same parameter array, so each pass refines the last
 * one's result. The outcome is overwritten by each pass and describes the final one. When no
 * parameter was free, the model routine is called directly to obtain the sum of squares.
 */
#include "calibration/beam_centre/ring_fit_engine.h"

#include <cmath>
#include <new>
#include <vector>

#include "maths/fitting/fit_stopped.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "maths/fitting/model_fit.h"

namespace talvo {

void ring_store_fit(void* record, int32_t print_level, MODEL_ROUTINE routine, int32_t residuals, int32_t n_par,
                    const bool* fixed, const float* scales, float* parameters, int32_t passes,
                    std::string_view warning, std::string_view advice, RingFitOutcome& outcome, int32_t& status,
                    std::string_view position) {
  std::vector<float> model;
  try {
    model.assign(static_cast<std::size_t>(residuals), 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, TVO_BASE + 1002, position);
  }
  // Residuals form a single row with 1-based inclusive bounds, the layout the model routine must
  // index by.
  const DIM_RECORD dim{residuals, 1};
  const REGION_RECORD region{1, 1, residuals, 1};
  for (int32_t pass = 0; pass < passes; ++pass) {
    MA_MODELFIT(record, print_level, routine, false, false, false, dim, region, nullptr, nullptr, nullptr, 1, 300,
                1.0e-5f, 100.0f, 5.0e-7f, nullptr, nullptr, nullptr, nullptr, n_par, fixed, scales, residuals, 1,
                false, parameters, model.data(), &outcome.progress, outcome.end_code, outcome.calls,
                outcome.sum_squares, status);
    // A bad status ends the run at once, without the later passes or the call-limit message.
    if (status != STATUS_GOOD) return;
    if (outcome.end_code > 0) say(warning);
  }
  say_fit_stopped(outcome.end_code, outcome.calls, outcome.progress, advice);
  if (outcome.end_code == FIT_NOTHING_TO_FIT) {
    // Nothing was varied, so the engine evaluated nothing: the misfit is
    // that of the parameters as given.
    int32_t stop = 0;
    routine(record, false, dim, region, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, n_par, parameters,
            residuals, 1, false, stop, model.data(), status);
    // Summed in double to limit rounding over many residuals; residuals 3 and -4 give 25.
    double sum = 0.0;
    for (float r : model) sum += static_cast<double>(r) * r;
    outcome.sum_squares = static_cast<float>(sum);
    outcome.calls = 1;
  }
}

// An empty array counts as finite, since no element fails the test.
bool all_finite(const float* values, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

}  // namespace talvo
