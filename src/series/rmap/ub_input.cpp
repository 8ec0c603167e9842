/*
 * Fills the record's UB matrix by a method picked from a menu, then inverts it in the same record.
 * The entry point takes the menu text from choose_method, dispatches on that text, and calls
 * invert_ub_matrix if the status is still good afterwards. The two computed methods share a
 * pattern: unit cell, B matrix, two reflections, then the U step, which is given the record.
 * Indices and vectors are kept in one static state object, so the indices of one call are handed
 * to the forms of the next.
 */
#include "series/rmap/ub_input.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/state_resets.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "fileio/text/text_1d_input.h"
#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/graphs/plot_data.h"
#include "maths/fitting/matrix_inverse.h"
#include "series/rmap/pixel_coordinates.h"
#include "series/rmap/ub_calculation.h"
#include "series/rmap/ub_forms.h"

namespace talvo {

ub_input_state& ub_input() {
  static ub_input_state state;
  return state;
}

void ub_input_state_reset_for_tests() { ub_input() = ub_input_state{}; }

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation;
// nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool g_ub_input_registered = register_state_reset(ub_input_state_reset_for_tests);
}  // namespace

int32_t invert_ub_matrix(EXPERIMENT_RECORD& experiment, int32_t& status) {
  // A bad status counts as a failure and leaves the record untouched, so a caller that looks only
  // at the result does not take it for an inverted matrix.
  if (status != STATUS_GOOD) return 1;
  int32_t failed = 0;
  MA_MATINVERSE(3, 3, experiment.ub_matrix.data(), 3, failed, experiment.ub_inverse.data(), status);
  if (status != STATUS_GOOD) return 1;
  // A reflection beyond the limiting sphere or a cell that cannot close
  // leaves numbers that are not finite, which the factorisation does not
  // see as singular.
  if (failed == 0) {
    for (std::size_t n = 0; n < 9; ++n)
      if (!std::isfinite(experiment.ub_matrix[n]) || !std::isfinite(experiment.ub_inverse[n])) failed = 1;
  }
  if (failed != 0) {
    macro_graphics().GS_FWARNING({"The UB matrix could not be inverted; re-enter values"}, status);
  } else {
    experiment.ub_defined = true;
  }
  return failed;
}

}  // namespace talvo

using namespace talvo;

namespace {

// These texts are also the keys of the dispatch in TVO_RMAP_INUBMATRIX and must match it letter
// for letter. A text changed here alone would pass every branch there and go straight to the
// inversion.
const std::vector<std::string> kMethods = {"CANCEL",
                                           "?",
                                           "ENTER UB MATRIX ELEMENT VALUES",
                                           "INPUT UB MATRIX ELEMENT FROM TEXT FILE",
                                           "UNIT CELL; ANGLES AND INDICES OF TWO REFECTIONS",
                                           "UNIT CELL; CLICK ON IMAGES WITH TWO REFECTIONS"};

const std::vector<std::string> kMethodHelp = {
    "CANCEL: Exit without calculating UB matrix",
    "?: List of available formats and commands",
    "ENTER UB ...: Form input of individual matrix element values",
    "TEXT FILE: Input 9 co-efficients from an ASCII text file",
    "UNIT CELL; ANGLES ...: Input of unit cell and two refections",
    "UNIT CELL; CLICK ...: Input from diffraction images"};

// The chosen method, or "CANCEL" (also when the input has ended).
std::string choose_method(int32_t& status) {
  MacroGraphics& g = macro_graphics();
  // Cleared only for input that is no choice, so the menu stays on the screen and is just asked
  // again; every other pass draws it anew.
  bool redraw = true;
  for (;;) {
    if (redraw) {
      g.GS_SET_MENULAYOUT(0, 1, 30, 30, status);
      g.GS_FMENU({"UB MATRIX INPUT METHOD:"}, kMethods, status);
    }
    redraw = true;
    int type = GS_INPUT_NOTHING;
    std::string command;
    float x = 0.0f;
    float y = 0.0f;
    g.GS_INP_MENUCHOICE(kMethods, GS_WAIT, type, command, x, y, status);
    if (status == STATUS_USER_ESCAPE) {
      // An escape at the menu is not a cancel: it is reset and the menu is offered again. Only a
      // status that is still bad after the reset ends the loop.
      IO_RESET_ESCAPE(status);
      if (status != STATUS_GOOD) return "CANCEL";
      continue;
    }
    if (status != STATUS_GOOD) return "CANCEL";
    const std::string chosen(trim_blanks(command));
    // Tested before the choice type, as a redraw request would otherwise fall into the next test
    // and suppress the very drawing it asks for.
    if (type == GS_INPUT_REDRAW) continue;
    if (type != GS_INPUT_CHOICE || chosen.empty() || chosen == "null") {
      redraw = false;
      continue;
    }
    if (chosen == "?") {
      g.GS_MESSAGE(kMethodHelp, status);
      continue;
    }
    return chosen;
  }
}

// Nine values, one per line, straight into the record's UB matrix in its
// storage order (by columns).
void read_ub_file(EXPERIMENT_RECORD& experiment, int32_t& status) {
  MacroGraphics& g = macro_graphics();
  std::string& name = ub_input().last_ub_file;
  bool cancelled = true;
  g.GS_FILESELECTION({"SELECT FILE CONTAINING UB MATRIX ELEMENTS"},
                     {"Select ASCII text file with 9 UB matrix elements"}, GS_FILE_INPUT, cancelled, name, status);
  if (status != STATUS_GOOD || cancelled) return;
  // A file that cannot be read is the user's mistake: a warning, and the
  // menu goes on.
  int32_t read_status = STATUS_GOOD;
  int32_t code = 0;
  int32_t values = 0;
  FIO_IN_1DASCII(name, 9, code, values, experiment.ub_matrix.data(), read_status);
  if (read_status != STATUS_GOOD || code != 0 || values < 9)
    g.GS_FWARNING({"The UB matrix has not been input correctly"}, status);
}

}  // namespace

void TVO_RMAP_INUBMATRIX(const INPUT_OPTIONS_BLOCK& options, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment,
                         int32_t& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_RMAP_INUBMATRIX ")) return;
  macro_graphics().GS_BACKGROUND(status);
  const std::string method = choose_method(status);
  if (method == "CANCEL") {
    return_code = 1;
    return;
  }
  // Set before the dispatch so that the early return below reports a cancel.
  // TVO_RMAP_IN_REFLECTIONS may put 0 here, but a completed method ends with the flag of the
  // inversion.
  return_code = 1;
  if (method == "ENTER UB MATRIX ELEMENT VALUES") {
    TVO_RMAP_UBMATRIX(experiment.ub_matrix, status);
  } else if (method == "INPUT UB MATRIX ELEMENT FROM TEXT FILE") {
    read_ub_file(experiment, status);
  } else if (method == "UNIT CELL; ANGLES AND INDICES OF TWO REFECTIONS") {
    TVO_RMAP_CAL_UBMATRIX(experiment, status);
  } else if (method == "UNIT CELL; CLICK ON IMAGES WITH TWO REFECTIONS") {
    TVO_RMAP_IN_REFLECTIONS(options, data, experiment, return_code, status);
  }
  // A method left through a form's "CANCEL" keeps the status of the user
  // escape, skips the inversion and counts as cancelled.
  if (status != STATUS_GOOD) return;
  return_code = invert_ub_matrix(experiment, status);
}

void TVO_RMAP_CAL_UBMATRIX(EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_RMAP_CAL_UBMATRIX ")) return;
  ub_input_state& s = ub_input();
  TVO_GUI_UNITCELL(experiment, status);
  TVO_RMAP_CAL_BMATRIX(experiment, s.angles_b.data(), status);
  std::array<int32_t, 3>& p = s.angles_primary;
  std::array<int32_t, 3>& q = s.angles_secondary;
  TVO_GUI_REFLECTION(false, 1, "ENTER PRIMARY REFLECTION", p[0], p[1], p[2], experiment, status);
  if (status != STATUS_GOOD) return;
  // The record holds one set of setting angles and the second form writes over it. The primary
  // angles are copied out first, or both reflections would enter the U calculation with the
  // secondary angles.
  const double two_theta1 = experiment.two_theta;
  const double phi1 = experiment.phi_start;
  const double chi1 = experiment.chi_start;
  const double omega1 = experiment.omega_start;
  TVO_GUI_REFLECTION(false, 2, "ENTER SECONDARY REFLECTION", q[0], q[1], q[2], experiment, status);
  TVO_RMAP_CAL_U2MATRIX(s.angles_b.data(), p[0], p[1], p[2], two_theta1, phi1, chi1, omega1, q[0], q[1], q[2],
                        experiment.two_theta, experiment.phi_start, experiment.chi_start, experiment.omega_start,
                        experiment, status);
}

void TVO_RMAP_IN_REFLECTIONS(const INPUT_OPTIONS_BLOCK& options, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment,
                             int32_t& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_RMAP_IN_REFLECTIONS ")) return;
  ub_input_state& s = ub_input();
  TVO_GUI_UNITCELL(experiment, status);
  TVO_RMAP_CAL_BMATRIX(experiment, s.image_b.data(), status);

  // hkl and vector refer to members of the kept state: the first pass of the loop fills
  // image_primary and primary_vector, the second the secondary pair, and the U calculation after
  // the loop reads them there.
  struct reflection {
    std::string_view key, which, title, help;
    std::array<int32_t, 3>& hkl;
    std::array<float, 3>& vector;
  };
  const reflection reflections[2] = {
      {"PRIMARY_REFLECTION_FILE", "PRIMARY", "ENTER PRIMARY REFLECTION",
       "Click on the first peak for orientation determination", s.image_primary, s.primary_vector},
      {"SECONDARY_REFLECTION_FILE", "SECONDARY", "ENTER SECONDARY REFLECTION",
       "Click on the second peak for orientation determination", s.image_secondary, s.secondary_vector}};
  MacroGraphics& g = macro_graphics();
  int32_t number = 1;
  for (const reflection& r : reflections) {
    // Catches a bad status left by the cell and B matrix steps on the first pass, and by the
    // primary form or vector step on the second.
    if (status != STATUS_GOOD) return;
    std::string name;
    int length = 0;
    int code = 0;
    IO_INQ_KEYVALUE(r.key, length, name, code, status);
    if (code != 0) name.clear();
    FIO_GUI_INPUT({"SELECT FILE CONTAINING " + std::string(r.which) + " REFLECTION",
                   "(click on \"HELP\" for list of formats)"},
                  FIO_INPUT_SELECTION, options, name, data, experiment, status);
    if (status != STATUS_GOOD) return;
    // Without an image there is nothing to click on: as a cancel.
    if (!data.defined) {
      status = STATUS_USER_ESCAPE;
      return;
    }
    const std::string used(trim_blanks(name));
    // Stored only once an image is defined, so a failed or cancelled input does not replace the
    // name remembered under this key.
    IO_SET_KEYVALUE(r.key, static_cast<int>(used.size()), used, code, status);

    GS_MPLOT(data, status);
    std::vector<float> x(1, 0.0f);
    std::vector<float> y(1, 0.0f);
    int points = 0;
    g.GS_INPS_FCOORDINATES(data, "CLICK ON " + std::string(r.which) + " REFLECTION", {std::string(r.help)}, 1, points,
                           x, y, status);
    if (status != STATUS_GOOD) return;
    // No click gives no position: as a cancel, so nothing is computed from
    // a point that was never given.
    if (points < 1) {
      status = STATUS_USER_ESCAPE;
      return;
    }
    TVO_GUI_REFLECTION(true, number, std::string(r.title), r.hkl[0], r.hkl[1], r.hkl[2], experiment, status);
    // Has to follow the form, which may change the angles in the record, and has to stay inside
    // the loop, since the next image input works on the same data and record.
    TVO_RMAP_CAL_CARTESIAN(0, x[0], y[0], experiment, r.vector.data(), status);
    ++number;
  }
  TVO_RMAP_CAL_U3MATRIX(s.image_b.data(), s.image_primary[0], s.image_primary[1], s.image_primary[2],
                        s.primary_vector.data(), s.image_secondary[0], s.image_secondary[1], s.image_secondary[2],
                        s.secondary_vector.data(), experiment, status);
  // On failure the caller's value stays, which is 1 when TVO_RMAP_INUBMATRIX is the caller.
  if (status == STATUS_GOOD) return_code = 0;
}
