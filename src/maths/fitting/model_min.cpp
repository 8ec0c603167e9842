/*
 * Minimises the sum of squares by damped steps within a trust region. Each pass of the outer loop
 * builds and factorises a Jacobian at the accepted point; the inner loop tries steps from that
 * factorisation until one is accepted or an end code is set. The radius delta, the damping par and
 * the scaling factors carry over between passes. Variable parameters are held in working units
 * during the fit and turned back into real units on the way out. The arrays w1 to w4 change their
 * meaning from step to step, so the order of the blocks matters.
 */
#include "maths/fitting/model_min.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "maths/fitting/euclidean_norm.h"
#include "maths/fitting/qr_kernels.h"
#include "maths/fitting/residuals.h"

using talvo::FIT_EPSILON;
using talvo::FIT_START_WORKING;

namespace {

constexpr const char* kModelMinPosition = "Subroutine MA_MODELMIN V0.11";
// A step is accepted when it achieves at least 0.0001 of the reduction predicted for it.
constexpr float kAcceptRatio = 1.0e-4f;

bool all_finite(const float* v, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

}  // namespace

// Needs n_var equal to the number of false entries in fixed, and m no smaller than n_var. The
// caller provides m floats in residuals and w4, m x n_var in jacobian, and n in p0 and trial.
void MA_MODELMIN(void* record, int32_t print_level, MODEL_ROUTINE model_routine, bool use_mask, bool weighted,
                 bool data_switch, const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* data,
                 const uint8_t* mask, const float* sigma, int32_t scaling_mode, int32_t max_calls, float tolerance,
                 float step_bound, float diff_step, void* pass1, void* pass2, void* pass3, void* pass4, int32_t n,
                 int32_t n_var, int64_t m, const bool* fixed, const float* scales, int32_t xmaxmod, int32_t ymaxmod,
                 bool indexing, float* p0, float* parameters, float* model, float* residuals, float* jacobian,
                 float* factors, int32_t* permutation, float* qtf, float* w1, float* w2, float* w3, float* w4,
                 float* trial, talvo::FIT_PROGRESS* progress, int32_t& end_code, int32_t& calls, float& sum_squares,
                 int32_t& status) {
  if (talvo::status_bad_on_entry(status, kModelMinPosition)) return;
  IO_REGION_CHECK(dim, region, status);
  if (status != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::MA_BASE + status, kModelMinPosition);

  // Visits the variable parameters: i their index among all parameters, k
  // their index among the variable ones.
  auto each_variable = [&](auto&& visit) {
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i)
      if (!fixed[i]) visit(i, k++);
  };
  auto J = [&](int64_t i, int32_t j) -> float& {
    // Column-major with m rows: with m = 100, J(2, 1) is element 102.
    return jacobian[static_cast<std::size_t>(j) * static_cast<std::size_t>(m) + static_cast<std::size_t>(i)];
  };
  int64_t ncalls = 0;
  auto set_calls = [&] {
    // Counted in 64 bits and capped, so a long fit cannot return a negative number of calls.
    calls = static_cast<int32_t>(std::min<int64_t>(ncalls, std::numeric_limits<int32_t>::max()));
  };
  // Every way out returns the parameters in real units, at the last
  // accepted point.
  auto leave = [&] {
    set_calls();
    // With scale 2 and p0 = 10, a working value 0.5 above the start becomes 11. This must run once
    // only, after p0 is filled: a second run would convert values already in real units.
    each_variable([&](int32_t i, int32_t) { parameters[i] = (parameters[i] - FIT_START_WORKING) * scales[i] + p0[i]; });
  };
  // Passes sum_squares on at each call, so a refused trial leaves its own sum there.
  auto evaluate = [&](float* params, float* out, int32_t& stop) {
    MA_MODELRESID(record, print_level, model_routine, use_mask, weighted, data_switch, dim, region, data, mask, sigma,
                  pass1, pass2, pass3, pass4, n, fixed, params, p0, scales, m, xmaxmod, ymaxmod, indexing, stop, model,
                  out, sum_squares, status);
  };

  end_code = talvo::FIT_RUNNING;
  // All variable parameters start from the same working value, and a change of 1 means one scale.
  // Fixed parameters keep their real values.
  each_variable([&](int32_t i, int32_t) {
    p0[i] = parameters[i];
    parameters[i] = FIT_START_WORKING;
  });
  if (scaling_mode == 2) std::fill(factors, factors + n_var, 1.0f);

  // The start point.
  int32_t stop = 0;
  ncalls = 1;
  evaluate(parameters, residuals, stop);
  if (status != talvo::STATUS_GOOD) return leave();
  if (stop != 0) {
    end_code = talvo::FIT_STOPPED;
    return leave();
  }
  float fnorm = talvo::fit_norm(m, residuals, status);
  if (!std::isfinite(fnorm)) {
    // A model value or datum that is not a number leaves nothing to fit.
    talvo::status_fail(status, talvo::MA_BASE + 1014, kModelMinPosition);
    return leave();
  }
  float par = 0.0f;
  int32_t iter = 1;
  float delta = 0.0f;
  float xnorm = 0.0f;
  if (print_level >= 1) IO_WRITE("INFO: Iteration =      1", status);

  while (end_code == talvo::FIT_RUNNING) {
    // A new Jacobian at the current point, and its factorisation.
    MA_JACOBIAN(record, print_level, model_routine, use_mask, weighted, data_switch, dim, region, data, mask, sigma,
                scaling_mode, diff_step, pass1, pass2, pass3, pass4, n, n_var, m, fixed, p0, scales, parameters,
                residuals, xmaxmod, ymaxmod, indexing, stop, model, w4, jacobian, sum_squares, status);
    if (status != talvo::STATUS_GOOD) return leave();
    if (stop != 0) {
      end_code = talvo::FIT_STOPPED;
      return leave();
    }
    // Counted as one model call per variable parameter: with 5 of them the count goes from 1 to 6.
    ncalls += n_var;
    if (!all_finite(jacobian, static_cast<std::size_t>(m) * static_cast<std::size_t>(n_var))) {
      talvo::status_fail(status, talvo::MA_BASE + 1014, kModelMinPosition);
      return leave();
    }
    // Leaves R above the diagonal and the reflection vectors from the diagonal down, with R's
    // diagonal apart in w1 and the column norms in w2. The permutation counts from 1.
    MA_QRFACTOR(m, n_var, jacobian, m, true, permutation, n_var, w1, w2, w3, status);

    // The first time: scaling from the column norms and the initial
    // trust-region radius.
    if (iter == 1) {
      // A zero column gets the factor 1, because MA_LMPARAMETER divides by these factors.
      if (scaling_mode != 2)
        for (int32_t k = 0; k < n_var; ++k) factors[k] = w2[k] != 0.0f ? w2[k] : 1.0f;
      each_variable([&](int32_t i, int32_t k) { w3[k] = factors[k] * parameters[i]; });
      xnorm = talvo::fit_norm(n_var, w3, status);
      delta = step_bound * xnorm;
      // MA_LMPARAMETER divides by delta, so a start point of zero norm takes the step bound itself
      // as radius.
      if (delta == 0.0f) delta = step_bound;
    }

    // Q^T times the residuals; the diagonal of R goes back into place.
    std::copy(residuals, residuals + m, w4);
    for (int32_t j = 0; j < n_var; ++j) {
      // A zero here means that the column has no reflection to apply.
      if (J(j, j) != 0.0f) {
        float sum = 0.0f;
        for (int64_t i = j; i < m; ++i) sum += J(i, j) * w4[i];
        const float temp = -sum / J(j, j);
        for (int64_t i = j; i < m; ++i) w4[i] += J(i, j) * temp;
      }
      // Only now may R's diagonal overwrite the reflection's element, which the lines above still
      // read. The gradient and MA_LMPARAMETER expect it here.
      J(j, j) = w1[j];
      qtf[j] = w4[j];
    }

    // The scaled gradient: the largest cosine between the residual vector
    // and a column of the Jacobian.
    float gnorm = 0.0f;
    // A perfect fit leaves gnorm at 0, which a tolerance of 0 or more accepts below, before
    // anything is divided by fnorm.
    if (fnorm != 0.0f) {
      for (int32_t j = 0; j < n_var; ++j) {
        const int32_t l = permutation[j] - 1;
        if (w2[l] == 0.0f) continue;
        float sum = 0.0f;
        for (int32_t i = 0; i <= j; ++i) sum += J(i, j) * (qtf[i] / fnorm);
        gnorm = std::max(gnorm, std::fabs(sum / w2[l]));
      }
    }
    if (!std::isfinite(gnorm)) {
      talvo::status_fail(status, talvo::MA_BASE + 1014, kModelMinPosition);
      return leave();
    }
    if (tolerance >= gnorm) {
      end_code = talvo::FIT_CONVERGED_GRADIENT;
      break;
    }
    // Factors can grow but not shrink: column norms of 4, 2 and 6 in successive passes give 4, 4
    // and 6.
    if (scaling_mode != 2)
      for (int32_t k = 0; k < n_var; ++k) factors[k] = std::max(factors[k], w2[k]);

    // Trial steps from the same factorisation until one is accepted or the
    // fit ends.
    for (;;) {
      MA_LMPARAMETER(n_var, jacobian, m, permutation, factors, qtf, delta, par, w1, w2, w3, w4, status);
      each_variable([&](int32_t i, int32_t k) {
        // The solution was made for the residuals with their own sign, so the step that reduces
        // them is its negative.
        w1[k] = -w1[k];
        w2[k] = parameters[i] + w1[k];
        w3[k] = factors[k] * w1[k];
      });
      const float pnorm = talvo::fit_norm(n_var, w3, status);
      // The first radius is only a guess; a radius of 50 with a step of length 3 becomes 3.
      if (iter == 1) delta = std::min(delta, pnorm);

      // The step is tried on a copy, so a refusal leaves the accepted point untouched.
      std::copy(parameters, parameters + n, trial);
      each_variable([&](int32_t i, int32_t k) { trial[i] = w2[k]; });
      evaluate(trial, w4, stop);
      ncalls += 1;
      if (status != talvo::STATUS_GOOD) return leave();
      if (stop != 0) {
        end_code = talvo::FIT_STOPPED;
        return leave();
      }
      const float fnorm1 = talvo::fit_norm(m, w4, status);

      // Actual reduction; a trial point whose residuals are not finite
      // counts as no reduction at all, so the step is refused.
      float actred = -1.0f;
      // Norms of 10 before and 8 after give 1 - 0.64 = 0.36. A norm that grew tenfold or more
      // keeps the -1.
      if (0.1f * fnorm1 < fnorm) {
        const float r = fnorm1 / fnorm;
        actred = 1.0f - r * r;
      }

      // Predicted reduction and the directional derivative.
      std::fill(w3, w3 + n_var, 0.0f);
      for (int32_t j = 0; j < n_var; ++j) {
        // R's columns are in pivoted order, so the step is read through the permutation; w3
        // becomes R times the step.
        const float temp = w1[permutation[j] - 1];
        for (int32_t i = 0; i <= j; ++i) w3[i] += J(i, j) * temp;
      }
      const float temp1 = talvo::fit_norm(n_var, w3, status) / fnorm;
      const float temp2 = std::sqrt(par) * pnorm / fnorm;
      const float prered = temp1 * temp1 + temp2 * temp2 / 0.5f;
      const float dirder = -(temp1 * temp1 + temp2 * temp2);
      // With par = 0 and temp1 = 0.5 the prediction is 0.25; an actual reduction of 0.2 gives the
      // ratio 0.8.
      const float ratio = prered != 0.0f ? actred / prered : 0.0f;

      // Update the trust-region radius.
      if (ratio <= 0.25f) {
        // The shrink factor lies between 0.1 and 0.5. For actred = -1 and dirder = -0.25 it is
        // 0.125 / 0.75, about 0.17, and par grows by the inverse, about 6 times.
        float temp = actred >= 0.0f ? 0.5f : 0.5f * dirder / (dirder + 0.5f * actred);
        if (0.1f * fnorm1 >= fnorm || temp < 0.1f) temp = 0.1f;
        delta = temp * std::min(delta, pnorm / 0.1f);
        par = par / temp;
      } else if (par == 0.0f || ratio >= 0.75f) {
        // A good step doubles the radius from its own length and halves the damping. Ratios
        // between these limits, with par not zero, leave both as they are.
        delta = pnorm / 0.5f;
        par = 0.5f * par;
      }

      if (ratio >= kAcceptRatio) {
        // w2 holds the new point until it is copied, and only then takes the scaled values for
        // xnorm.
        each_variable([&](int32_t i, int32_t k) {
          parameters[i] = w2[k];
          w2[k] = factors[k] * parameters[i];
        });
        std::copy(w4, w4 + m, residuals);
        xnorm = talvo::fit_norm(n_var, w2, status);
        // Must come before fnorm is replaced, as it records the squares of both the old and the
        // new norm.
        if (progress != nullptr) *progress = talvo::FIT_PROGRESS{fnorm * fnorm, fnorm1 * fnorm1};
        fnorm = fnorm1;
        ++iter;
        if (print_level == 1)
          IO_WRITE("INFO: Iteration = " + talvo::format_i(iter, 6) +
                       " Sum of squares = " + talvo::format_g(sum_squares, 14, 7),
                   status);
        else if (print_level >= 2)
          IO_WRITE("INFO: Iteration = " + talvo::format_i(iter, 6), status);
      }

      // Convergence, then the limits.
      actred = std::fabs(actred);
      // The last condition holds when the reduction is at most twice the predicted one.
      const bool sum_test = actred <= tolerance && prered <= tolerance && 0.5f * ratio <= 1.0f;
      const bool step_test = delta <= tolerance * xnorm;
      if (sum_test && step_test)
        end_code = talvo::FIT_CONVERGED_BOTH;
      else if (sum_test)
        end_code = talvo::FIT_CONVERGED_SUM;
      else if (step_test)
        end_code = talvo::FIT_CONVERGED_STEP;
      if (end_code != talvo::FIT_RUNNING) break;

      // Later tests replace the code of earlier ones. The limit is looked at only after a trial:
      // with max_calls = 10 and 5 variable parameters, the count can go 1, 6, 7, 12, 13 and stop
      // there.
      if (ncalls >= max_calls) end_code = talvo::FIT_CALL_LIMIT;
      if (actred <= FIT_EPSILON && prered <= FIT_EPSILON && 0.5f * ratio <= 1.0f)
        end_code = talvo::FIT_TOLERANCE_TOO_SMALL;
      if (delta <= FIT_EPSILON * xnorm) end_code = talvo::FIT_NO_IMPROVEMENT;
      if (gnorm <= FIT_EPSILON) end_code = talvo::FIT_ORTHOGONAL;
      if (end_code != talvo::FIT_RUNNING) break;

      // An accepted step needs a new Jacobian; a refused one has shrunk delta above and tries
      // again with the same factorisation.
      if (ratio >= kAcceptRatio) break;
    }
  }

  if (print_level >= 1) {
    // A root mean square: a sum of 50 over 200 values gives 0.5.
    const float misfit = std::sqrt(sum_squares / static_cast<float>(m));
    IO_WRITE("INFO: Average mis-fit per element = " + talvo::format_g(misfit, 14, 7), status);
  }
  leave();
}
