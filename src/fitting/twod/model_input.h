// Interactive definition of a two-dimensional model on the displayed image:
// a background polynomial, Gaussian, polar and twin polar Gaussian peaks and
// one row-line, each subtracted from the residual in the memory as soon as
// it is defined.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fitting/twod/model_definition.h"

// Runs the "PEAK TYPE:" menu until "EXIT" or a bad status. The definition
// starts with no polynomial, peaks or row-line; its symmetry centre is kept
// until a click replaces it. The memory holds the residual over the current
// data's region of interest.
void TVO_INPUTMODEL(const talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& data,
                    talvo::IMAGE_RECORD& memory, talvo::TVO_2DMODEL_DEFINITION& definition, int32_t& status);
