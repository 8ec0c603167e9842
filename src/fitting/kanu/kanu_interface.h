// The multiple one-dimensional fitting interface: one model of peaks,
// decays, sinusoids and a background polynomial fitted to every row of the
// current data, with the fitted parameters of each row in the results
// vectors.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "fitting/fitting_state.h"
#include "records/input_options.h"
#include "records/results_vectors.h"

namespace talvo {

// The settings and states of the interface, kept for the whole run.
TVO_KANU_STATE& kanu_state();

// Views the results vectors interactively (the vectors menu of the program).
using KanuVectorsViewer = std::function<void(int32_t& status)>;

}  // namespace talvo

// Runs the interface on the current data and the memory until "EXIT" or a
// bad status; the settings keys are saved on leaving either way.
void TVO_GUI_KANU(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name,
                  talvo::RESULTS_VECTORS_RECORD& vectors, const talvo::KanuVectorsViewer& view_vectors,
                  int32_t& status);

// The help text of the interface: in a message box when gui is true, else
// through the console pager.
void TVO_KANU_WELCOME_TEXT(bool gui, int32_t& status);
