/*
 * Lets the user edit the correction settings through a parameter form built from one table of
 * eight items. The table, the starting values and the copy back all use the same item numbers, 0
 * to 7, so these have to change together. The settings are written only after the form has ended
 * with a good status and "O.K.", which keeps them whole on any other ending.
 */
#include "distortion/correction_form.h"

#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"

namespace talvo {

namespace {

// The help texts are longer than the 70 characters a help line holds and are
// cut there.
constexpr std::size_t kHelpLength = 70;

// The position in this table is the item's identity: the starting values and the final copy in
// TVO_INP_CORRECTION go by number, not by name. Moving a row here without moving its entries there
// would put an answer into another setting.
constexpr correction_form_item kItems[8] = {
    {"DARK CURRENT", correction_item_kind::yes_no, "SUBTRACT DARK CURRENT IMAGE",
     "Enter \"YES\" to input a dark currentimage and subtract from the data image"},
    {"DC FILE", correction_item_kind::input_file, "NAME OF DARK CURRENT FILE",
     "Select file containing the dark current image for subtraction"},
    {"FLAT-FIELD", correction_item_kind::yes_no, "APPLY FLAT FIELD CORRECTION",
     "Enter \"YES\" to input a flat fieldimage and apply a correction"},
    {"FF FILE", correction_item_kind::input_file, "NAME OF FLAT-FIELD FILE",
     "Select file containing the flat-fieldimage for correction"},
    {"FF SCALE", correction_item_kind::yes_no, "APPLY SCALING AFTER FLAT FIELD CORRECTION",
     "Enter \"YES\" to multiply correctedimage by the user controlled scale factor"},
    {"FF MULTIPLIER", correction_item_kind::real, "FLAT FIELD MULTIPLIER TO APPLY",
     "Scale factor to multiple imageafter flat-field correction"},
    {"SPATIAL DIS.", correction_item_kind::yes_no, "APPLY SPATIAL DISTORTION CORRECTION",
     "Enter \"YES\" to input a spatial distortion defining function and apply correction"},
    {"SD FILE", correction_item_kind::input_file, "NAME OF SPATIAL DISTORTION FILE",
     "Select file containing the spatial distortion defining function"},
};

// Texts are held by the form in fields of 132 characters.
constexpr std::size_t kFormTextLength = 132;

// Shorter texts pass whole. The first one has 73 characters, so it loses its last three and ends
// in "data im".
std::string help_of(const correction_form_item& item) { return std::string(item.help.substr(0, kHelpLength)); }

}  // namespace

const correction_form_item (&correction_form_items())[8] { return kItems; }

}  // namespace talvo

void TVO_INP_CORRECTION(talvo::CORRECTION_SETTINGS& settings, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_INP_CORRECTION V0.3")) return;
  using talvo::correction_item_kind;
  const auto& items = talvo::correction_form_items();
  // Eight items with room for the form's five buttons.
  talvo::GS_FORM_ITEMS form(13);
  // Where the form has put each item. The answers are read back through these values and not
  // through the item number itself.
  std::size_t index[8];
  // Both arrays have one entry for each item, with a filler where the kind does not use it. An
  // input_file item needs a non-null entry in files, since the loop dereferences it.
  const bool logicals[8] = {settings.dark_current, false, settings.flat_field, false, settings.flat_field_scale,
                            false, settings.spatial_distortion, false};
  const std::string* files[8] = {nullptr, &settings.dark_current_file, nullptr, &settings.flat_field_file,
                                 nullptr, nullptr, nullptr, &settings.spline_file};
  for (int i = 0; i < 8; ++i) {
    const talvo::correction_form_item& item = items[i];
    const std::string help = talvo::help_of(item);
    switch (item.kind) {
      case correction_item_kind::yes_no:
        index[i] = form.add_logical(item.name, item.description, help, logicals[i]);
        break;
      case correction_item_kind::input_file:
        index[i] = form.add_text(talvo::GS_FORM_INPUT_FILE, item.name, item.description, help,
                                 std::string_view(*files[i]).substr(0, talvo::kFormTextLength));
        break;
      case correction_item_kind::real:
        // The limits 1.0e-4 and 1.0e16 leave out zero and negative multipliers.
        index[i] = form.add_real(item.name, item.description, help, true, 1.0e-4f, 1.0e16f,
                                 settings.flat_field_multiplier);
        break;
    }
  }
  int32_t result = talvo::GS_FORM_OK;
  GS_FORM({"CONTROL OF DETECTOR", "DISTORTION CORRECTIONS"},
          {"Control of dark current, flat-field, and ", "spatial distortion correction"}, form, result, status);
  // A failing form is told apart from a cancelled one: its own status goes back to the caller, not
  // the user escape.
  if (status != talvo::STATUS_GOOD) return;
  // Every result other than GS_FORM_OK counts as a cancel.
  if (result != talvo::GS_FORM_OK) {
    status = talvo::STATUS_USER_ESCAPE;
    return;
  }
  // Blanks around a name are taken off here, so that the settings hold the bare file name.
  auto text = [&](int i) { return std::string(talvo::trim_blanks(form.strings[index[i]])); };
  settings.dark_current = form.log_values[index[0]];
  settings.dark_current_file = text(1);
  settings.flat_field = form.log_values[index[2]];
  settings.flat_field_file = text(3);
  settings.flat_field_scale = form.log_values[index[4]];
  settings.flat_field_multiplier = form.real_values[index[5]];
  settings.spatial_distortion = form.log_values[index[6]];
  settings.spline_file = text(7);
}
