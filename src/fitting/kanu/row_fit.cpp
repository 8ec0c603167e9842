/*
 * Fits the model to one row by least squares and records the outcome. The row is first screened
 * into a mask and, when weighting, an array of standard deviations; MA_MODELFIT then changes the
 * current parameter values in place, calling back a model routine that finds the codes, features
 * and axis through a context record. When the end code is not positive, the derived values are
 * worked out first, because both the results text and the results vectors read them. The
 * statistics lines are written for successful and failed fits alike.
 */
#include "fitting/kanu/row_fit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "fitting/parameter_code.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "maths/fitting/fit_stopped.h"
#include "maths/fitting/model_fit.h"
#include "maths/fitting/profiles_1d.h"

namespace talvo {

// Clears the region first because the features are summed into the same array. Elements outside
// first to last are left as they were, and with no features the model is zero over the region.
void kanu_model_row(const KanuFitContext& context, int32_t num_parameters, const float* values, int32_t dimension,
                    int32_t first, int32_t last, float* model, int32_t& status) {
  std::fill(model + (first - 1), model + last, 0.0f);
  for (int32_t f = 1; f <= context.block->num_features; ++f) {
    TVO_1DFEATURE(f, values, context.codes, num_parameters, dimension, first, last, context.block->poly_order,
                  context.block->poly_min, context.block->poly_max, context.x_axis, model, status);
  }
}

}  // namespace talvo

// Returns model values, not differences from the data, despite its name; the data, mask and pass
// pointers are there only to match the signature the engine calls. The record must be the context
// built in TVO_LSQKANU, since the cast is unchecked.
void TVO_LSQKANU_RESIDUALS(void* record, bool /*use_mask*/, const talvo::DIM_RECORD& dim,
                           const talvo::REGION_RECORD& region, const float* /*data*/, const uint8_t* /*mask*/,
                           void* /*pass1*/, void* /*pass2*/, void* /*pass3*/, void* /*pass4*/, int32_t n,
                           const float* parameters, int32_t /*xmaxmod*/, int32_t /*ymaxmod*/, bool /*indexing*/,
                           int32_t& stop, float* model, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_LSQKANU_RESIDUALS ")) return;
  const auto& context = *static_cast<const talvo::KanuFitContext*>(record);
  talvo::kanu_model_row(context, n, parameters, dim.x, region.x_start, region.x_end, model, status);
  stop = 0;
}

namespace {

using namespace talvo;

constexpr float kSqrtTwoPi = 2.5066280f;
constexpr float kPi = 3.1415925f;

std::string padded_name(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

// Integrated intensity of a Voigtian of height, Gaussian SD and Lorentzian
// HWHM in axis units; the pure shapes when one width is exactly zero.
float voigt_integral(float height, float sd, float hwhm) {
  if (hwhm == 0.0f) return height * kSqrtTwoPi * sd;
  // This case has to be settled before the quotient below, which divides by the Gaussian width.
  if (sd == 0.0f) return height * kPi * hwhm;
  double re = 0.0;
  double im = 0.0;
  int32_t ignored = STATUS_GOOD;
  // On the imaginary axis the real part is the factor by which Lorentzian broadening lowers the
  // peak of a Gaussian of equal area, so dividing by it recovers the area from the height. For
  // height 1 and both widths 1 the argument is 0.7071, re is about 0.523 and the area about 4.79.
  MA_COMPLEX_ERRFUN(0.0, static_cast<double>(hwhm) / (1.4142135 * static_cast<double>(sd)), re, im, ignored);
  return static_cast<float>(height * kSqrtTwoPi * sd / re);
}

// Full width at half-maximum of a Voigtian by the pseudo-Voigt
// approximation of its Gaussian and Lorentzian widths.
float voigt_fwhm(float sd, float hwhm) {
  // The factor 2.354 turns a standard deviation into a full width at half-maximum, and the
  // Lorentzian half-width is doubled to match. With either width zero only one fifth power
  // remains: widths 1 and 0 give 2.354, widths 0 and 1 give 2.
  const double g = 2.354 * sd;
  const double l = 2.0 * hwhm;
  const double sum = std::pow(g, 5) + 2.69269 * std::pow(g, 4) * l + 2.42843 * std::pow(g, 3) * l * l +
                     4.47163 * g * g * std::pow(l, 3) + 0.07842 * g * std::pow(l, 4) + std::pow(l, 5);
  return static_cast<float>(std::pow(sum, 0.2));
}

// Collects each feature's reported values into slots by parameter number, so the order of the
// parameters does not matter. Code 10030201, for example, puts its value in slot 3 of feature 1, a
// Gaussian. The type is read from parameter 1, and a feature without one yields nothing. The order
// of appending must match that of the derived names, which are paired by index: a Voigtian gives
// two values, its integral and then its width.
void derive_results(const KanuRow& row, float dx, KanuModel& model) {
  const auto& p = model.parameters;
  auto& derived = model.derived;
  derived.count = 0;
  const float x_first = row.x_axis[row.first - 1];
  auto append = [&](float value) {
    if (derived.count < KANU_MAX_DERIVED) derived.values[derived.count++] = value;
  };
  for (int32_t f = 1; f <= model.block.num_features; ++f) {
    float slot[100] = {};
    int32_t type = 0;
    for (int32_t i = 0; i < p.count; ++i) {
      if (fit_code_feature(p.codes[i]) != f) continue;
      const int32_t number = fit_code_parameter(p.codes[i]);
      if (number < 1 || number > 99) continue;
      slot[number] = kanu_reported_value(p.codes[i], p.current[i], x_first, row.first, dx);
      if (number == 1) type = fit_code_type(p.codes[i]);
    }
    switch (type) {
      case FIT_GAUSSIAN:
        // A Gaussian of height 10 and standard deviation 2 gives 10 * 2.5066 * 2, about 50.13.
        append(slot[2] * kSqrtTwoPi * slot[3]);
        break;
      case FIT_LORENTZIAN:
        append(slot[2] * kPi * slot[3]);
        break;
      case FIT_VOIGTIAN:
        append(voigt_integral(slot[2], slot[3], slot[4]));
        append(voigt_fwhm(slot[3], slot[4]));
        break;
      default:
        break;
    }
  }
}

// Rebuilds the text from nothing for each successful row, so it describes the latest one. Names
// are cut or padded to 10 characters to keep the values in a column, and lines beyond
// KANU_MAX_TEXT are dropped without a message.
void write_results_text(const KanuRow& row, float dx, KanuModel& model) {
  const auto& p = model.parameters;
  auto& text = model.text;
  text.lines.clear();
  auto add = [&](std::string line) {
    if (static_cast<int32_t>(text.lines.size()) < KANU_MAX_TEXT) text.lines.push_back(std::move(line));
  };
  add("FITTED PARAMETERS");
  add(" ");
  add("No Quantity    Value");
  const float x_first = row.x_axis[row.first - 1];
  for (int32_t i = 0; i < p.count; ++i) {
    add(padded_name(p.names[i], 10) + " " +
        format_e(kanu_reported_value(p.codes[i], p.current[i], x_first, row.first, dx), 12, 5, 1));
  }
  for (int32_t j = 0; j < model.derived.count; ++j) {
    add(padded_name(model.derived.names[j], 10) + " " + format_e(model.derived.values[j], 10, 3, 1));
  }
  text.count = static_cast<int32_t>(text.lines.size());
}

// The image row number is the position within each vector, and the parameters come before the
// derived values, the same layout that the titles use in the row-by-row pass. A row beyond
// max_values stores nothing, and vectors beyond num_vectors are skipped one at a time.
void store_vectors(const KanuRow& row, float dx, const KanuModel& model, RESULTS_VECTORS_RECORD& vectors) {
  if (row.row < 1 || row.row > vectors.max_values) return;
  const auto& p = model.parameters;
  const float x_first = row.x_axis[row.first - 1];
  auto store = [&](int32_t vector, float value) {
    if (vector > vectors.num_vectors) return;
    const std::size_t k = vectors.index(row.row, vector);
    if (k < vectors.values.size()) vectors.values[k] = value;
  };
  for (int32_t i = 0; i < p.count; ++i) {
    store(i + 1, kanu_reported_value(p.codes[i], p.current[i], x_first, row.first, dx));
  }
  for (int32_t j = 0; j < model.derived.count; ++j) store(p.count + 1 + j, model.derived.values[j]);
}

// The statistics lines written after every row's fit.
void write_statistics(const KanuRow& row, const uint8_t* mask, const float* model_row, int32_t calls, float sum,
                      int32_t& status) {
  int32_t n = 0;
  double misfit = 0.0;
  double total = 0.0;
  for (int32_t i = row.first; i <= row.last; ++i) {
    if (mask != nullptr && (mask[i - 1] & 1u)) continue;
    ++n;
    misfit += std::fabs(row.data[i - 1] - model_row[i - 1]);
    total += std::fabs(row.data[i - 1]);
  }
  // With no element left, or only zeros, the measures are shown as 0.
  const double rms = n > 0 ? std::sqrt(std::max(0.0, static_cast<double>(sum)) / n) : 0.0;
  // This measure uses plain absolute differences even when the fit is weighted: a misfit of 5 on a
  // total of 200 shows as 2.50%.
  const double r_p = total > 0.0 ? 100.0 * misfit / total : 0.0;
  IO_WRITE("INFO: Number of function calls = " + format_i(calls, 8), status);
  IO_WRITE("      Sum of squares = " + format_g(sum, 14, 7), status);
  IO_WRITE("      RMS mis-fit per data element = " + format_g(rms, 14, 7), status);
  IO_WRITE("      R_p = " + format_f(r_p, 7, 2) + "%", status);
}

}  // namespace

void TVO_LSQKANU(const KanuRow& row, const KanuFitSettings& settings, KanuModel& model, bool& results_defined,
                 float* model_row, float* work, RESULTS_VECTORS_RECORD& vectors, int32_t& calls, int32_t& status) {
  constexpr std::string_view kName = "Subroutine TVO_LSQKANU ";
  if (status_bad_on_entry(status, kName)) return;
  auto& p = model.parameters;
  if (row.dimension < 1) return status_fail(status, TVO_BASE + 1, kName);
  if (row.first < 1 || row.first > row.last || row.last > row.dimension || p.count > KANU_MAX_PARAMETERS ||
      p.count < 0) {
    return status_fail(status, TVO_BASE + 5, kName);
  }
  const float dx = kanu_axis_step(row.x_axis, row.first, row.last);
  // The limit on evaluations grows with the model: 6 parameters at 11.5 each allow 69 calls.
  const auto max_calls = static_cast<int32_t>(std::lround(static_cast<double>(p.count) *
                                                          settings.iterations_per_parameter));

  // Elements left out of the fit besides the masked ones: values that are
  // not finite numbers (detector gaps are often stored as NaN) and, when
  // weighting, elements without a positive finite variance, which cannot be
  // weighted.
  const bool weighted = settings.weighted && row.variances != nullptr;
  // Only the lowest bit marks an element as masked, so a mask byte of 2 still takes part in the
  // fit.
  const auto masked = [&](int32_t i) { return row.mask != nullptr && (row.mask[i - 1] & 1u); };
  const auto weightable = [&](int32_t i) {
    const float v = row.variances[i - 1];
    return v > 0.0f && std::isfinite(v);
  };
  int32_t non_finite = 0;
  int32_t unweightable = 0;
  for (int32_t i = row.first; i <= row.last; ++i) {
    // The 1 is a filler that keeps the root off zero, negative or non-finite variances; the mask
    // built below keeps such elements out of the fit.
    if (weighted) work[i - 1] = weightable(i) ? std::sqrt(row.variances[i - 1]) : 1.0f;
    // Elements already masked are not counted, so the messages report only the extra ones. Each is
    // counted once, a non-finite value taking precedence over a bad variance.
    if (masked(i)) continue;
    if (!std::isfinite(row.data[i - 1])) {
      ++non_finite;
    } else if (weighted && !weightable(i)) {
      ++unweightable;
    }
  }
  const uint8_t* mask = row.mask;
  std::vector<uint8_t> local_mask;
  // The caller's mask is used directly unless something more must be left out; then a private copy
  // is extended and the caller's stays unchanged. The copy is declared outside this block because
  // the engine and the statistics both read it later.
  if (non_finite > 0 || unweightable > 0) {
    local_mask.assign(static_cast<std::size_t>(row.dimension), 0);
    for (int32_t i = 1; i <= row.dimension; ++i) {
      const bool in_region = i >= row.first && i <= row.last;
      const bool left_out =
          in_region && (!std::isfinite(row.data[i - 1]) || (weighted && !weightable(i)));
      local_mask[static_cast<std::size_t>(i - 1)] = (masked(i) || left_out) ? 1 : 0;
    }
    mask = local_mask.data();
  }
  if (non_finite > 0)
    IO_WRITE("INFO: Data values that are not finite numbers left out of the fit = " + format_i0(non_finite), status);
  if (unweightable > 0)
    IO_WRITE("INFO: Elements without a positive variance left out of the weighted fit = " + format_i0(unweightable),
             status);

  KanuFitContext context{p.codes.data(), &model.block, row.x_axis};
  const DIM_RECORD dim{row.dimension, 1};
  const REGION_RECORD region{row.first, 1, row.last, 1};
  int32_t end_code = FIT_RUNNING;
  calls = 0;
  float sum = 0.0f;
  FIT_PROGRESS progress;
  // A copy taken before the engine overwrites the values, so that they can be put back if the fit
  // leaves a value that is not finite.
  const auto start = p.current;
  MA_MODELFIT(&context, settings.info_level, TVO_LSQKANU_RESIDUALS, mask != nullptr, weighted, true, dim, region,
              row.data, mask, weighted ? work : nullptr, 1, max_calls, 1.0e-5f, 100.0f, 5.0e-7f, nullptr, nullptr,
              nullptr, nullptr, p.count, p.constrained.data(), p.scales.data(), row.dimension, 1, true,
              p.current.data(), model_row, &progress, end_code, calls, sum, status);
  // A model that the trial values make a non-number is a failed fit of this
  // row, not the end of the pass.
  const bool broken = status == MA_BASE + 1014;
  if (broken) {
    IO_STATUS_RESET(status);
    end_code = FIT_NO_IMPROVEMENT;
  }
  // Any other bad status leaves here before results, warnings or statistics are written.
  if (status != STATUS_GOOD) return;
  // Values that are not numbers never stand as the start of the next row.
  if (!std::all_of(p.current.begin(), p.current.begin() + p.count, [](float v) { return std::isfinite(v); }))
    std::copy(start.begin(), start.begin() + p.count, p.current.begin());

  // Without any evaluation by the engine the model row and the statistics
  // still describe the parameters kept.
  if (broken || end_code == FIT_NOTHING_TO_FIT || end_code == FIT_TOO_FEW_DATA || end_code == FIT_NO_MEMORY) {
    kanu_model_row(context, p.count, p.current.data(), row.dimension, row.first, row.last, model_row, status);
    double s = 0.0;
    for (int32_t i = row.first; i <= row.last; ++i) {
      if (mask != nullptr && (mask[i - 1] & 1u)) continue;
      double r = row.data[i - 1] - model_row[i - 1];
      // The work array holds standard deviations, so a difference of 6 with variance 4 is divided
      // by 2 and adds 9 to the sum.
      if (weighted) r /= work[i - 1];
      s += r * r;
    }
    sum = static_cast<float>(s);
  }

  // A positive end code leaves the derived values, text and vectors as they were, and
  // results_defined is not cleared. The current values reached by the fit are kept and may still
  // become the start of the next row.
  if (end_code > 0) {
    const std::string warning = "WARNING: Problem fitting the model to the data: Row = " + format_i(row.row, 6);
    IO_WRITE(warning, status);
    if (settings.warnings_click) {
      GS_FWARNING(1, 1, {warning}, status);
    } else {
      GS_NIWARNING(1, 1, {warning}, status);
    }
    say_fit_stopped(end_code, calls, progress, "more ITER / PAR in SET-UP to go on");
  } else {
    for (int32_t i = 0; i < p.count; ++i) {
      const int32_t number = fit_code_parameter(p.codes[i]);
      // A slightly negative width such as -0.001 becomes exactly zero, which selects the pure
      // shape in voigt_integral and keeps voigt_fwhm from taking the root of a negative sum.
      if (fit_code_type(p.codes[i]) == FIT_VOIGTIAN && (number == 3 || number == 4) && p.current[i] < 0.0f) {
        p.current[i] = 0.0f;
      }
    }
    derive_results(row, dx, model);
    write_results_text(row, dx, model);
    store_vectors(row, dx, model, vectors);
    results_defined = true;
  }
  write_statistics(row, mask, model_row, calls, sum, status);
}
