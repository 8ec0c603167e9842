// Correction of an image-plate image for the decay of the stored signal
// between exposure and read-out: the scanner reads the rows from the
// highest down, so later rows have decayed longer; every row of the region
// of interest is scaled to the decay of the first row read.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// The mean fraction of signal left in a row read t_e seconds after the end
// of an exposure of `exposure` seconds, under a decay of two exponentials
// (fast share p, time constants t_fast and t_slow). A zero exposure gives
// the fraction at t_e; a zero time constant counts that share as decayed.
double TVO_DECAY_FRACTION(double p, double t_fast, double t_slow, double t_e, double exposure);

// The command: asks the decay law, the scanner's timing, the exposure and
// the delay, and corrects the current data (and variances) in place.
void TVO_DECAY(talvo::IMAGE_RECORD& data, int32_t& status);
