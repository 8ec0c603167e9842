// The "SET-UP" interface of the graphical top menu: the experiment geometry,
// the experiment from a CIF or CBF file, the auxiliary input controls, the
// display options, and saving or loading the whole internal database.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "records/input_options.h"

// file_name is accepted and not used; the data record is only read.
void TVO_GUI_SETUP(const std::string& file_name, talvo::IMAGE_RECORD& data,
                   talvo::EXPERIMENT_RECORD& experiment, talvo::INPUT_OPTIONS_BLOCK& input_options, int32_t& status);
