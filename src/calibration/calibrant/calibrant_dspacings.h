// The d-spacings of the calibrants the program knows, the menu in which the
// user names the calibrant, and the reading of a user's own list of
// d-spacings from a text file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {

// Slots of a built-in table; unused slots hold zero.
inline constexpr int32_t CALIBRANT_TABLE_SLOTS = 56;

struct CALIBRANT_TABLE {
  std::string_view name;  // the menu text
  int32_t values;         // values in the table
  int32_t used;           // values a refinement copies into its list
  std::array<float, CALIBRANT_TABLE_SLOTS> dspacings;  // metres, decreasing
};

// The seven built-in tables.
const std::array<CALIBRANT_TABLE, 7>& CALIBRANT_DSPACINGS();

// The table of the menu text (trailing blanks ignored), or nullptr for
// "USER DEFINED", "CANCEL" and any other text.
const CALIBRANT_TABLE* calibrant_table(std::string_view name);

}  // namespace talvo

// The calibrant menu: "CANCEL" or one of the eight calibrant choices in
// calibrant. "?" and "HELP" show their texts and ask again; a click off the
// menu gives the click read-out.
void TVO_INP_CALIBRANT(const talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment,
                       std::string& calibrant, int32_t& status);

// A list of d-spacings (Angstroms in the file, metres in dspacings) from a
// file chosen by the user, its name kept under CALIBRANT_USER_FILE. retstat
// 0 when values were read; not 0 when the selection was cancelled or the
// file could not be opened (dspacings then unchanged). Values that are not
// positive are dropped with a warning.
void TVO_CALIBRANT_USER(int32_t max_dspacings, int32_t& retstat, int32_t& num_dspacings, float* dspacings,
                        int32_t& status);
