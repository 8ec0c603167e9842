/*
 * Evaluates a caller-supplied model over a region, turns it into a residual vector, and builds the
 * Jacobian by repeating that evaluation with one variable parameter shifted at a time. The
 * Jacobian needs the residuals of the unshifted parameters beforehand, formed with the same mask
 * and m, because it subtracts them slot by slot. Parameters arrive and leave as working values;
 * they are in real units only around the model call.
 */
#include "maths/fitting/residuals.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

using talvo::FIT_START_WORKING;

void MA_MODELRESID(void* record, int32_t print_level, MODEL_ROUTINE model_routine, bool use_mask, bool weighted,
                   bool data_switch, const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region,
                   const float* data, const uint8_t* mask, const float* sigma, void* pass1, void* pass2, void* pass3,
                   void* pass4, int32_t n, const bool* fixed, float* parameters, const float* p0, const float* scales,
                   int64_t m, int32_t xmaxmod, int32_t ymaxmod, bool indexing, int32_t& stop, float* model,
                   float* residuals, float& sum_squares, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine MA_MODELRESID V0.7";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  IO_REGION_CHECK(dim, region, status);
  if (status != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::MA_BASE + status, kPosition);

  // The model routine sees every parameter in real units.
  for (int32_t i = 0; i < n; ++i)
    if (!fixed[i]) parameters[i] = (parameters[i] - FIT_START_WORKING) * scales[i] + p0[i];
  stop = 0;
  model_routine(record, use_mask, dim, region, data, mask, pass1, pass2, pass3, pass4, n, parameters, xmaxmod, ymaxmod,
                indexing, stop, model, status);
  // Undoes the conversion above whatever the stop flag or status now says, so the caller gets
  // working values back even from a stopped model. A working value equal to FIT_START_WORKING
  // stands for p0 itself.
  for (int32_t i = 0; i < n; ++i)
    if (!fixed[i]) parameters[i] = (parameters[i] - p0[i]) / scales[i] + FIT_START_WORKING;

  // One residual per unmasked element, row by row. No more than m are
  // formed, whatever the caller does to its mask during the fit.
  const std::size_t dx = static_cast<std::size_t>(dim.x);
  const std::size_t mx = static_cast<std::size_t>(xmaxmod);
  int64_t count = 0;
  float sum = 0.0f;
  for (int32_t y = region.y_start; y <= region.y_end && count < m; ++y) {
    const std::size_t row = static_cast<std::size_t>(y - 1) * dx;
    // With indexing the model array is addressed by array coordinates, otherwise from the region's
    // own corner. For a region starting at y = 5, the element row y = 6 is model row 5 with
    // indexing and row 1 without.
    const std::size_t model_row = static_cast<std::size_t>(indexing ? y - 1 : y - region.y_start) * mx;
    for (int32_t x = region.x_start; x <= region.x_end && count < m; ++x) {
      const std::size_t e = row + static_cast<std::size_t>(x - 1);
      if (use_mask && (mask[e] & 1u)) continue;
      float r = model[model_row + static_cast<std::size_t>(indexing ? x - 1 : x - region.x_start)];
      if (data_switch) r -= data[e];
      if (weighted) r /= sigma[e];
      residuals[count++] = r;
      sum += r * r;
    }
  }
  // Masked elements take no slot, so fewer than m residuals may have been formed. Zeros in the
  // rest keep old contents out of the vector, and their Jacobian entries become 0 when both
  // evaluations leave the same slots unused.
  for (int64_t i = count; i < m; ++i) residuals[i] = 0.0f;
  sum_squares = sum;

  if (print_level >= 1) IO_WRITE("INFO: Sum of squares = " + talvo::format_g(sum_squares, 14, 7), status);
}

void MA_JACOBIAN(void* record, int32_t print_level, MODEL_ROUTINE model_routine, bool use_mask, bool weighted,
                 bool data_switch, const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* data,
                 const uint8_t* mask, const float* sigma, int32_t scaling_mode, float diff_step, void* pass1,
                 void* pass2, void* pass3, void* pass4, int32_t n, int32_t n_var, int64_t m, const bool* fixed,
                 const float* p0, const float* scales, float* parameters, const float* residuals, int32_t xmaxmod,
                 int32_t ymaxmod, bool indexing, int32_t& stop, float* model, float* scratch, float* jacobian,
                 float& sum_squares, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine MA_JACOBIAN V0.6";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  IO_REGION_CHECK(dim, region, status);
  if (status != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::MA_BASE + status, kPosition);

  // Relative step: never below the square root of the machine precision's
  // worth of change.
  const float eps = std::sqrt(diff_step > talvo::FIT_EPSILON ? diff_step : talvo::FIT_EPSILON);
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (fixed[i]) continue;
    const float t = parameters[i];
    float h = eps * std::fabs(t);
    // The step is proportional to the parameter: with eps 0.001, a value of 2 moves by 0.002. A
    // zero parameter would give a zero step and a division by zero below, so it moves by eps
    // itself.
    if (h == 0.0f) h = eps;
    parameters[i] = t + h;
    // The shifted residuals go to scratch, leaving the base residuals intact. The model array and
    // sum_squares are overwritten each time and on return belong to the last shifted point.
    MA_MODELRESID(record, print_level, model_routine, use_mask, weighted, data_switch, dim, region, data, mask, sigma,
                  pass1, pass2, pass3, pass4, n, fixed, parameters, p0, scales, m, xmaxmod, ymaxmod, indexing, stop,
                  model, scratch, sum_squares, status);
    // The saved value is put back because the conversion to real units and back may round, and
    // before the stop test so that an early return leaves no shift behind.
    parameters[i] = t;
    if (stop != 0 || status != talvo::STATUS_GOOD) return;
    // k counts variable parameters only, so the columns are packed: if the second of three
    // parameters is fixed, the first and third fill columns 0 and 1.
    float* column = jacobian + static_cast<std::size_t>(k) * static_cast<std::size_t>(m);
    for (int64_t j = 0; j < m; ++j) column[j] = (scratch[j] - residuals[j]) / h;
    ++k;
  }
}
