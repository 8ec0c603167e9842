// The on-line crystallography interface: watches data collection by
// reading the images of a numbered series as they appear, showing each one
// with its peaks and peak statistics, and sounding an alarm when no new
// image arrives in time. Also the "SINGLE CRYSTAL" placeholder.
#pragma once

#include <cstdint>
#include <string>

#include "records/input_options.h"

namespace talvo {

// Kept for the whole run.
struct XtalRunState {
  bool alarm = false;
  int32_t alarm_seconds = 200;  // 5 to 3600
  bool draw_bad = false;
};
XtalRunState& xtal_run_state();
// For tests: back to the start of a run.
void xtal_run_state_reset_for_tests();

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
