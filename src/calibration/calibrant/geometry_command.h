// The "GEOMETRY (EXPERIMENT)" command: the beam centre found on the current
// data, then the other geometry values entered in the experiment form
// (graphical mode) or through a series of console prompts.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Keyboard mode sets the wavelength, distance, pixel-size and tilt flags as
// soon as each prompt returns, whatever the status; after a user escape the
// later prompts do nothing and their values stay as they were.
void TVO_GEOMETRY(bool graphical, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment,
                  int32_t& status);
