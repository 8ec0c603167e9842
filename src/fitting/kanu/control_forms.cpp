/*
 * Puts the caller's fit controls and constraint flags into forms and copies the answers back after
 * the user accepts. Both functions follow the same path: check the status, fill a GS_FORM_ITEMS
 * list with the present values, run GS_FORM, then read the edited values from the list. They
 * differ on cancelling: the constraint form returns with a good status, the set-up form with the
 * user escape.
 */
#include "fitting/kanu/control_forms.h"

#include <algorithm>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"

namespace {

using namespace talvo;

const std::vector<std::string> kConstraintTitle = {"FIT PARAMETERS STATES:",
                                                   "constrained (YES) or unconstrained (NO)"};
const std::vector<std::string> kConstraintInfo = {
    "This form allows fit parameters to be constrained",
    "(held fixed during fits) or left free.",
    " ",
    "The buttons show the parameter numbers, and the",
    "text boxes the feature type and parameter.",
    " ",
    "GAU = Gaussian, LOR = Lorentzian,",
    "VOI = Voigtian peak.",
    " ",
    "POS = Central position, MAX = Maximum",
    "peak intensity, SD = Standard deviation",
    "width of a Gaussian peak or component, ",
    "HWHM = Half-Width Half-Maximum of",
    "a Lorentzian peak or component.",
    " ",
    "POL = Chebyshev polynomial coefficient,",
    "followed by the order of the coefficient.",
    " "};

constexpr int32_t kPerPage = 12;

// Cuts as well as fills: a text longer than the width loses its end, so labels have a fixed
// length.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

void TVO_1DCONSTRAINTS(int32_t max_parameters, int32_t num_parameters, const std::string* names, bool* constrained,
                       int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_1DCONSTRAINTS ")) return;
  // Both arrays must hold at least n elements; with n below 1 the loop shows no form.
  const int32_t n = std::min(num_parameters, max_parameters);
  // Parameter numbers count from 1. With n = 30 the pages are 1 to 12, 13 to 24 and 25 to 30.
  for (int32_t start = 1; start <= n; start += kPerPage) {
    const int32_t end = std::min(start + kPerPage - 1, n);
    GS_FORM_ITEMS items(17);
    for (int32_t i = start; i <= end; ++i) {
      const std::string name = padded(names[i - 1], 10);
      // The number starts the label, so that a typed answer (which loses
      // its leading blanks) can name it.
      items.add_logical(padded(format_i0(i), 6), name, name, constrained[i - 1]);
    }
    int32_t result = GS_FORM_OK;
    GS_FORM(kConstraintTitle, kConstraintInfo, items, result, status);
    if (status != STATUS_GOOD) return;
    // Pages accepted before this one are already stored in constrained and stay so.
    if (result != GS_FORM_OK) return;
    // The item list is new for each page, so its values count from 0: on the second page parameter
    // 13 is value 0.
    for (int32_t i = start; i <= end; ++i) constrained[i - 1] = items.log_values[static_cast<std::size_t>(i - start)];
  }
}

void TVO_KANUSETUP(bool variances_exist, int32_t& info_level, float& iterations_per_parameter,
                   int32_t& display_frequency, bool& weighted, bool& evolution, bool& warnings_click,
                   int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_KANUSETUP ")) return;
  int return_code = 0;
  // The stored key replaces the caller's flag before the form is filled, so the form starts from
  // the database value.
  IO_INQ_LKEYVALUE("KANU_WARNINGS_USER_INPUT", warnings_click, return_code, status);
  if (status != STATUS_GOOD) return;

  GS_FORM_ITEMS items(12);
  // Each add call returns a position that is valid in the value list of its own type. Keep it with
  // the matching list below: level and frequency with int_values, iterations with real_values, the
  // others with log_values.
  const std::size_t level = items.add_integer("INFO. LEVEL", "LEVEL OF FITTING INFORMATION",
                                              "Fitting information level: 0 = minimum, 2 = maximum", true, 0, 2,
                                              info_level);
  const std::size_t iterations =
      items.add_real("ITER / PAR", "No. OF ITERATIONS PER PARAMETER",
                     "Enter maximum number of iterations per fit parameter", false, 0.0f, 0.0f,
                     iterations_per_parameter);
  const std::size_t frequency =
      items.add_integer("DIS. FREQ.", "DISPLAY FREQUENCY OF RESULTS",
                        "Enter number of rows bewteen graphical display of fitted results", false, 0, 0,
                        display_frequency);
  const std::size_t evolve =
      items.add_logical("EVOLUTION", "ALLOW FIT PARAMETER VALUES TO EVOLVE",
                        "Yes to allow the fitted values ofone fit to be used for the next", evolution);
  const std::size_t warn =
      items.add_logical("WARN CLICK", "USER ACTION REQUIRED FOR WARNINGS MESSAGES",
                        "Yes meaning program stops for user inputwith warning messages", warnings_click);
  // The zero is a mere filler: weight is read back under the same variances_exist test that sets
  // it.
  std::size_t weight = 0;
  if (variances_exist) {
    weight = items.add_logical("WEIGHTED", "WEIGHTED FITTING", "Select fitted weighted by varianceexists or not",
                               weighted);
  }
  int32_t result = GS_FORM_OK;
  GS_FORM({"FITTING CONTROL PARAMETERS"},
          {"This size form allows you to adjust aspects ", "of the fit and graphical display of", "results."}, items,
          result, status);
  if (status != STATUS_GOOD) return;
  if (result != GS_FORM_OK) {
    // The escape tells the caller that nothing was accepted; the menu loop of TVO_GUI_KANU resets
    // it and goes on.
    status = STATUS_USER_ESCAPE;
    return;
  }
  info_level = items.int_values[level];
  iterations_per_parameter = items.real_values[iterations];
  display_frequency = items.int_values[frequency];
  evolution = items.log_values[evolve];
  warnings_click = items.log_values[warn];
  if (variances_exist) weighted = items.log_values[weight];
  // The key is written after acceptance, so a cancelled form leaves the database as it was.
  IO_SET_LKEYVALUE("KANU_WARNINGS_USER_INPUT", warnings_click, return_code, status);
}
