// The two-dimensional fitting interface: a model of two-dimensional
// features built on the region of interest, fitted to the data, with the
// model image left in the memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fitting/twod/model.h"
#include "fitting/twod/model_definition.h"
#include "records/input_options.h"

namespace talvo {

// The model, its results and the fit controls, kept for the whole run.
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

TVO_2DFIT_STATE& twod_fit_state();

// The results page of the last fit: the parameters with their errors, then
// the derived results, cut to 250 lines.
std::vector<std::string> twod_results_text(const TVO_2DFIT_PARAMETER_ARRAYS& parameters,
                                           const TVO_2DFIT_DERIVED_RESULTS& results);

}  // namespace talvo

// Runs the interface on the current data and the memory until "EXIT" or a
// bad status.
void TVO_GUI_2DFIT(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status);

// The help text of the interface: in a message box when gui is true, else
// through the console pager.
void TVO_2DFIT_WELCOME_TEXT(bool gui, int32_t& status);
