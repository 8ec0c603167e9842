/*
 * Runs the menu for reducing KR19 polar images. TVO_GUI_KR19LVP checks the current record, then
 * hands the row table and a drawing routine to run_kit_loop, which works the menu. Each row is
 * either shared with other menus or bound to a function or lambda here. The input rows fill the
 * current record and then ask for the azimuth range, which is kept in kr19_state() and read later
 * by the cake, calibrant and Cartesian rows, so an input should come before those. Rows that
 * compute a new image pass the memory record as its destination and swap the record pointers once
 * it succeeds.
 */
#include "calibration/kr19/kr19_interface.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "calibration/kr19/kr19_cake_menu.h"
#include "calibration/kr19/kr19_calibrant_command.h"
#include "calibration/kr19/kr19_cartesian.h"
#include "calibration/kr19/kr19_input.h"
#include "calibration/interfaces/powder_help_text.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/rebinning.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/workbench_menu.h"
#include "records/main_state.h"
#include "records/record_exchange.h"

namespace {

using namespace talvo;

constexpr std::string_view kKr19InterfacePosition = "Subroutine TVO_GUI_KR19LVP V0.1";
constexpr interface_menu_layout kKr19MenuLayout{FILL_ACROSS_ROWS, 4, 12, 10};

const std::vector<std::string> kKr19Welcome = {" ", "WELCOME TO THE KR 19", " ", "LARGE VOLUME CELL POWDER", " ",
                                               "DIFFRACTION GUI", " ", "PRESS \"INPUT\" TO ", " ",
                                               "SELECT DATA FILES", " ", " "};
const std::vector<std::string> kKr19InputPrompt = {"SELECT FILE TO INPUT IMAGE DATA",
                                                   "(click on \"HELP\" for list of formats)"};

// The data kind of a KR19 polar image.
constexpr int32_t kPolarImage = 3;

// The azimuth form after an input; a cancelled form keeps the azimuths.
void ask_azimuths(int32_t& status) {
  KR19_STATE& state = kr19_state();
  // The form works directly on the kept state, so the range from the previous input is what it
  // starts from.
  TVO_INP_KR19_AZIMUTHS(state.start_azimuth, state.end_azimuth, status);
  // Cancelling the form must not count as a failed input: the image is already read, and the
  // callers go on with the azimuths they had.
  if (status == STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
}

}  // namespace

namespace talvo {

// Hands out a reference into the calibration state, not a copy, so a change made by one command is
// seen by the next and outlasts a single visit to the menu.
KR19_STATE& kr19_state() { return calibration_state().kr19; }

namespace {

void input_kr19_image(kit_turn& t, int32_t& status) {
  KR19_STATE& state = kr19_state();
  // An alias of the caller's string, so a file name changed by the input also reaches the caller
  // of TVO_GUI_KR19LVP.
  std::string& file_name = *t.context.file_name;
  FIO_GUI_INPUT(kKr19InputPrompt, FIO_INPUT_SELECTION, *t.context.input_options, file_name, t.data, t.experiment,
                status);
  // A failed or cancelled input leaves before the image type, azimuths and pixel size are touched.
  if (status != STATUS_GOOD) return;
  // Only sets the type for polar files; for the program's own formats the type stays as the input
  // left it.
  if (kr19_polar_file(file_name)) t.data.image_type = kPolarImage;
  if (!t.data.defined) return;
  // The form comes first because the row step is derived from its answer. The first and last rows
  // lie on the two azimuths, so the range is divided by the rows less one: 0 to 6 radians over 301
  // rows gives 6 / 300 = 0.02 per row. A single row has no step, and the test for two rows avoids
  // dividing by zero.
  ask_azimuths(status);
  // The rows of a polar image are azimuth steps.
  if (status == STATUS_GOOD && t.data.size.y >= 2)
    t.experiment.y_pixel_size = (state.end_azimuth - state.start_azimuth) / static_cast<float>(t.data.size.y - 1);
}

void input_raw(kit_turn& t, int32_t& status) {
  TVO_KR19_INPUT(*t.context.input_options, *t.context.file_name, t.data, t.experiment, status);
  t.data.image_type = kPolarImage;
  if (status == STATUS_GOOD && t.data.defined) ask_azimuths(status);
}

void cartesian(kit_turn& t, int32_t& status) {
  const KR19_STATE& state = kr19_state();
  RECORD_POINTERS& p = record_pointers();
  // The polar image is the source and the memory record the destination, so the polar data stays
  // intact during the conversion.
  TVO_KR19_CARTESIAN(t.data, t.experiment, state.start_azimuth, state.end_azimuth, *p.memory_data,
                     *p.memory_experiment, status);
  // After the swap the Cartesian image is current and the polar one is in the memory, where
  // EXCHANGE can fetch it back. On failure the polar image stays current.
  if (status == STATUS_GOOD) TVO_SWAP_POINTERS(status);
}

void rebin(kit_turn& t, int32_t& status) {
  RECORD_POINTERS& p = record_pointers();
  // Starts as not done, so the pointers are swapped only if TVO_REBIN clears it. A good status
  // alone is not enough.
  int32_t not_done = 1;
  TVO_REBIN(true, t.data, t.experiment, *p.memory_data, *p.memory_experiment, not_done, status);
  if (status == STATUS_GOOD && not_done == 0) TVO_SWAP_POINTERS(status);
}

const std::vector<kit_row>& kr19_rows() {
  using enum menu_redraw;
  // Built on the first call and kept. The lambdas capture nothing and fetch the state when they
  // run, so the table holds no reference to a particular visit. The order here is the order of the
  // boxes.
  static const std::vector<kit_row> rows = {
      shared_row("EXIT"),
      shared_row("FULL"),
      shared_row("OUTPUT"),
      shared_row("?"),
      interface_row("CAKE", "CAKE: Versatile multiple 2-theta scans integration", menu_only,
                    [](kit_turn&, int32_t& status) {
                      KR19_STATE& state = kr19_state();
                      TVO_KR19_CAKE(true, state.start_azimuth, state.end_azimuth, state.lorentz_type, status);
                    }),
      interface_row("INPUT", "INPUT: Input data from a file on disk", everything, input_kr19_image, false),
      interface_row("INPUT RAW", "INPUT RAW: Input two raw images and dark current to form composite", everything,
                    input_raw, false),
      interface_row(
          "HELP", "HELP: Help text on this graphical menu", everything,
          [](kit_turn&, int32_t& status) { TVO_PD_WELCOME_TEXT(true, status); }, false),
      shared_row("Z-SCALING"),
      shared_row("PRINT"),
      shared_row("EXCHANGE"),
      shared_row("MASK"),
      shared_row("ZOOM IN"),
      interface_row("CALIBRANT", "CALIBRANT: Refine wavelength, distance, tilt, etc from powder", menu_only,
                    [](kit_turn& t, int32_t& status) {
                      // Read-only here: the refinement takes the azimuth range but cannot change
                      // it through this reference.
                      const KR19_STATE& state = kr19_state();
                      TVO_KR19_CALIBRANT3(true, t.data, state.start_azimuth, state.end_azimuth, t.experiment,
                                          status);
                    }),
      shared_row("DISPLAY"),
      shared_row("OPTIONS"),
      interface_row("RE-BIN", "RE-BIN: Re-bin pixels by integer or non-integer factors", everything, rebin, false),
      shared_row("UN-ZOOM"),
      interface_row("CARTESIAN", "CARTESIAN: Convert polar data to Cartesian image", everything, cartesian, false),
      shared_row("MATHS")};
  return rows;
}

}  // namespace

const std::vector<std::string>& kr19_items() {
  // Made from the same table as the help lines, so entry i of both belongs to the same row.
  static const std::vector<std::string> items = row_items(kr19_rows());
  return items;
}

const std::vector<std::string>& kr19_help() {
  static const std::vector<std::string> help = row_help(kr19_rows());
  return help;
}

bool kr19_polar_file(const std::string& file_name) {
  // The last dot counts: "a.tvo.gz" has the extension "GZ" and is taken as polar, while "scan.Tvo"
  // becomes "TVO" and is not. A name without a dot gives an empty extension and is taken as polar.
  const std::size_t dot = file_name.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : file_name.substr(dot + 1);
  // The character passes through unsigned char because toupper is undefined for negative values
  // other than EOF, which a plain char may hold.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension != "TVO" && extension != "TALVO";
}

}  // namespace talvo

void TVO_GUI_KR19LVP(const INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, kKr19InterfacePosition)) return;
  {
    // The reference lives only in this block, since commands in the loop may swap the record
    // pointers and leave it naming the wrong record.
    const IMAGE_RECORD& data = *record_pointers().current_data;
    // The tests look at the dimensions, not at whether data is defined, so the menu can open
    // before any input.
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kKr19InterfacePosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kKr19InterfacePosition);
  }
  KR19_STATE& state = kr19_state();
  kit_context context{.print_type = &state.display_type, .file_name = &file_name, .input_options = &input_options};
  kit_interface ui;
  ui.layout = kKr19MenuLayout;
  // The lambda returns by value, so the loop gets a copy and the static table is not altered.
  ui.rows = [] { return kr19_rows(); };
  ui.draw_display = [&](int32_t& s) {
    // Fetched anew at each drawing, so that after a swap the new current record is shown.
    const IMAGE_RECORD& data = *record_pointers().current_data;
    // The print type follows only when this returns true; otherwise the earlier one stays.
    if (draw_data_or_welcome(data, kKr19Welcome, s))
      set_print_type(state.display_type, data.mask_defined ? "masked_image" : "image");
  };
  ui.display_after_refusal = false;
  run_kit_loop(ui, context, status);
}
