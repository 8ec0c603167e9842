/*
 * Runs the interactive session that builds a reciprocal-space map from diffraction images. When no
 * arrays are held, the map size, the experiment details and the orientation are asked first; if
 * the arrays were kept on leaving, the next visit goes straight to the menu, because the state
 * lives in one object for the whole program. The menu loop passes each choice to a single
 * dispatcher, which looks up the current records anew. Escape is reset after the set-up, after
 * each turn and on leaving, so that a cancel does not end the session as an error would.
 */
#include "series/rmap/reciprocal_interface.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/state_resets.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "fileio/detector/cbf_auxiliary.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/widgets/menu_loop.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/kit/image_click.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/kit_rows.h"
#include "imageops/kit/workbench_menu.h"
#include "records/experiment_prompts.h"
#include "records/main_state.h"
#include "series/rmap/angle_forms.h"
#include "series/rmap/map_setup.h"
#include "series/rmap/pixel_coordinates.h"
#include "series/rmap/reciprocal_help_text.h"
#include "series/rmap/section_transfer.h"
#include "series/rmap/series_mapping.h"
#include "series/rmap/ub_input.h"
#include "series/rmap/volume_file.h"
#include "series/rmap/volume_orientation.h"

namespace talvo {

// The starting size is 256 x 256 x 16 = 1,048,576 elements, which takes 8 MiB for the two float
// arrays together.
reciprocal_interface_state::reciprocal_interface_state() {
  map.x = 256;
  map.y = 256;
  map.z = 16;
  map.n1 = 256;
  map.n2 = 256;
  map.s = 5;
  map.lr = {2.0f, 0.0f, 0.0f};
  map.ul = {0.0f, 2.0f, 0.0f};
  map.d = {0.0f, 0.0f, 0.5f};
}

// Built on first use and shared by all callers, so the arrays, the print type and the last CIF
// answer survive from one visit to the next.
reciprocal_interface_state& reciprocal_interface() {
  static reciprocal_interface_state state;
  return state;
}

// Assigning a fresh state frees the arrays as well and puts the input_experiment hook back to its
// initial value.
void reciprocal_interface_state_reset_for_tests() { reciprocal_interface() = reciprocal_interface_state{}; }

namespace {
// The variable exists for the side effect of its initialiser, which registers the reset at program
// start; its value is not read.
[[maybe_unused]] const bool g_reciprocal_registered = register_state_reset(reciprocal_interface_state_reset_for_tests);

// Bytes of memory the machine has, or 0 when it cannot tell.
int64_t physical_memory() {
  // sysconf gives -1 for a value it cannot determine. The product is formed in 64 bits: 4,194,304
  // pages of 4096 bytes are 16 GiB.
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<int64_t>(pages) * page_size;
}
}  // namespace

// Either both arrays exist and allocated is true, or neither does. The old arrays go first, so old
// and new never need memory together, but the old map is lost even when the new one cannot be
// made.
bool allocate_rmap_arrays(TVO_RMAP_STATE& map) {
  release_rmap_arrays(map);
  if (map.x < 1 || map.y < 1 || map.z < 1) return false;
  const int64_t elements = map.elements();
  const int64_t memory = physical_memory();
  // Map and normalisation are counted together, in floating point so that the product cannot
  // overflow: 10000 in each dimension needs 8e12 bytes.
  const auto bytes = static_cast<long double>(elements) * 2.0L * sizeof(float);
  // Tested before trying, because a system that overcommits may grant more than it has and fail
  // only when the zeros are written. An unknown memory size, 0, skips the test.
  if (memory > 0 && bytes > static_cast<long double>(memory)) return false;
  try {
    // If the second assignment throws, the handlers release the first array too.
    map.map.assign(static_cast<std::size_t>(elements), 0.0f);
    map.normalisation.assign(static_cast<std::size_t>(elements), 0.0f);
  } catch (const std::bad_alloc&) {
    release_rmap_arrays(map);
    return false;
  } catch (const std::length_error&) {
    // Thrown when the count exceeds what a vector can hold at all, as opposed to what the machine
    // can supply.
    release_rmap_arrays(map);
    return false;
  }
  map.allocated = true;
  return true;
}

// Swapping with an empty temporary gives the memory back at once; clear() would keep the capacity.
// Calling this without arrays is harmless.
void release_rmap_arrays(TVO_RMAP_STATE& map) {
  std::vector<float>().swap(map.map);
  std::vector<float>().swap(map.normalisation);
  map.allocated = false;
}

}  // namespace talvo

using namespace talvo;

namespace {

constexpr std::string_view kReciprocalPosition = "Subroutine TVO_GUI_RECIPROCAL ";

// Buttons in display order. The strings also serve as keys in answer(), in the shared rows and in
// the two lists below, so a renamed button has to be renamed there too.
const std::vector<std::string> kReciprocalItems = {
    "EXIT",        "DISPLAY",          "EXCHANGE",  "?",       "HELP",    "INITIALISE MAP", "INPUT",
    "OPTIONS",     "MAP IMAGE SERIES", "MASK",      "PRINT",   "OUTPUT",  "SAVE VOLUME",    "TRANSFER SECTION",
    "UB MATRIX",   "UN-ZOOM",          "ZOOM IN",   "Z-SCALING"};

// The "?" list, in its own order.
const std::vector<std::string> kItemHelp = {
    "EXIT: Exit reciprocal space mapping interface and return to main menu",
    "DISPLAY: Further graphical display possibilities",
    "?: This help on the menu choices",
    "HELP: Help text on the reciprocal space mapping menu",
    "INITIALISE MAP: Reset map arrays to zero",
    "INPUT: Input data from a file on disk",
    "EXCHANGE: Swap current data with the \"memory\"",
    "MAP IMAGE SERIES: Input and map a series of diffraction images",
    "MASK: Defined masked-off regions of the image",
    "OPTIONS: Further display control menu",
    "PRINT: Output current graphics a PostScript file",
    "OUTPUT: Save data in an output file",
    "SAVE VOLUME: Output volume to binary file",
    "TRANSFER SECTION: Transfer plane of map to data array",
    "UB MATRIX: Re-enter or calculate UB (orientation) matrix",
    "UN-ZOOM: Zoom out to see more of the data",
    "ZOOM IN: Graphical region of interest definition",
    "Z-SCALING: Automatic or user control of intensity display range"};

const std::vector<std::string> kReciprocalWelcome = {
    " ", "WELCOME TO THE RECIPROCAL", " ", "SPACE MAPPING INTERFACE", " ",
    "The commands allow a", " ", "file series of diffraction", " ",
    "images to be transformed to", " ", "build up a reciprocal space", " ",
    "lattice.", " ", " ", " "};

// These are refused with a warning while the current record has no data. "INPUT" is not among
// them, as it is the way to get data.
constexpr std::array<std::string_view, 5> kReciprocalNeedData = {"MASK", "PRINT", "OUTPUT", "ZOOM IN", "Z-SCALING"};
// After these only the menu is drawn again.
constexpr std::array<std::string_view, 4> kReciprocalMenuOnly = {"MASK", "OPTIONS", "PRINT", "Z-SCALING"};

// Takes a vector or an array alike; the comparison is exact, including case and spaces.
bool command_listed(std::string_view command, const auto& list) {
  return std::find(list.begin(), list.end(), command) != list.end();
}

// The menu in four columns filled across rows on a page no wider than 1.2
// times its height, else in one column filled downwards.
void draw_menu(const std::vector<std::string>& items, int32_t& status) {
  MacroGraphics& g = macro_graphics();
  int32_t format = 0;
  float width = 1.0f;
  float height = 1.0f;
  g.GS_INQ_WINDOWFORMAT(format, width, height, status);
  // The height is tested first to avoid dividing by zero. A page of 1.0 by 1.0 gets four columns,
  // one of 1.5 by 1.0 a single column.
  const bool narrow = height <= 0.0f || width / height <= 1.2f;
  g.GS_SET_MENULAYOUT(narrow ? FILL_ACROSS_ROWS : FILL_DOWN_COLUMNS, narrow ? 4 : 1, 12, 16, status);
  g.GS_FMENU({}, items, status);
}

// A new map: its size, the arrays, the geometry and the orientation matrix,
// then the volume. False when the interface is to be left.
bool set_up_map(INPUT_OPTIONS_BLOCK& options, int32_t& status) {
  reciprocal_interface_state& state = reciprocal_interface();
  TVO_RMAP_STATE& map = state.map;
  int32_t code = 0;
  TVO_RMAP_SIZE(map.x, map.y, map.z, code, status);
  // A cancelled form leaves the status good, so the return code has to be tested as well.
  if (status != STATUS_GOOD || code != 0) return false;
  if (!allocate_rmap_arrays(map)) {
    GS_FWARNING(1, 1, {"Failed to allocate memory for map. You must reduce the sizes"}, status);
    return false;
  }
  TVO_RMAP_INITIALISE(map, status);

  RECORD_POINTERS& r = record_pointers();
  GS_BACKGROUND(status);
  GS_INPL(true, false, true, true, "USE CIF/CBF TO INPUT EXPERIMENTAL DETAILS", 2,
          {"Enter \"TRUE\" if experimental detail such as geometry", "is to be input from a CIF or CBF file"}, 1,
          {"Select \"TRUE\" of \"FALSE\" only"}, state.use_cif, status);
  if (status != STATUS_GOOD) return false;
  const bool cif = state.use_cif;
  // The hook is optional. It has to run before the tests below, which use the option flags to
  // decide what is still to be asked.
  if (cif && state.input_experiment != nullptr) state.input_experiment(options, *r.current_experiment, status);
  // One missing item is enough to bring up the whole experiment form: a file with everything
  // except the beam centre still leads to it.
  if (!(cif && options.pixel_sizes && options.wavelength && options.detector_distance && options.beam_centre))
    TVO_GUI_EXPERIMENT(false, *r.current_experiment, status);
  if (status != STATUS_GOOD) return false;
  // The matrix is judged apart from the other details, so it may be asked even when the experiment
  // form was skipped.
  if (!(cif && options.ub_matrix)) {
    TVO_RMAP_INUBMATRIX(options, *r.current_data, *r.current_experiment, code, status);
    if (status != STATUS_GOOD || code != 0) return false;
  }
  // True is returned whatever the orientation step gave; the caller resets an escape and then
  // tests the status itself.
  TVO_RMAP_ORIENTATION(map, *r.current_experiment, status);
  return true;
}

// "INPUT": an image chosen by the user, the experiment values of its CIF
// companion file, and the setting angles of the image.
void input_image(const INPUT_OPTIONS_BLOCK& options, std::string& file_name, IMAGE_RECORD& data,
                 EXPERIMENT_RECORD& experiment, int32_t& status) {
  FIO_GUI_INPUT({"SELECT FILE TO INPUT IMAGE DATA", "(click on \"HELP\" for list of formats)"}, FIO_INPUT_SELECTION,
                options, file_name, data, experiment, status);
  // A cancelled input leaves no image whose angles could be asked.
  if (status != STATUS_GOOD || !data.defined) return;
  int code = 0;
  std::string auxiliary;
  IO_FILEEXTENSION(file_name, "cif", code, auxiliary, status);
  if (auxiliary.size() > 256) auxiliary.resize(256);
  int32_t read = 0;
  FIO_IN_AUXILIARY(options, auxiliary, read, experiment, status);
  // Asked after the companion file has been read, so that the user's angles are not overwritten by
  // those of the file.
  TVO_RMAP_ANGLES(experiment, status);
}

// The buttons answered as in the other image interfaces.
const std::vector<kit_row>& shared_rows() {
  // Built once; answer() searches these rows before it compares the names of the mapping commands.
  static const std::vector<kit_row> rows = {
      shared_row("DISPLAY"), shared_row("EXCHANGE"), shared_row("MASK"),    shared_row("OPTIONS"), shared_row("OUTPUT"),
      shared_row("PRINT"),   shared_row("UN-ZOOM"),  shared_row("ZOOM IN"), shared_row("Z-SCALING")};
  return rows;
}

// One menu choice, on the records as they are after the wait ("EXCHANGE"
// swaps them).
void answer(const std::string& c, menu_turn& t, INPUT_OPTIONS_BLOCK& options, std::string& file_name,
            kit_context& context, TVO_RMAP_STATE& map, int32_t& status) {
  // Fetched for each choice, because "EXCHANGE" swaps the records and a reference kept from an
  // earlier turn could name the wrong one.
  RECORD_POINTERS& r = record_pointers();
  IMAGE_RECORD& data = *r.current_data;
  EXPERIMENT_RECORD& experiment = *r.current_experiment;
  // This test comes ahead of the shared rows, so that "MASK", "PRINT" and the others on the list
  // do not reach their action without data.
  if (command_listed(c, kReciprocalNeedData) && !data.defined) {
    GS_FWARNING(1, 1, {"DATA NEEDED, BUT NONE IS DEFINED"}, status);
    t.redraw_display = false;
  } else if (const kit_row* row = find_row(shared_rows(), c)) {
    run_kit_action(*row, context, t, status);
  } else if (c == "EXIT") {
    // The loop's turn_ends callback receives this flag and ends the menu.
    t.leave = true;
  } else if (c == "?") {
    GS_MESSAGE(18, 18, t.help, status);
  } else if (c == "HELP") {
    TVO_RECIPROCAL_WELCOME_TEXT(true, status);
  } else if (c == "INITIALISE MAP") {
    TVO_RMAP_INITIALISE(map, status);
  } else if (c == "INPUT") {
    input_image(options, file_name, data, experiment, status);
  } else if (c == "MAP IMAGE SERIES") {
    TVO_RMAP_MAPSERIES(map, options, data, experiment, *r.memory_data, *r.memory_experiment, status);
  } else if (c == "SAVE VOLUME") {
    TVO_RMAP_OUT_VOLUME(file_name, map.x, map.y, map.z, map.n1, map.n2, map.s, map.map.data(),
                        map.normalisation.data(), status);
  } else if (c == "TRANSFER SECTION") {
    TVO_RMAP_TRANSFER(map, data, status);
  } else if (c == "UB MATRIX") {
    // The volume is defined again whatever the matrix input gave.
    int32_t code = 0;
    // The escape is reset between the two calls, so that a cancelled matrix input does not keep
    // the orientation step from running.
    TVO_RMAP_INUBMATRIX(options, data, experiment, code, status);
    IO_RESET_ESCAPE(status);
    TVO_RMAP_ORIENTATION(map, experiment, status);
  }
}

// The question on leaving: true to release the arrays.
bool destroy_confirmed(int32_t& status) {
  bool destroy = false;
  GS_INPL(true, false, true, true, "DESTROY RECIPROCAL MAP ARRAYS", 1,
          {"\"YES\" to save memory, \"NO\" to preserve reciprocal map"}, 1, {"Enter \"YES\" or \"NO\""}, destroy,
          status);
  // A cancelled or failed question counts as "NO", so the map is kept.
  return status == STATUS_GOOD && destroy;
}

}  // namespace

void TVO_GUI_RECIPROCAL(INPUT_OPTIONS_BLOCK& options, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, kReciprocalPosition)) return;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    // The extents are tested, not whether data are defined: x below 1 gives 110001, y below 1
    // gives 110002.
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kReciprocalPosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kReciprocalPosition);
  }
  GS_BACKGROUND(status);
  GS_FWARNING(1, 1, {"This interface is under development, incomplete and likely to change"}, status);

  reciprocal_interface_state& state = reciprocal_interface();
  TVO_RMAP_STATE& map = state.map;
  // Arrays kept from an earlier visit skip the whole set-up, with their contents and geometry as
  // they were.
  if (!map.allocated) {
    if (!set_up_map(options, status)) {
      // A cancel inside the set-up leaves the interface quietly.
      IO_RESET_ESCAPE(status);
      return;
    }
    // A volume definition left with "CANCEL" keeps the earlier one.
    IO_RESET_ESCAPE(status);
    // With the escape already cleared, a status that is still bad is a real error.
    if (status != STATUS_GOOD) return;
  }
  std::string& print_type = state.print_type;
  // "UN-ZOOM" changes the region of a record without data too.
  kit_context context;
  // The context holds pointers to the print type and the file name, so a shared action can change
  // them for later turns too.
  context.print_type = &print_type;
  context.file_name = &file_name;
  context.zoom_without_data = true;
  std::vector<menu_row> rows;
  // Each row copies its own item but refers to the options, file name, context and map. This is
  // sound because the menu loop runs inside this function, while they all still exist.
  for (const std::string& item : kReciprocalItems)
    rows.push_back({item, help_line_of(kItemHelp, item),
                    command_listed(item, kReciprocalMenuOnly) ? menu_redraw::menu_only : menu_redraw::everything,
                    [item, &options, &file_name, &context, &map](menu_turn& t, int32_t& status) {
                      answer(item, t, options, file_name, context, map, status);
                    }});
  menu_loop loop;
  loop.rows = [&rows] { return rows; };
  loop.help = [] { return kItemHelp; };
  loop.draw_display = [&print_type](int32_t& status) {
    if (draw_data_or_welcome(*record_pointers().current_data, kReciprocalWelcome, status))
      set_print_type(print_type, "masked_image");
  };
  loop.menu_with_display = true;
  loop.draw_menu = draw_menu;
  loop.mode = GS_WAIT_OFF_BOXES;
  // A click redraws nothing unless TVO_CLICK asks for it. Without data it is ignored; with data
  // the Miller indices of the point are listed as well.
  loop.click = [](menu_turn& t, int32_t& status) {
    t.redraw_display = t.redraw_menu = false;
    RECORD_POINTERS& r = record_pointers();
    if (r.current_data->defined) {
      TVO_CLICK(*r.current_data, t.in.x, t.in.y, *r.current_experiment, t.redraw_display, t.redraw_menu, status);
      TVO_RMAP_CAL_COORDINATE(t.in.x, t.in.y, *r.current_experiment, status);
    }
  };
  // The reset has to come before the test: a cancel inside a command then returns to the menu,
  // while a real error ends the loop.
  loop.turn_ends = [](bool leave, int32_t& status) {
    IO_RESET_ESCAPE(status);
    return status != STATUS_GOOD || leave;
  };
  run_menu_loop(loop, status);
  // After an error the question is not asked and the arrays are kept.
  if (status != STATUS_GOOD) return;
  if (destroy_confirmed(status)) release_rmap_arrays(map);
  // A cancel at the closing question must not reach the caller as a bad status.
  IO_RESET_ESCAPE(status);
}
