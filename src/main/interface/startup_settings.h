// Start-up settings taken from the internal database: display defaults, the
// experiment geometry and the input options.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "main/records/input_options.h"

namespace talvo {

// Names of the colour tables, numbered 1 to 11 in this order.
inline constexpr std::array<std::string_view, 11> COLOUR_TABLE_NAMES = {
    "COLOUR WHEEL", "GEOGRAPHICAL", "GREY-SCALE", "INVERSE GREY-SCALE", "ORIGINAL",          "PSYCHOLOGIAL",
    "REPEATING",    "TEMPERATURE",  "TRIAL",      "UPSIDE DOWN",        "BLACK-PURPLE-WHITE"};

// The number (1 to 11) of the colour table whose name equals the text, blank
// padded and case kept; 0 when none does.
int32_t colour_table_number(std::string_view text);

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
