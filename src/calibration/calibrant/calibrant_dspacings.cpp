/*
 * Supplies the d-spacings, in metres, that a calibrant refinement starts from. They come either
 * from tables built once out of values in Angstroms, or from a text file that the user selects.
 * The menu routine loops until a choice matches one of its items and hands back that item's text;
 * the lookup turns the text into a table, or into nullptr when no table has that name. Menu items
 * and table names must therefore agree letter for letter. Errors travel through status, while a
 * cancelled file selection is reported in retstat.
 */
#include "calibration/calibrant/calibrant_dspacings.h"

#include <cctype>
#include <initializer_list>
#include <vector>

#include "imageops/kit/image_click.h"
#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "fileio/text/text_1d_input.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/window_format.h"

using namespace talvo;

namespace {

constexpr const char* kMenuPosition = "Subroutine TVO_INP_CALIBRANT V0.5";
constexpr const char* kUserPosition = "Subroutine TVO_CALIBRANT_USER V0.3";

// A table from values in Angstroms.
CALIBRANT_TABLE table(std::string_view name, int32_t used, std::initializer_list<double> angstroms) {
  // The empty braces zero the whole array, so slots after the last value stay zero. The loop below
  // has no bound of its own: a list must not be longer than CALIBRANT_TABLE_SLOTS.
  CALIBRANT_TABLE t{name, static_cast<int32_t>(angstroms.size()), used, {}};
  std::size_t i = 0;
  // The product is formed in double and rounded to float once: 3.1355 is stored as 3.1355e-10 m.
  for (double a : angstroms) t.dspacings[i++] = static_cast<float>(a * 1.0e-10);
  return t;
}

std::string upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because toupper is undefined for a negative char.
  for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

// Seven of these texts are also table names, which calibrant_table compares exactly, so a new
// spelling here needs the same spelling there. The calls below pass the length, 11, as a literal
// that must follow the list.
const std::vector<std::string> kCalibrantItems = {"CANCEL",       "ALUMINA (Al2O3)", "CERIUM DIOXIDE", "?",
                                                  "LANTHANUM HEXABORIDE", "PARAFFIN WAX", "HELP", "SODIUM CHLORIDE",
                                                  "SILICON",      "USER DEFINED",    "SILVER BEHENATE"};

// One line for each menu item, shown for "?". An item added to the menu needs its line here and a
// new count in the GS_MESSAGE call.
const std::vector<std::string> kHelpLines = {
    "CANCEL: Cancel \"CALIBRANT\" command and return to menu",
    "ALUMINA (Al2O3): Al_2O_3 powder sample",
    "CERIUM DIOXIDE: Ceria powder sample e.g. NIST standard",
    "?: This list of menu choice explanations",
    "LANTHANUM HEXABORIDE: LaB_6 powder sample e.g. NIST standard",
    "SODIUM CHLORIDE: NaCl Common salt (beware of moisture)",
    "HELP: More detailed help text on menu choices",
    "PARAFFIN WAX: MM Xtallographers \"standard\" calibration wax",
    "SILICON: Silicon powder sample e.g. NIST standard",
    "USER DEFINED: User input of D-spacings for arbitrary sample",
    "SILVER BEHENATE: [CH_3(CH_2)_20 COOAg] powder e.g. NIST standard"};

// Shown for "HELP"; the 28 in that call is the number of lines here, blank ones included.
const std::vector<std::string> kHelpText = {
    "Select the type of calibrant sample you have",
    "used. The choice includes the commonly used",
    "samples from the American National Institute of",
    "Standards and Technology.",
    "",
    " \"PARAFFIN WAX\" is included since many xtall-",
    "ographers use this for distance calibration.",
    "However don't expect high accuracy, and if only",
    "low angle data is available don't try to",
    "refine both wavelength and distance together.",
    "",
    "The \"USER DEFINED\" choice inputs an ASCII file",
    "with the D-spacings to be used for calibration.",
    "With one value per line, in units of Angstroms.",
    " e.g. The first 6 D-spacings for silicon would be defined:",
    "",
    "3.1355",
    "1.9201",
    "1.6375",
    "1.3577",
    "1.2459",
    "1.1086",
    "",
    "The \"USER DEFINED\" choice allows you to also use",
    "different D-spacing for standard samples e.g. for",
    "use at non-standard temperatures, or to delibrately",
    "miss certain lines owing to contamination or other",
    "effects, or to treat mixed samples."};

}  // namespace

namespace talvo {

const std::array<CALIBRANT_TABLE, 7>& CALIBRANT_DSPACINGS() {
  // Built on the first call and kept until the program ends, so references and pointers into it
  // stay valid. Tables are found by name, so their order carries no meaning.
  static const std::array<CALIBRANT_TABLE, 7> tables = {
      table("SODIUM CHLORIDE", 15,
            {2.821, 1.994, 1.701, 1.628, 1.41, 1.294, 1.261, 1.1515, 1.0855, 0.9969, 0.9533, 0.9401, 0.8917, 0.8601,
             0.8503, 0.8141}),
      table("SILICON", 15,
            {3.1355, 1.9201, 1.6375, 1.3577, 1.2459, 1.1086, 1.0452, 0.96, 0.918, 0.8587, 0.8282, 0.7839, 0.7605,
             0.7257, 0.707}),
      table("LANTHANUM HEXABORIDE", 15,
            {4.15695, 2.939408, 2.400016, 2.078475, 1.859045, 1.697068, 1.469704, 1.38565, 1.314543, 1.253368,
             1.200008, 1.110992, 1.039237, 1.008209, 0.9798025}),
      table("CERIUM DIOXIDE", 15,
            {3.124101, 2.705551, 1.913113, 1.631509, 1.562051, 1.352775, 1.241392, 1.209959, 1.104537, 1.041367,
             0.956557, 0.914643, 0.90185,  0.90185,  0.85557,  0.825185, 0.815754, 0.781025, 0.757706, 0.750385,
             0.723089, 0.704465, 0.676388, 0.661071, 0.656193, 0.656193, 0.637704, 0.62482,  0.620696}),
      table("ALUMINA (Al2O3)", 15,
            {3.479, 2.55,  2.378, 2.165, 2.084, 1.963, 1.739, 1.601, 1.546, 1.514, 1.511,
             1.404, 1.373, 1.335, 1.275, 1.239, 1.234, 1.193, 1.189, 1.16,  1.147, 1.138,
             1.125, 1.124, 1.099, 1.082, 1.078, 1.046, 1.042, 1.017, 0.997}),
      table("SILVER BEHENATE", 13,
            {58.38, 29.19, 19.46, 14.595, 11.676, 9.73, 8.34, 7.2975, 6.4867, 5.838, 5.3073, 4.865, 4.4908}),
      table("PARAFFIN WAX", 2, {4.14, 3.72}),
  };
  return tables;
}

// Only the argument is trimmed and case counts, which is why the menu routine returns an item in
// its own letters. The result points into the static tables and is not the caller's to free.
const CALIBRANT_TABLE* calibrant_table(std::string_view name) {
  name = trim_blanks(name);
  for (const CALIBRANT_TABLE& t : CALIBRANT_DSPACINGS())
    if (t.name == name) return &t;
  return nullptr;
}

}  // namespace talvo

// Writes calibrant only when a choice matches an item; every return on an error leaves it as it
// was. "CANCEL" is returned like any other item, so the caller has to test for it.
void TVO_INP_CALIBRANT(const IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, std::string& calibrant,
                       int32_t& status) {
  if (status_bad_on_entry(status, kMenuPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kMenuPosition);
  int32_t format = 0;
  float width = 1.0f;
  float height = 1.0f;
  GS_INQ_WINDOWFORMAT(format, width, height, status);
  // The height is tested first so that a zero height is never divided by. A window 1.4 wide and
  // 1.0 high gives 1.4 and takes the first layout below; a square one gives 1.0 and takes the
  // second.
  const bool one_column = height > 0.0f && width / height > 1.2f;

  bool draw_menu = true;
  bool redraw_data = false;
  for (;;) {
    // The data are drawn before the menu, so that the menu is not covered by the image.
    if (redraw_data) GS_MPLOT(data, status);
    if (draw_menu) {
      if (one_column)
        GS_SET_MENULAYOUT(1, 1, 12, 17, status);
      else
        GS_SET_MENULAYOUT(0, 3, 20, 20, status);
      GS_FMENU(1, 1, {"CALIBRATION CHOICE"}, 11, 11, kCalibrantItems, status);
    }
    // Both flags last for one turn; whatever needs a new drawing sets them again below.
    draw_menu = redraw_data = false;
    if (status != STATUS_GOOD) return;
    // "null" marks that no choice was made. If it is still there after the call, the loop asks
    // again without drawing anything.
    std::string choice = "null";
    int32_t type = GS_TYPE_NOTHING;
    float x = 0.0f;
    float y = 0.0f;
    GS_INP_MENUCHOICE(11, 11, kCalibrantItems, GS_WAIT_OFF_BOXES, type, choice, x, y, status);
    if (status != STATUS_GOOD) return;
    if (type == GS_TYPE_REDRAW) {
      draw_menu = redraw_data = true;
      continue;
    }
    if (type == GS_TYPE_OFF_BOXES) {
      // Both flags are passed on, so the click read-out can ask for the image or the menu to be
      // drawn again on the next turn.
      TVO_CLICK(data, x, y, experiment, redraw_data, draw_menu, status);
      continue;
    }
    const std::string_view c = trim_blanks(choice);
    if (c == "HELP") {
      int32_t font = 1;
      // The current font is saved and put back after the message, so the help text does not change
      // the font of later drawing.
      PG_INQ_TEXTFONT(font, status);
      PG_TEXTFONT(2, status);
      GS_MESSAGE(28, 28, kHelpText, status);
      PG_TEXTFONT(font, status);
      draw_menu = redraw_data = true;
    } else if (c == "?") {
      GS_MESSAGE(11, 11, kHelpLines, status);
      draw_menu = redraw_data = true;
    } else if (c != "null" && c != "?" && c != "HELP") {
      // A typed choice comes back in capitals: the item is named in its
      // own letters.
      for (const std::string& item : kCalibrantItems) {
        // Both sides are put in capitals, so "ALUMINA (AL2O3)" finds "ALUMINA (Al2O3)". Text that
        // matches no item falls through and the menu asks again.
        if (upper(c) == upper(item)) {
          calibrant = item;
          return;
        }
      }
    }
  }
}

// The caller's array must have room for max_dspacings values. num_dspacings is set only when the
// file was read, so retstat has to be tested before it is used.
void TVO_CALIBRANT_USER(int32_t max_dspacings, int32_t& retstat, int32_t& num_dspacings, float* dspacings,
                        int32_t& status) {
  if (status_bad_on_entry(status, kUserPosition)) return;
  if (max_dspacings < 1) return status_fail(status, TVO_BASE + 1, kUserPosition);
  std::string name = "sample.Ds";
  int length = 0;
  int return_code = 0;
  IO_INQ_KEYVALUE("CALIBRANT_USER_FILE", length, name, return_code, status);
  // The name from the last selection is offered first; "sample.Ds" stands in when none is stored
  // or the stored one is blank.
  if (return_code != 0 || trim_blanks(name).empty()) name = "sample.Ds";
  name = std::string(trim_blanks(name));

  bool cancelled = false;
  macro_graphics().GS_FILESELECTION(
      {"Select file containing list of D-spacings", "(In Angstroms, and in decreasing order)"},
      {"Select ASCII file with D-spacings to be used", "for calibration. One value per line, in units",
       "of Angstroms. e.g. The first 6 D-spacings for", "Silicon would be defined:", "3.1355", "1.9201", "1.6375",
       "1.3577", "1.2459", "1.1086"},
      GS_FILE_INPUT, cancelled, name, status);
  if (status != STATUS_GOOD) return;
  if (cancelled) {
    retstat = 1;
    GS_UPDATE(status);
    return;
  }

  // The list starts from zeros so that a line that gives no value leaves
  // nothing stale behind; only positive values are kept.
  std::vector<float> read(static_cast<std::size_t>(max_dspacings), 0.0f);
  int32_t count = 0;
  FIO_IN_1DASCII(name, max_dspacings, retstat, count, read.data(), status);
  if (status != STATUS_GOOD) return;
  if (retstat == 0) {
    int32_t kept = 0;
    // Bounded by the buffer as well as by count, so no index can pass the end of either array.
    for (int32_t i = 0; i < count && i < max_dspacings; ++i) {
      // A value so small that it is zero in metres is no d-spacing either.
      const float d = read[static_cast<std::size_t>(i)];
      // The test is made on the value in metres because the product can underflow: 1.0e-36
      // Angstroms is positive but gives zero here. A NaN fails the first comparison and infinity
      // the second, so both are dropped. Kept values close up in file order and are not sorted.
      const float metres = d * 1.0e-10f;
      if (metres > 0.0f && d < 1.0e30f) dspacings[kept++] = metres;
    }
    if (kept < count) IO_WRITE("WARNING: D-spacings that are not positive numbers have been ignored", status);
    // Can be zero while retstat is 0, when no value in the file was usable. For 3.1355, 0 and
    // 1.6375 the count is 3, two are kept and the warning is written.
    num_dspacings = kept;
  }
  const std::string stored(trim_blanks(name));
  // Reached for any retstat once the selection was confirmed, so the name is offered again next
  // time even if the file gave no values.
  IO_SET_KEYVALUE("CALIBRANT_USER_FILE", static_cast<int>(stored.size()), stored, return_code, status);
}
