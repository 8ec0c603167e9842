/*
 * Checks the arguments of a fit, counts its variable parameters and unmasked data values, and
 * hands the work to MA_MODELMIN. The two counts come before the allocation because they size the
 * work arrays, and a fit with nothing to do or too few data ends before any memory is taken. The
 * shorter MA_MODELFIT forwards to the longer one with a null progress pointer. After the minimiser
 * returns, its end code selects the message to write.
 */
#include "maths/fitting/model_fit.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <new>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "maths/fitting/model_min.h"

namespace {

constexpr const char* kModelFitPosition = "Subroutine MA_MODELFIT V0.11";

// Work arrays of one fit, freed on every way out.
struct FitWork {
  // The Jacobian holds m x n_var floats, the two residual arrays m each, and p0 and trial n each;
  // the others hold n_var.
  std::unique_ptr<float[]> jacobian, residuals, trial_residuals, factors, qtf, w1, w2, w3, p0, trial;
  std::unique_ptr<int32_t[]> permutation;
};

// Elements of one array, or 0 when the count overflows a byte size.
template <typename T>
std::unique_ptr<T[]> allocate(int64_t count, bool& ok) {
  // After one failure the later calls return at once, so allocate_work needs to look at ok only at
  // its end.
  if (!ok) return nullptr;
  std::size_t bytes = 0;
  // With a 64-bit size, 2^62 floats would need 2^64 bytes, which wraps to 0; the checked product
  // refuses such a count instead of allocating too little.
  if (count < 1 || __builtin_mul_overflow(static_cast<std::size_t>(count), sizeof(T), &bytes) ||
      bytes > static_cast<std::size_t>(PTRDIFF_MAX)) {
    ok = false;
    return nullptr;
  }
  // The closing () sets the elements to zero, and nothrow turns a failure into a null pointer,
  // which is reported through ok rather than by an exception.
  std::unique_ptr<T[]> p(new (std::nothrow) T[static_cast<std::size_t>(count)]());
  if (!p) ok = false;
  return p;
}

bool allocate_work(FitWork& w, int64_t m, int32_t n_var, int32_t n) {
  bool ok = true;
  int64_t jacobian_size = 0;
  // This product needs its own check, because allocate sees only its result: 1,000,000 values and
  // 10 parameters give 10,000,000 elements.
  if (__builtin_mul_overflow(m, static_cast<int64_t>(n_var), &jacobian_size)) return false;
  w.jacobian = allocate<float>(jacobian_size, ok);
  w.residuals = allocate<float>(m, ok);
  w.trial_residuals = allocate<float>(m, ok);
  w.factors = allocate<float>(n_var, ok);
  w.permutation = allocate<int32_t>(n_var, ok);
  w.qtf = allocate<float>(n_var, ok);
  w.w1 = allocate<float>(n_var, ok);
  w.w2 = allocate<float>(n_var, ok);
  w.w3 = allocate<float>(n_var, ok);
  // These two are indexed by the position among all parameters, fixed ones included, so they need
  // n elements and not n_var.
  w.p0 = allocate<float>(n, ok);
  w.trial = allocate<float>(n, ok);
  return ok;
}

}  // namespace

void MA_MODELFIT(void* record, int32_t print_level, MODEL_ROUTINE model_routine, bool use_mask, bool weighted,
                 bool data_switch, const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* data,
                 const uint8_t* mask, const float* sigma, int32_t scaling_mode, int32_t max_calls, float tolerance,
                 float step_bound, float diff_step, void* pass1, void* pass2, void* pass3, void* pass4, int32_t n,
                 const bool* fixed, const float* scales, int32_t xmaxmod, int32_t ymaxmod, bool indexing,
                 float* parameters, float* model, int32_t& end_code, int32_t& calls, float& sum_squares,
                 int32_t& status) {
  MA_MODELFIT(record, print_level, model_routine, use_mask, weighted, data_switch, dim, region, data, mask, sigma,
              scaling_mode, max_calls, tolerance, step_bound, diff_step, pass1, pass2, pass3, pass4, n, fixed, scales,
              xmaxmod, ymaxmod, indexing, parameters, model, nullptr, end_code, calls, sum_squares, status);
}

void MA_MODELFIT(void* record, int32_t print_level, MODEL_ROUTINE model_routine, bool use_mask, bool weighted,
                 bool data_switch, const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* data,
                 const uint8_t* mask, const float* sigma, int32_t scaling_mode, int32_t max_calls, float tolerance,
                 float step_bound, float diff_step, void* pass1, void* pass2, void* pass3, void* pass4, int32_t n,
                 const bool* fixed, const float* scales, int32_t xmaxmod, int32_t ymaxmod, bool indexing,
                 float* parameters, float* model, talvo::FIT_PROGRESS* progress, int32_t& end_code, int32_t& calls,
                 float& sum_squares, int32_t& status) {
  if (talvo::status_bad_on_entry(status, kModelFitPosition)) return;
  // Reset before the argument checks, so a refused fit does not leave the progress of an earlier
  // one.
  if (progress != nullptr) *progress = talvo::FIT_PROGRESS{};

  // The region check is looked at after the call limit and the model array.
  int32_t region_status = talvo::STATUS_GOOD;
  IO_REGION_CHECK(dim, region, region_status);

  if (max_calls < 1) {
    talvo::console_write("max_fun_calls = " + talvo::format_i(max_calls, 10), true);
    return talvo::status_fail(status, talvo::MA_BASE + 17, kModelFitPosition);
  }

  // The model array must reach the region's extent (indexing off) or its
  // last column and row (indexing on).
  const int64_t need_x = indexing ? int64_t{region.x_end} : int64_t{region.x_end} - region.x_start + 1;
  // Rows 11 to 20 need 10 model rows with indexing off and 20 with it on. The 64-bit type keeps
  // the subtraction from overflowing.
  const int64_t need_y = indexing ? int64_t{region.y_end} : int64_t{region.y_end} - region.y_start + 1;
  if (xmaxmod < need_x) {
    talvo::console_write("xmaxmod = " + talvo::format_i(xmaxmod, 10), true);
    return talvo::status_fail(status, talvo::MA_BASE + 5, kModelFitPosition);
  }
  if (ymaxmod < need_y) return talvo::status_fail(status, talvo::MA_BASE + 6, kModelFitPosition);

  if (region_status != talvo::STATUS_GOOD) {
    return talvo::status_fail(status, talvo::MA_BASE + region_status, kModelFitPosition);
  }

  // Variable parameters and data values.
  int32_t n_var = 0;
  for (int32_t i = 0; i < n; ++i)
    if (!fixed[i]) ++n_var;
  int64_t m = 0;
  if (use_mask) {
    for (int32_t y = region.y_start; y <= region.y_end; ++y) {
      // Region coordinates count from 1 and the arrays from 0: with dim.x = 100, the element x =
      // 5, y = 3 is 2 * 100 + 4 = 204. Bit 0 of a mask byte excludes the element.
      const uint8_t* row = mask + static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(dim.x);
      for (int32_t x = region.x_start; x <= region.x_end; ++x)
        if (!(row[x - 1] & 1u)) ++m;
    }
  } else {
    m = IO_REGION_NPIXELS(region);
  }

  // This outcome is an end code and not an error, so the status stays good; the model routine is
  // not called.
  if (n_var == 0) {
    end_code = talvo::FIT_NOTHING_TO_FIT;
    return;
  }
  // Equal counts pass. The minimiser reads the diagonal element of every Jacobian column, so it
  // needs at least as many rows as columns; a fully masked region (m = 0) also ends here.
  if (n_var > m) {
    end_code = talvo::FIT_TOO_FEW_DATA;
    IO_WRITE("ERROR: More variable parameters than unmasked data values", status);
    return;
  }

  // A variable parameter needs a scale that is a finite number other than
  // zero, and each fitted value a finite sigma other than zero: otherwise
  // the working values or the residuals are not numbers.
  for (int32_t i = 0; i < n; ++i)
    if (!fixed[i] && (scales[i] == 0.0f || !std::isfinite(scales[i])))
      return talvo::status_fail(status, talvo::MA_BASE + 21, kModelFitPosition);
  if (weighted) {
    for (int32_t y = region.y_start; y <= region.y_end; ++y) {
      const std::size_t row = static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(dim.x);
      for (int32_t x = region.x_start; x <= region.x_end; ++x) {
        const std::size_t e = row + static_cast<std::size_t>(x - 1);
        // The same mask test as in the count of m, so an unusable sigma under the mask does not
        // stop the fit.
        if (use_mask && (mask[e] & 1u)) continue;
        if (sigma[e] == 0.0f || !std::isfinite(sigma[e]))
          return talvo::status_fail(status, talvo::MA_BASE + 21, kModelFitPosition);
      }
    }
  }

  FitWork work;
  if (!allocate_work(work, m, n_var, n)) {
    end_code = talvo::FIT_NO_MEMORY;
    return talvo::status_fail(status, talvo::MA_BASE + 1002, kModelFitPosition);
  }

  // The trial residuals go in as the minimiser's w4, which must hold m floats; w1 to w3 need only
  // n_var.
  MA_MODELMIN(record, print_level, model_routine, use_mask, weighted, data_switch, dim, region, data, mask, sigma,
              scaling_mode, max_calls, tolerance, step_bound, diff_step, pass1, pass2, pass3, pass4, n, n_var, m, fixed,
              scales, xmaxmod, ymaxmod, indexing, work.p0.get(), parameters, model, work.residuals.get(),
              work.jacobian.get(), work.factors.get(), work.permutation.get(), work.qtf.get(), work.w1.get(),
              work.w2.get(), work.w3.get(), work.trial_residuals.get(), work.trial.get(), progress, end_code, calls,
              sum_squares, status);
  // Assigning an empty FitWork frees the arrays now rather than at the end of the function.
  work = FitWork();

  // Converged fits write nothing here, nor does a fit that a bad status ended while its code was
  // still FIT_RUNNING.
  switch (end_code) {
    case talvo::FIT_STOPPED:
      IO_WRITE("ERROR: The model function has set termination", status);
      break;
    case talvo::FIT_CALL_LIMIT:
      IO_WRITE("WARNING: Too many calls to the calculating function", status);
      break;
    case talvo::FIT_TOLERANCE_TOO_SMALL:
      IO_WRITE("WARNING: 'tolerance' is too small. No further minimisation is possible", status);
      break;
    case talvo::FIT_NO_IMPROVEMENT:
      IO_WRITE("WARNING: No further improvement in solution is possible", status);
      break;
    case talvo::FIT_ORTHOGONAL:
      IO_WRITE("WARNING: 'RESIDUALS' is orthogonal to the Jacobian (to machine precision)", status);
      break;
    default:
      break;
  }
}
