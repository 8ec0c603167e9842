// The keyboard command "DIFFRACTION PATTERN": asks a fibre's reciprocal
// cell and index ranges, predicts where its reflections fall inside the
// displayed region, and draws them over the current image or as a graph of
// film coordinates, optionally into a PostScript file as well.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

void TVO_DIFPATTERN(const talvo::EXPERIMENT_RECORD& experiment, const talvo::IMAGE_RECORD& data, int32_t& status);
