/*
 * Gives the click read-out a body that reads no argument and only invokes TVO_NOT_YET.
 */
#include "calibration/click_readout.h"

#include "dialogue/not_yet.h"

void TVO_CLICK(const talvo::IMAGE_RECORD&, const talvo::EXPERIMENT_RECORD&, float, float, bool&, bool&, int32_t&) {
  TVO_NOT_YET("The click read-out (TVO_CLICK, image display)");
}
