// The values that the peak search and the fitting interfaces keep for the
// run, in one object with one reset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fitting/kanu/kanu_model.h"
#include "fitting/peaks/peak_types.h"
#include "fitting/twod/model.h"
#include "fitting/twod/model_definition.h"

namespace talvo {

// The settings of the peak search.
struct PeakSearchState {
  bool initialised = false;  // defaults set and keys read
  TVO_PEAK_SEARCH_CONTROL control;
};

// The settings and states of the row-by-row fitting interface.
struct TVO_KANU_STATE {
  float iterations_per_parameter = 11.5f;
  int32_t display_frequency = 5;
  bool evolution = true;
  bool warnings_click = true;
  int32_t info_level = 0;
  bool weighted = false;
  bool model_defined = false;
  bool results_defined = false;
  std::string display_mode = "image";
  int32_t init_row = 0;
  int32_t fitted_first = 0;
  int32_t fitted_last = 0;
  bool first_visit = true;
};

// The model, its results and the fit controls of the two-dimensional
// fitting interface.
struct TVO_2DFIT_STATE {
  TVO_2DFIT_MODEL_BLOCK block;
  TVO_2DFIT_PARAMETER_ARRAYS parameters;
  TVO_2DFIT_DERIVED_RESULTS results;
  TVO_2DMODEL_DEFINITION definition;
  bool model_defined = false;
  bool results_defined = false;
  float iterations_per_parameter = 11.5f;
  bool weighted = false;
  int32_t info_level = 0;
  int32_t display_frequency = 5;
  bool evolution = true;
  bool warnings_click = true;
  std::vector<std::string> results_text;  // at most 250 lines
};

struct fitting_state_block {
  PeakSearchState peak_search;
  TVO_KANU_STATE kanu;
  KanuModel kanu_model;
  TVO_2DFIT_STATE twod;
};

fitting_state_block& fitting_state();

// Back to the state at the start of a run (the test environment calls it
// before each test).
void fitting_state_reset_for_tests();

}  // namespace talvo
