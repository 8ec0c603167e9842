// The two forms that control what file input does with the experiment
// values that files carry: which groups of values may be taken from
// headers and CIF or CBF files (the input options), and which values are
// replaced after every input by fixed settings. Both keep their settings
// in the internal database.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "records/input_options.h"

// "CANCEL" gives the user escape and changes nothing.
void TVO_INPUT_OPTIONS(talvo::INPUT_OPTIONS_BLOCK& input_options, int32_t& status);

// The form starts from the database's fixed settings, or the record's
// values where the database has none; the record itself is not changed.
void TVO_DEF_GEOMETRY(const talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
