// The least-squares fit of the two-dimensional model to the region of
// interest of the current data, and the integrated intensities derived
// from the fitted features.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fitting/twod/model.h"

// Type and list index (from 1) of parameter 1 of `feature`; both 0 when the
// list has none. Statuses 110001 (capacity below 1) and 110005 (number of
// parameters below 1 or above the capacity).
void TVO_FUNTYPE(int32_t capacity, const int32_t* codes, int32_t num_parameters, int32_t feature, int32_t& type,
                 int32_t& first, int32_t& status);

// Sum over the work image's region of one polar Gaussian drawn into it
// (cut-off 4 widths), after clearing that region: the peak's intensity as
// far as it lies inside the region.
void TVO_PGAUINT(float height, float x_peak, float y_peak, float x_centre, float y_centre, float radial_sigma,
                 float angular_sigma, talvo::IMAGE_RECORD& work, float& result, int32_t& status);

// Fits the free parameters to the unmasked data of the region of interest
// of `data`; the fitted values replace the start values, the memory's data
// array receives the model over the region and `results` the integrated
// intensities (the row-line's names are written here, those of the peaks
// come with the list). The evaluation limit is the nearest integer to the
// number of parameters times `iterations`. Statuses: 110001, 110005, the
// cross-check's class plus 110000, those of the features and the engine.
void TVO_LSQTALVO(const talvo::EXPERIMENT_RECORD& experiment, const talvo::IMAGE_RECORD& data, bool weighted,
                  float iterations, const talvo::TVO_2DFIT_MODEL_BLOCK& block,
                  talvo::TVO_2DFIT_PARAMETER_ARRAYS& parameters, talvo::TVO_2DFIT_DERIVED_RESULTS& results,
                  int32_t& calls, talvo::IMAGE_RECORD& memory, int32_t& status);

namespace talvo {

// What the model routine needs besides the parameters: the geometry, the
// model's shape, the coordinates of the data and the feature store.
struct TwodModelContext {
  const EXPERIMENT_RECORD* experiment = nullptr;
  const TVO_2DFIT_MODEL_BLOCK* block = nullptr;
  const int32_t* codes = nullptr;
  const float* x_axis = nullptr;
  const float* y_axis = nullptr;
  TVO_2DFIT_FEATURE_STORE store;
};

}  // namespace talvo

// The model routine of the fit: clears the model over the region and adds
// every feature in number order. `record` is a TwodModelContext.
void TVO_LSQTALVO_MODEL(void* record, bool use_mask, const talvo::DIM_RECORD& dim,
                        const talvo::REGION_RECORD& region, const float* data, const uint8_t* mask, void* pass1,
                        void* pass2, void* pass3, void* pass4, int32_t n, const float* parameters, int32_t xmaxmod,
                        int32_t ymaxmod, bool indexing, int32_t& stop, float* model, int32_t& status);
