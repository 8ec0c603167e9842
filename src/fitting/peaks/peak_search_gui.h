// The peak search as the user runs it: its settings for the whole run, the
// control form, the search of the current data, the summary on the
// terminal, the drawing and editing of the peaks and the peaks file.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fitting/fitting_state.h"
#include "fitting/peaks/peak_types.h"

namespace talvo {

// The settings of the peak search, kept for the whole run.
PeakSearchState& peak_search_state();

}  // namespace talvo

// Searches the current data for peaks, appending them to the list. The
// first call of the run sets the default settings and reads them from the
// internal database. With show_form the control form comes first (CANCEL
// returns at once, changing nothing). With edit the "EDIT PEAK LIST" menu
// follows a successful search. The peaks file is named after input_file.
void TVO_GUI_PEAKSEARCH(bool edit, const std::string& input_file, bool show_form, talvo::IMAGE_RECORD& data,
                        int32_t maximum, int32_t& number, talvo::EXPERIMENT_RECORD& experiment,
                        talvo::TVO_PEAK_RECORD* peaks, bool& draw_bad, int32_t& status);
