#include "distortion/correction_form.h"

#include <string>

#include "dialogue/prompts.h"
#include "dialogue/status.h"

namespace talvo {

namespace {

// The help texts are longer than the 70 characters a help line holds and are
// cut there.
constexpr std::size_t kHelpLength = 70;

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

PromptLines help_of(const correction_form_item& item) { return {std::string(item.help.substr(0, kHelpLength))}; }

void ask_yes_no(const correction_form_item& item, bool& value, int32_t& status) {
  IO_INPL(false, false, true, true, item.description, 1, help_of(item), 1, {"Enter \"YES\" or \"NO\""}, value,
          status);
}

void ask_file(const correction_form_item& item, std::string& value, int32_t& status) {
  IO_INPSTRING(true, item.description, 1, help_of(item), 1, {"Unacceptable input"}, 11, value, status);
}

}  // namespace

const correction_form_item (&correction_form_items())[8] { return kItems; }

}  // namespace talvo

void TVO_INP_CORRECTION(talvo::CORRECTION_SETTINGS& settings, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_INP_CORRECTION V0.3")) return;
  // The items are asked one after the other as typed questions; the answers
  // replace the settings only when every question was answered.
  const auto& items = talvo::correction_form_items();
  talvo::CORRECTION_SETTINGS edited = settings;
  talvo::ask_yes_no(items[0], edited.dark_current, status);
  if (status == talvo::STATUS_GOOD) talvo::ask_file(items[1], edited.dark_current_file, status);
  if (status == talvo::STATUS_GOOD) talvo::ask_yes_no(items[2], edited.flat_field, status);
  if (status == talvo::STATUS_GOOD) talvo::ask_file(items[3], edited.flat_field_file, status);
  if (status == talvo::STATUS_GOOD) talvo::ask_yes_no(items[4], edited.flat_field_scale, status);
  if (status == talvo::STATUS_GOOD)
    IO_INPR(true, 1.0e-4f, 1.0e16f, true, items[5].description, 1, talvo::help_of(items[5]), 1,
            {"Enter a real value within given range"}, edited.flat_field_multiplier, status);
  if (status == talvo::STATUS_GOOD) talvo::ask_yes_no(items[6], edited.spatial_distortion, status);
  if (status == talvo::STATUS_GOOD) talvo::ask_file(items[7], edited.spline_file, status);
  if (status == talvo::STATUS_GOOD) settings = edited;
}
