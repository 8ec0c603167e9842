// The least-squares fit of the one-dimensional model to one row of data.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "fitting/kanu/kanu_model.h"
#include "records/results_vectors.h"

namespace talvo {

// One row of the current data: arrays of `dimension` elements; variances
// null when the data carry none, mask null when no element is masked.
struct KanuRow {
  int32_t row = 1;
  int32_t dimension = 0;
  const float* x_axis = nullptr;
  const float* data = nullptr;
  const float* variances = nullptr;
  const uint8_t* mask = nullptr;
  int32_t first = 1;
  int32_t last = 0;
};

// Settings of the fits of a run.
struct KanuFitSettings {
  int32_t info_level = 0;
  bool weighted = false;
  float iterations_per_parameter = 11.5f;
  int32_t display_frequency = 5;
  bool evolution = true;
  bool warnings_click = true;
};

// What the model routine reaches through the engine's pass-through record.
struct KanuFitContext {
  const int32_t* codes = nullptr;
  const TVO_KANU_MODEL_BLOCK* block = nullptr;
  const float* x_axis = nullptr;
};

// The model of the parameters over the region's elements of a row.
void kanu_model_row(const KanuFitContext& context, int32_t num_parameters, const float* values, int32_t dimension,
                    int32_t first, int32_t last, float* model, int32_t& status);

}  // namespace talvo

// The engine's model routine: the record is a talvo::KanuFitContext; it
// fills the model row over the region and never stops the fit.
void TVO_LSQKANU_RESIDUALS(void* record, bool use_mask, const talvo::DIM_RECORD& dim,
                           const talvo::REGION_RECORD& region, const float* data, const uint8_t* mask, void* pass1,
                           void* pass2, void* pass3, void* pass4, int32_t n, const float* parameters,
                           int32_t xmaxmod, int32_t ymaxmod, bool indexing, int32_t& stop, float* model,
                           int32_t& status);

// Fits the model's current values to the row; on success stores the derived
// results, the results text and the row's results-vector values. The model
// row receives the fitted model over the region; `work` holds at least
// `last` reals. calls receives the number of model evaluations.
void TVO_LSQKANU(const talvo::KanuRow& row, const talvo::KanuFitSettings& settings, talvo::KanuModel& model,
                 bool& results_defined, float* model_row, float* work, talvo::RESULTS_VECTORS_RECORD& vectors,
                 int32_t& calls, int32_t& status);
