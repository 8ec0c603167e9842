/*
 * Fits the two-dimensional feature model to an image by least squares and derives integrated
 * intensities from the fitted parameters. TVO_LSQTALVO prepares the weights, the mask and a
 * context, then hands TVO_LSQTALVO_MODEL to the fitting engine as the routine that builds the
 * model for a set of parameters. Afterwards Deriver goes through the features again and integrates
 * their peaks, the polar ones with TVO_PGAUINT. Both passes take the features in ascending order,
 * because a shared-centre peak uses the centre left by an earlier feature.
 */
#include "fitting/twod/lsq_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "fitting/twod/features.h"
#include "fitting/twod/rowline.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/image_copyaux.h"
#include "maths/fitting/fit_stopped.h"
#include "maths/fitting/model_fit.h"
#include "maths/fitting/profiles_2d.h"

// Looks for the entry coded as parameter 1 of the feature and returns its type and its 1-based
// position in the list. If there is none, type and first are both 0 and the status stays good, so
// callers must test first.
void TVO_FUNTYPE(int32_t capacity, const int32_t* codes, int32_t num_parameters, int32_t feature, int32_t& type,
                 int32_t& first, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine TVO_FUNTYPE V0.1";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  if (capacity < 1) return talvo::status_fail(status, talvo::TVO_BASE + 1, kPosition);
  if (num_parameters < 1 || num_parameters > capacity)
    return talvo::status_fail(status, talvo::TVO_BASE + 5, kPosition);
  type = 0;
  first = 0;
  for (int32_t k = 0; k < num_parameters; ++k) {
    if (talvo::fit_code_feature(codes[k]) == feature && talvo::fit_code_parameter(codes[k]) == 1) {
      type = talvo::fit_code_type(codes[k]);
      first = k + 1;
      return;
    }
  }
}

// Integrates a polar peak numerically by drawing it into the work image and summing the pixels.
// Just the part inside the work region counts, so a peak across the edge gives less than its full
// intensity. On failure result is left unchanged.
void TVO_PGAUINT(float height, float x_peak, float y_peak, float x_centre, float y_centre, float radial_sigma,
                 float angular_sigma, talvo::IMAGE_RECORD& work, float& result, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine TVO_PGAUINT V0.1";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  IO_IMAGE_CHECK(work, status);
  if (status != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + status, kPosition);
  // The profile is added to what the array holds, so the previous peak must be cleared first.
  MA_RVALUE(work.dim, work.roi, 0.0f, work.data.data(), status);
  // The literals 4.0 and 1 match kCutOff and kMode in features.cpp, with which the fitted model is
  // drawn.
  MA_2DPOLARGAU(work.dim, work.roi, work.XAXIS.data(), work.YAXIS.data(), height, x_peak, y_peak, x_centre, y_centre,
                radial_sigma, angular_sigma, 4.0f, 1, work.data.data(), status);
  if (status != talvo::STATUS_GOOD) return;
  // Summed in double so that many small pixel values are not lost to rounding in a large total.
  double sum = 0.0;
  for (int32_t y = work.roi.y_start; y <= work.roi.y_end; ++y)
    for (int32_t x = work.roi.x_start; x <= work.roi.x_end; ++x) sum += work.data[work.index(x, y)];
  result = static_cast<float>(sum);
}

// Model routine called by the fitting engine; record must point to a TwodModelContext. It rebuilds
// the whole model on each call, for the parameters it is given.
void TVO_LSQTALVO_MODEL(void* record, bool /*use_mask*/, const talvo::DIM_RECORD& /*dim*/,
                        const talvo::REGION_RECORD& region, const float* /*data*/, const uint8_t* /*mask*/,
                        void* /*pass1*/, void* /*pass2*/, void* /*pass3*/, void* /*pass4*/, int32_t n,
                        const float* parameters, int32_t xmaxmod, int32_t ymaxmod, bool /*indexing*/,
                        int32_t& stop, float* model, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine TVO_LSQTALVO_MODEL V0.1";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  auto& context = *static_cast<talvo::TwodModelContext*>(record);
  const talvo::DIM_RECORD model_dim{xmaxmod, ymaxmod};
  // TVO_FEATURE adds to the array, so each evaluation has to start from zero.
  MA_RVALUE(model_dim, region, 0.0f, model, status);
  // Ascending order matters: the store passes the centre from one feature to the next. A failing
  // feature ends the loop.
  for (int32_t feature = 1; feature <= context.block->num_features && status == talvo::STATUS_GOOD; ++feature) {
    TVO_FEATURE(*context.experiment, feature, talvo::TWOD_MAX_PARAMETERS, parameters, context.codes, n, xmaxmod,
                ymaxmod, region, *context.block, context.x_axis, context.y_axis, context.store, model, status);
  }
  stop = 0;
}

namespace {

// The results of one feature, appended to the derived results; results
// beyond the table's size are dropped.
struct Deriver {
  const talvo::EXPERIMENT_RECORD& experiment;
  const talvo::TVO_2DFIT_PARAMETER_ARRAYS& p;
  talvo::TVO_2DFIT_DERIVED_RESULTS& results;
  // Scratch image that is overwritten for each polar peak; its region sets the area of
  // integration.
  talvo::IMAGE_RECORD& work;
  // The centre last set by a polar, twin or row-line feature, playing the same part as shared_x
  // and shared_y in the drawing store.
  float shared_x = 0.0f;
  float shared_y = 0.0f;
  // Counts the row lines met so far and numbers them in the result names.
  int32_t rowlines = 0;

  // Returns parameter k of the feature whose parameter 1 is at position first, both counted from
  // 1, which is why 2 is subtracted: first = 7 and k = 3 give index 8. A position past the end of
  // the list reads as 0.
  float v(int32_t first, int32_t k) const {
    const int32_t index = first + k - 2;
    return index < p.count ? p.values[static_cast<std::size_t>(index)] : 0.0f;
  }
  bool room() const { return results.count < talvo::TWOD_MAX_RESULTS; }
  void add(float value) {
    if (!room()) return;
    results.values[static_cast<std::size_t>(results.count++)] = value;
  }
  // Appends the integrated intensity of one peak, or nothing if the integration fails.
  void polar(float height, float x, float y, float cx, float cy, float radial, float angular, int32_t& status) {
    float value = 0.0f;
    TVO_PGAUINT(height, x, y, cx, cy, radial, angular, work, value, status);
    if (status == talvo::STATUS_GOOD) add(value);
  }

  // Appends one result for a single peak, two for a twin and one for each order of a row line;
  // other types, such as a surface, add none. The parameter numbers must stay in line with those
  // in TVO_FEATURE.
  void feature(int32_t type, int32_t f, int32_t& status) {
    switch (type) {
      case talvo::TWOD_GAUSSIAN:
        // The volume of a Gaussian in closed form, 2 pi times the height and both widths, taken
        // over the whole plane and not just the region. Height 100 with widths 2 and 3 gives about
        // 3769.9.
        add(6.283185f * v(f, 3) * v(f, 4) * v(f, 5));
        break;
      case talvo::TWOD_POLAR:
        shared_x = v(f, 1);
        shared_y = v(f, 2);
        polar(v(f, 5), v(f, 3), v(f, 4), shared_x, shared_y, v(f, 6), v(f, 7), status);
        break;
      case talvo::TWOD_POLAR_SHARED:
        polar(v(f, 3), v(f, 1), v(f, 2), shared_x, shared_y, v(f, 4), v(f, 5), status);
        break;
      case talvo::TWOD_TWIN:
        shared_x = v(f, 1);
        shared_y = v(f, 2);
        polar(v(f, 5), v(f, 3), v(f, 4), shared_x, shared_y, v(f, 6), v(f, 7), status);
        polar(v(f, 8), v(f, 3), v(f, 4), shared_x, shared_y, v(f, 6), v(f, 7), status);
        break;
      case talvo::TWOD_TWIN_SHARED:
        polar(v(f, 3), v(f, 1), v(f, 2), shared_x, shared_y, v(f, 4), v(f, 5), status);
        polar(v(f, 6), v(f, 1), v(f, 2), shared_x, shared_y, v(f, 4), v(f, 5), status);
        break;
      case talvo::TWOD_ROWLINE:
        rowline(f, status);
        break;
      default:
        break;
    }
  }

  // Finds where each order of the row falls on the detector and integrates a polar peak there,
  // with the intensity that belongs to that order.
  void rowline(int32_t f, int32_t& status) {
    const int32_t lowest = static_cast<int32_t>(std::lround(v(f, 1)));
    const int32_t highest = static_cast<int32_t>(std::lround(v(f, 2)));
    shared_x = v(f, 3);
    shared_y = v(f, 4);
    const talvo::RowlineAxis axis = talvo::rowline_axis(experiment, shared_x, shared_y, v(f, 5), v(f, 6));
    ++rowlines;
    const float c = std::cos(v(f, 7));
    const float s = std::sin(v(f, 7));
    // Checking room() here also protects the write to results.names below, which has no check of
    // its own.
    for (int32_t o = lowest; o <= highest && status == talvo::STATUS_GOOD && room(); ++o) {
      // Signed distance of the order along the row: parameter 8 is the step between orders and
      // parameter 9 an offset. Order 2 with a step of 0.5 and an offset of 0.1 gives -1.1.
      const float t = -(static_cast<float>(o) * v(f, 8) + v(f, 9));
      float x = 0.0f;
      float y = 0.0f;
      // The point at distance t along the row, tilted by the angle in parameter 7 and shifted by
      // axis.a0, is projected to pixel coordinates x and y.
      TVO_CAL_PROJECTION(experiment.sample_distance, experiment.x_pixel_size, experiment.y_pixel_size, shared_x,
                         shared_y, axis.ux, axis.uy, c * t, s * t + axis.a0, x, y, status);
      char name[16];
      std::snprintf(name, sizeof name, "ROW%sI%s", talvo::format_i(rowlines, 2).c_str(),
                    talvo::format_i(o, 3).c_str());
      // The name must be stored before polar() runs, because add() moves results.count on to the
      // next slot.
      results.names[static_cast<std::size_t>(results.count)] = talvo::twod_name(name);
      // Uses the layout of draw_rowline: intensities start at parameter 13 with the lowest order.
      polar(v(f, 13 + o - lowest), x, y, shared_x, shared_y, v(f, 11), v(f, 12), status);
    }
  }
};

}  // namespace

// Runs in three stages: set up weights and mask, fit, then derive the results. The fitted values
// replace the starting ones in parameters, and memory receives the model.
void TVO_LSQTALVO(const talvo::EXPERIMENT_RECORD& experiment, const talvo::IMAGE_RECORD& data, bool weighted,
                  float iterations, const talvo::TVO_2DFIT_MODEL_BLOCK& block,
                  talvo::TVO_2DFIT_PARAMETER_ARRAYS& parameters, talvo::TVO_2DFIT_DERIVED_RESULTS& results,
                  int32_t& calls, talvo::IMAGE_RECORD& memory, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine TVO_LSQTALVO V0.1";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  // Kept apart from status so that a bad parameter count is reported ahead of an image mismatch.
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CROSSCHECK(data, memory, check);
  const int32_t n = parameters.count;
  if (n < 0 || n > talvo::TWOD_MAX_PARAMETERS) return talvo::status_fail(status, talvo::TVO_BASE + 5, kPosition);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, kPosition);

  // The limit on calls grows with the number of parameters: 7 parameters at 20 iterations each
  // allow 140.
  const int32_t max_calls = static_cast<int32_t>(std::lround(static_cast<float>(n) * iterations));
  // The context just points at the caller's objects and must not be used after this call. It takes
  // the axes from data, so the model is drawn in data coordinates.
  auto context = std::make_unique<talvo::TwodModelContext>();
  context->experiment = &experiment;
  context->block = &block;
  context->codes = parameters.codes.data();
  context->x_axis = data.XAXIS.data();
  context->y_axis = data.YAXIS.data();

  // Weights are the standard deviations of the data, the square roots of
  // its variances.
  const std::size_t elements = static_cast<std::size_t>(data.dim.x) * static_cast<std::size_t>(data.dim.y);
  // When weights are asked for but the variances are absent or too few, the fit goes on
  // unweighted.
  const bool use_weights = weighted && data.variances_exist && data.variances.size() >= elements;
  std::vector<float> sigma;
  if (use_weights) {
    try {
      sigma.resize(elements);
    } catch (const std::bad_alloc&) {
      return talvo::status_fail(status, talvo::TVO_BASE + 1002, kPosition);
    }
    // Negative variances are raised to zero before the root, so they end up with the zero sigma
    // that the mask step below looks for.
    for (std::size_t e = 0; e < elements; ++e) sigma[e] = std::sqrt(std::max(data.variances[e], 0.0f));
  }
  bool use_mask = data.mask.size() >= elements;
  const float no_sigma = 1.0f;
  const uint8_t no_mask = 0;
  // A pixel of zero or negative variance cannot be weighted: it is left out
  // through a copy of the mask.
  std::vector<uint8_t> weight_mask;
  if (use_weights) {
    // The search covers just the region that is fitted; the copy of the mask is made only if a
    // pixel there needs it.
    bool any = false;
    for (int32_t y = data.roi.y_start; y <= data.roi.y_end && !any; ++y)
      for (int32_t x = data.roi.x_start; x <= data.roi.x_end; ++x)
        if (!(sigma[data.index(x, y)] > 0.0f)) any = true;
    if (any) {
      try {
        weight_mask.assign(elements, uint8_t{0});
      } catch (const std::bad_alloc&) {
        return talvo::status_fail(status, talvo::TVO_BASE + 1002, kPosition);
      }
      for (std::size_t e = 0; e < elements; ++e) {
        const bool masked = use_mask && (data.mask[e] & 1u);
        weight_mask[e] = masked || !(sigma[e] > 0.0f) ? 1 : 0;
        // Masked pixels still get a harmless divisor, so that no division by zero can arise from
        // them.
        if (!(sigma[e] > 0.0f)) sigma[e] = 1.0f;
      }
      use_mask = true;
      IO_WRITE("INFO: Pixels of zero or negative variance are left out of the weighted fit", status);
    }
  }
  // The extended mask comes first, then the image's own; with neither, a single zero byte gives
  // the engine a valid pointer.
  const uint8_t* mask = !weight_mask.empty() ? weight_mask.data() : (use_mask ? data.mask.data() : &no_mask);

  std::array<bool, talvo::TWOD_MAX_PARAMETERS> fixed{};
  for (int32_t k = 0; k < n; ++k) fixed[static_cast<std::size_t>(k)] = parameters.constrained[static_cast<std::size_t>(k)];
  int32_t end_code = 0;
  float sum_squares = 0.0f;
  talvo::FIT_PROGRESS progress;
  calls = 0;
  // parameters.values goes in as the starting point and is read below as the fitted set.
  // Constrained parameters are passed through fixed.
  MA_MODELFIT(context.get(), 2, TVO_LSQTALVO_MODEL, use_mask, use_weights, true, data.dim, data.roi,
              data.data.data(), mask, use_weights ? sigma.data() : &no_sigma, 1,
              max_calls, 1.0e-5f, 100.0f, 5.0e-7f, nullptr, nullptr, nullptr, nullptr, n, fixed.data(),
              parameters.scales.data(), memory.dim.x, memory.dim.y, true, parameters.values.data(),
              memory.data.data(), &progress, end_code, calls, sum_squares, status);
  if (status != talvo::STATUS_GOOD) return;
  if (end_code == talvo::FIT_NOTHING_TO_FIT || end_code == talvo::FIT_TOO_FEW_DATA ||
      end_code == talvo::FIT_NO_MEMORY) {
    // The engine made no evaluation: the memory and the sum of squares are
    // made to describe the model as it is kept.
    int32_t stop = 0;
    TVO_LSQTALVO_MODEL(context.get(), use_mask, data.dim, data.roi, data.data.data(), mask, nullptr, nullptr, nullptr,
                       nullptr, n, parameters.values.data(), memory.dim.x, memory.dim.y, true, stop,
                       memory.data.data(), status);
    if (status != talvo::STATUS_GOOD) return;
    double sum = 0.0;
    for (int32_t y = data.roi.y_start; y <= data.roi.y_end; ++y) {
      for (int32_t x = data.roi.x_start; x <= data.roi.x_end; ++x) {
        const std::size_t e = data.index(x, y);
        if (use_mask && (mask[e] & 1u)) continue;
        // The same residual as in a weighted fit: model 12, data 10 and sigma 2 add 1 to the sum.
        double r = static_cast<double>(memory.data[memory.index(x, y)]) - data.data[e];
        if (use_weights) r /= sigma[e];
        sum += r * r;
      }
    }
    sum_squares = static_cast<float>(sum);
  }
  // A positive end code gives a warning but does not end the routine; the results are still
  // derived from the parameters as they stand.
  if (end_code > 0) IO_WRITE("WARNING: Problem fitting the model to the data", status);
  talvo::say_fit_stopped(end_code, calls, progress,
                         "OPTIMISE again, or more iterations per parameter in SET-UP, to go on");
  IO_WRITE("INFO: Number of function calls = " + talvo::format_i(calls, 8), status);
  IO_WRITE("INFO: Sum of squares = " + talvo::format_g(sum_squares, 14, 5), status);

  talvo::IMAGE_RECORD work;
  // Pixel indices start at 1, so the image has to reach the end of the region, not just span its
  // size: columns 201 to 300 need a width of 300.
  IO_IMAGE_ALLOCATE(data.roi.x_end, data.roi.y_end, false, work, status);
  MA_IMAGE_COPYAUX(true, false, false, data, work, status);
  if (status != talvo::STATUS_GOOD) return;
  // Results of an earlier fit are discarded here, before the new ones are appended.
  results.count = 0;
  Deriver deriver{experiment, parameters, results, work};
  // The test on n is needed because TVO_FUNTYPE reports an empty parameter list as an error.
  for (int32_t feature = 1; n > 0 && feature <= block.num_features && status == talvo::STATUS_GOOD; ++feature) {
    int32_t type = 0;
    int32_t first = 0;
    TVO_FUNTYPE(talvo::TWOD_MAX_PARAMETERS, parameters.codes.data(), n, feature, type, first, status);
    // A feature without a parameter 1 has first = 0 and is passed over.
    if (status == talvo::STATUS_GOOD && first > 0) deriver.feature(type, first, status);
  }
  // A status of its own lets the work image be freed after a failed derivation without replacing
  // the error that the caller should see.
  int32_t free_status = talvo::STATUS_GOOD;
  IO_IMAGE_FREE(work, free_status);
}
