// Start-up settings taken from the internal database: display defaults, the
// experiment geometry and the input options.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "records/input_options.h"

namespace talvo {

// Reads `count` logical fields of `width` characters each, as a formatted
// read does: blanks, an optional ".", then T or F in either case; the rest of
// the field is ignored. Reading stops at the first field that is not a
// logical: that field and the ones after it are false. Returns the number of
// fields read.
int read_logical_fields(std::string_view text, int count, int width, bool* flags);

}  // namespace talvo

// Applies the display settings when graphics are on, and fills the
// experiment record and the input options from the internal database.
void TVO_INP_DATASTORE(bool graphics_on, talvo::EXPERIMENT_RECORD& experiment, talvo::INPUT_OPTIONS_BLOCK& options,
                       int32_t& status);

// No internal data memories are in use.
void TVO_DEF_INTERNALMEMORY(int32_t& status);
