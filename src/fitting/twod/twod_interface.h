// The two-dimensional fitting interface: a model of two-dimensional
// features built on the region of interest, fitted to the data, with the
// model image left in the memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fitting/fitting_state.h"
#include "fitting/twod/model.h"
#include "records/input_options.h"

namespace talvo {

// The model, its results and the fit controls, kept for the whole run.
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
