// The on-line crystallography interface: watches data collection by
// reading the images of a numbered series as they appear, showing each one
// with its peaks and peak statistics, and sounding an alarm when no new
// image arrives in time. Also the "SINGLE CRYSTAL" placeholder.
#pragma once

#include <cstdint>
#include <string>

#include "records/input_options.h"
#include "series/crystallography/crystallography_state.h"

namespace talvo {

// The interface's settings, kept for the whole run.
XtalRunState& xtal_run_state();

// Seconds since a fixed start, from the time of day: a reading that has
// gone back (the clock passed midnight) adds a day, so that the times keep
// growing through the night.
class XtalClock {
 public:
  double now(int32_t& status);

 private:
  float last_ = -1.0f;
  double days_ = 0.0;
};

}  // namespace talvo

void TVO_GUI_XTALLOGRAPHY(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status);

// The top menu's "SINGLE CRYSTAL": only a "NOT AVAILABLE YET" warning.
void TVO_GUI_EXTREME_XTAL(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status);

// The interface's help text: in a message box in graphical mode, else paged.
void TVO_XTAL_WELCOME_TEXT(bool graphical, int32_t& status);
