// The choice of detector corrections: dark current, flat field, scaling and
// spatial distortion, with the files they come from.
#pragma once

#include <cstdint>
#include <string_view>

#include "distortion/distortion_types.h"

namespace talvo {

// One item of the correction form: its name, kind, the description shown
// and the help line shown while it is changed (at most 70 characters).
enum class correction_item_kind { yes_no, input_file, real };
struct correction_form_item {
  std::string_view name;
  correction_item_kind kind;
  std::string_view description;
  std::string_view help;
};

// The eight items, in the order of the settings.
const correction_form_item (&correction_form_items())[8];

}  // namespace talvo

// Lets the user edit the settings in a parameter form. On "O.K." they come
// back as the user left them; on "CANCEL" they are left untouched and the
// status is the user escape. Nothing is read from or stored in the database.
void TVO_INP_CORRECTION(talvo::CORRECTION_SETTINGS& settings, int32_t& status);
