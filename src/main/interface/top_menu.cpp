/*
 * Runs the top graphical menu, from which the scientific interfaces are started. TVO_GUI joins the
 * choice texts to a table of actions by their wording, adds an exit action that depends on the
 * level, and gives rows and callbacks to run_menu_loop. After a turn, the turn_ends callback
 * clears escapes, reports errors and decides whether the menu goes on. The first_interface flag is
 * shared state outside the call, so nested menus see the same value. The callbacks refer to locals
 * of TVO_GUI and are meant for use within that call only.
 */
#include "main/interface/top_menu.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>

#include "calibration/kr19/kr19_interface.h"
#include "calibration/interfaces/powder_interface.h"
#include "calibration/interfaces/pressure_interface.h"
#include "calibration/interfaces/saxs_interface.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menu_loop.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/value_questions.h"
#include "fitting/kanu/kanu_interface.h"
#include "fitting/twod/twod_interface.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/workbench/image_processing_interface.h"
#include "macro/macros_menu.h"
#include "records/main_state.h"
#include "main/interface/interface_state.h"
#include "main/interface/exit_request.h"
#include "main/interface/experiment_input.h"
#include "main/interface/keyboard.h"
#include "main/interface/results_vectors_menu.h"
#include "main/interface/setup_interface.h"
#include "main/interface/test_interface.h"
#include "main/interface/texts.h"
#include "series/crystallography/xtal_interface.h"
#include "series/fileseries/file_series_interface.h"
#include "series/fileseries/fileseries_state.h"
#include "series/rmap/reciprocal_interface.h"

using namespace talvo;

namespace {

constexpr std::string_view kTopMenuPosition = "Subroutine TVO_GUI V0.48";

// The weak-peak scaling of images, chosen for the on-line crystallography
// interface when it is the first interface of the run.
constexpr int32_t kWeakPeakScaling = 4;

// The text is both what the menu shows and the key under which TVO_GUI finds the action.
struct top_menu_choice {
  std::string_view text;
  std::string_view help;
};

// Each text must match a key of the action table in TVO_GUI letter for letter, or its row is left
// without an action. A new entry also needs a larger array size. The exit choice is not listed,
// since its wording depends on the level.
const std::array<top_menu_choice, 17> kChoices = {{
    {"?", "?: This help text, describing the menu choices"},
    {"HELP", "HELP: Help text on this graphical menu"},
    {"2-D FITTING", "2-D FITTING: Versatile fitting of 2-D functions to data"},
    {"FILE SERIES", "FILE SERIES: Operations on a whole series of files"},
    {"KR19 LVP DATA REDUCTION", "KR19 LVP DATA REDUCTION: Large volume press powder diffraction"},
    {"IMAGE PROCESSING (GENERAL)", "IMAGE PROCESSING (GENERAL): Image I/O, display and manipulation"},
    {"KEYBOARD INTERFACE", "KEYBOARD INTERFACE: Classic TALVO command line interface"},
    {"MACROS / LOG FILE", "MACROS / LOG FILE: Create and run macros, and create log files"},
    {"KANU (MULTIPLE 1-D FITTING)", "KANU (MULTIPLE 1-D FITTING): The functionality of KANU program"},
    {"ON-LINE CRYSTALLOGRAPHY", "ON-LINE CRYSTALLOGRAPHY: Live input, display, and statistics"},
    {"POWDER DIFFRACTION (2-D)", "POWDER DIFFRACTION (2-D): Tilt determination and integration"},
    {"PRESSURE CALIBRATION", "PRESSURE CALIBRATION: Compare spectra to predicted peaked positions"},
    {"RECIPROCAL SPACE MAPPING", "RECIPROCAL SPACE MAPPING: Transform series of diff. images"},
    {"SAXS / GISAXS", "SAXS / GISAXS: Small Angle X-ray Scattering / Grazing Incidence"},
    {"SET-UP", "SET-UP: Control of general TALVO set-up options"},
    {"SINGLE CRYSTAL", "SINGLE CRYSTAL: Indexing of single/multiple xtals and more ..."},
    {"TEST", "TEST: Testing and simulation interface"},
}};

const std::vector<std::string> kTopMenuWelcome = {" ", "WELCOME TO TALVO GUI", " ",
                                           "SELECT SCIENTIFIC INTERFACE", " ", "FROM GIVEN CHOICES", " ",
                                           "(OR CLICK ON \"HELP\" FOR INFORMATION)", " "};

const std::vector<std::string> kKeyboardNote = {" ",
                                                "NOTE: WITHIN THE KEYBOARD MENU MANY",
                                                "OPERATIONS PRODUCE OUTPUT IN THE MEMORY",
                                                "AND \"EXCHANGE\" MUST BE USED TO RECOVER",
                                                "THE RESULT. (THIS IS DONE AUTOMATICALLY",
                                                "WITHIN THE \"GRAPHICAL USER INTERFACE\").",
                                                "\"EXCHANGE\" IS USUALLY THE DEFAULT",
                                                "COMMAND AFTER SUCH OPERATIONS. HOWEVER",
                                                "\"SIMPLE\" COMMANDS PRODUCE OUTPUT IN THE",
                                                "CURRENT DATA ARRAY. \"PLOT\" OR \"IMAGE\"",
                                                "IS OFTEN THE DEFAULT COMMAND.  THE",
                                                "TABLES AT THE END OF THE REFERENCE MANUAL",
                                                "DESCRIBE THE OUTPUT OF ALL COMMANDS AND",
                                                "SHOULD BE USED WHEN THIS NOT CLEAR.",
                                                " "};

const std::vector<std::string> kControlReturned = {" ", " ", "CONTROL RETURNED TO", " ", "KEYBOARD MENU", " ", " "};

// The graphics calls take their line counts as 32-bit integers, not as the size type of the
// vector.
int32_t count(const std::vector<std::string>& lines) { return static_cast<int32_t>(lines.size()); }

// A region of the page between two heights, whichever is the higher.
GS_REGION band(const GS_REGION& across, float y1, float y2) {
  // Heights 0.8 and 0.3 give a band from 0.3 to 0.8, so callers need not know which of their two
  // limits is the upper one.
  return {across.x_min, std::min(y1, y2), across.x_max, std::max(y1, y2)};
}

// The two areas that the window layout provides, held together so that one inquiry serves a whole
// drawing step.
struct page_regions {
  GS_REGION gui{};
  GS_REGION message{};
};

// The regions of the page in the window.
page_regions current_page(int32_t& status) {
  // The regions are asked for at each use and not kept, so a page layout changed by an interface
  // is followed at the next drawing.
  page_regions page;
  GS_REGION& g = page.gui;
  GS_REGION& m = page.message;
  GS_INQ_GUIREGION(g.x_min, g.y_min, g.x_max, g.y_max, status);
  GS_INQ_MESSAGE(m.x_min, m.y_min, m.x_max, m.y_max, status);
  return page;
}

void draw_menu(const page_regions& page, const std::vector<std::string>& choices, int32_t& status) {
  // The message region is split at half height, with the welcome text above and the menu below: a
  // region from 0.2 to 0.8 is divided at 0.5.
  const float middle = (page.message.y_min + page.message.y_max) / 2.0f;
  GS_PROMPT(false, 20, count(kTopMenuWelcome), kTopMenuWelcome, band(page.message, middle, page.message.y_max), status);
  GS_SET_MENULAYOUT(1, 1, 20, 30, status);
  GS_MENU(1, 1, {"TALVO: SCIENTIFIC INTERFACES"}, count(choices), count(choices), choices,
          band(page.message, page.message.y_min, middle), status);
  GS_UPDATE(status);
}

// The question after a bad status: true on YES. It has a status of its own;
// a question that cannot be answered counts as NO. A macro assignment read
// as the answer answers nothing: the question keeps its default, YES.
bool gui_reset_confirmed() {
  // The caller's status is bad at this point, so the question needs a good one of its own to be
  // asked at all.
  int32_t question_status = STATUS_GOOD;
  bool reset = true;
  GS_INPL(false, false, false, true, "Bad \"status\": RESET \"status\" ?", 1,
          {"YES: to reset \"status\" value, other exit program"}, 1, {"Enter YES or NO"}, reset, question_status);
  return (question_status == STATUS_GOOD || question_status == STATUS_NO_RESPONSE) && reset;
}

}  // namespace

namespace talvo {

// Builds two lists in step, where the help line at an index belongs to the choice at the same
// index. The exit entry has to stay last, because TVO_GUI attaches the exit action to the last
// row.
top_menu_items top_menu(bool top_level) {
  top_menu_items menu;
  for (const top_menu_choice& c : kChoices) {
    menu.choices.emplace_back(c.text);
    menu.help.emplace_back(c.help);
  }
  menu.choices.emplace_back(top_level ? "EXIT TALVO" : "EXIT MENU");
  menu.help.emplace_back(top_level ? "EXIT TALVO: Finish TALVO session (au revoir)"
                                   : "EXIT MENU: Return to keyboard menu");
  return menu;
}

}  // namespace talvo

void TVO_GUI(std::string_view version, bool top_level, bool graphics_on, bool shared_memory, int32_t memory_id,
             std::string& current_file_name, bool& log_open, INPUT_OPTIONS_BLOCK& input_options,
             RESULTS_VECTORS_RECORD& results, int32_t& status) {
  if (status_bad_on_entry(status, kTopMenuPosition)) return;
  // Each call keeps its own menu, so that a menu entered from a nested
  // keyboard interface leaves the caller's exit choice as it was.
  const top_menu_items menu = top_menu(top_level);
  // Counts the exit choice too: 17 fixed choices and the exit make 18, the number of help lines
  // that "?" shows.
  const int32_t num_choices = count(menu.choices);
  // A reference, not a copy, so that a change made here lasts beyond this call and reaches nested
  // menus.
  bool& first_interface = interface_state().first_interface;

  // The interfaces behind the choices; after most of them the on-line
  // crystallography interface is no longer the first of the run.
  const auto interface = [&first_interface](std::function<void(int32_t&)> run, bool ends_first = true) {
    return [&first_interface, run = std::move(run), ends_first](int32_t& s) {
      run(s);
      if (ends_first) first_interface = false;
    };
  };
  // Actions are found by choice text. Choices entered without the wrapper, such as "?", "HELP" and
  // the macros menu, leave first_interface as it is, so looking at the help does not use up the
  // first-interface scaling.
  const std::map<std::string, std::function<void(int32_t&)>, std::less<>> actions = {
      {"?", [&](int32_t& s) { GS_MESSAGE(num_choices, num_choices, menu.help, s); }},
      {"HELP", [](int32_t& s) { TVO_HELP_GUI_TEXT(true, s); }},
      {"KEYBOARD INTERFACE", interface([&](int32_t& s) {
         if (PG_INQ_OPEN(s)) {
           // The note goes into the part of the message region above the menu area, and the
           // display is updated before TVO_KEYBOARD takes control, so the text stands in the
           // window while the user works in the terminal. Without a window the keyboard starts
           // directly.
           const page_regions page = current_page(s);
           const GS_REGION above = band(page.message, page.gui.y_max, page.message.y_max);
           GS_PROMPT(false, 15, count(kKeyboardNote), kKeyboardNote, above, s);
           GS_FPROMPT(1, 1, {"CONTROL TRANSFERRED TO TERMINAL WINDOW"}, s);
           GS_UPDATE(s);
         }
         TVO_KEYBOARD(version, true, graphics_on, shared_memory, memory_id, current_file_name, log_open,
                      input_options, results, s);
       })},
      {"SET-UP", interface([&](int32_t& s) {
         // The record pointers are followed when the choice is made and not when the table is
         // built, so the interface gets the records that are current at that moment.
         RECORD_POINTERS& records = record_pointers();
         TVO_GUI_SETUP(current_file_name, *records.current_data, *records.current_experiment, input_options, s);
       })},
      {"TEST", interface([&](int32_t& s) {
         RECORD_POINTERS& records = record_pointers();
         TVO_GUI_TEST(current_file_name, *records.current_data, *records.current_experiment, s);
       })},
      {"IMAGE PROCESSING (GENERAL)", interface([&](int32_t& s) { TVO_GUI_IP(input_options, current_file_name, s); })},
      {"POWDER DIFFRACTION (2-D)", interface([&](int32_t& s) { TVO_GUI_PD(input_options, current_file_name, s); })},
      {"PRESSURE CALIBRATION", [&](int32_t& s) { TVO_GUI_PRESSURECAL(input_options, current_file_name, s); }},
      {"SAXS / GISAXS", interface([&](int32_t& s) { TVO_GUI_SAXS(input_options, current_file_name, s); })},
      {"KR19 LVP DATA REDUCTION",
       interface([&](int32_t& s) { TVO_GUI_KR19LVP(input_options, current_file_name, s); })},
      {"2-D FITTING", interface([&](int32_t& s) { TVO_GUI_2DFIT(input_options, current_file_name, s); })},
      {"KANU (MULTIPLE 1-D FITTING)", interface([&](int32_t& s) {
         // Handed to the KANU interface as a callback, so that it can open the results vectors
         // menu. The record pointers are looked up inside it, at each opening, because the current
         // records may have changed since the interface started.
         const auto view_vectors = [&](int32_t& vs) {
           RECORD_POINTERS& records = record_pointers();
           TVO_GUI_VECTORS(input_options, *records.current_experiment, results, *records.current_data, vs);
         };
         TVO_GUI_KANU(input_options, current_file_name, results, view_vectors, s);
       })},
      {"FILE SERIES", interface([&](int32_t& s) {
         // The file series interface reaches the results menu through this hook, so it is set
         // before the interface starts.
         fileseries_state().results_menu = TVO_GUI_VECTORS;
         TVO_GUI_FS(input_options, current_file_name, results, s);
       })},
      {"MACROS / LOG FILE", [](int32_t& s) { TVO_GUI_MACROS(s); }},
      {"ON-LINE CRYSTALLOGRAPHY",
       [&](int32_t& s) {
         // Only the scaling mode is replaced; the limits are read and handed back unchanged. The
         // flag is cleared before the interface runs, so a second visit keeps whatever scaling the
         // user has chosen since. If image processing was used first, the flag is already false
         // and the scaling is not touched.
         if (first_interface) {
           int32_t mode = 0;
           float minimum = 0.0f;
           float maximum = 0.0f;
           GS_INQ_IMAGESCALE(mode, minimum, maximum, s);
           GS_SET_IMAGESCALE(kWeakPeakScaling, minimum, maximum, s);
           first_interface = false;
         }
         TVO_GUI_XTALLOGRAPHY(input_options, current_file_name, s);
       }},
      {"SINGLE CRYSTAL", interface([&](int32_t& s) { TVO_GUI_EXTREME_XTAL(input_options, current_file_name, s); })},
      {"RECIPROCAL SPACE MAPPING", interface([&](int32_t& s) {
         // Gives the reciprocal space interface its routine for the experiment input before it is
         // started.
         reciprocal_interface().input_experiment = TVO_INPUT_EXPERIMENT;
         TVO_GUI_RECIPROCAL(input_options, current_file_name, s);
       })},
  };

  std::vector<menu_row> rows;
  for (std::size_t i = 0; i < menu.choices.size(); ++i) {
    // Rows keep the order of the choices, not the sorted order of the map. The exit text has no
    // entry in the map, so its row starts with an empty action that is filled in below.
    const auto found = actions.find(menu.choices[i]);
    rows.push_back({menu.choices[i], menu.help[i], menu_redraw::everything,
                    found == actions.end() ? std::function<void(menu_turn&, int32_t&)>{}
                                           : [act = found->second](menu_turn&, int32_t& s) { act(s); }});
  }
  // The exit row: below the top level control goes back to the keyboard
  // menu at once, at the top level once the exit is confirmed.
  rows.back().action = [top_level](menu_turn& t, int32_t& s) {
    if (!top_level) {
      if (PG_INQ_OPEN(s)) {
        // The notice is drawn and updated before the menu is left, and only in an open window;
        // leaving does not depend on it.
        GS_PROMPT(false, count(kControlReturned), count(kControlReturned), kControlReturned, current_page(s).message,
                  s);
        GS_UPDATE(s);
      }
      t.leave = true;
    } else if (exit_confirmed(s)) {
      // When the exit is declined t.leave is not set here, so the menu carries on.
      t.leave = true;
    }
  };

  menu_loop loop;
  loop.rows = [&rows] { return rows; };
  // No display under the menu, which is drawn in the page regions only in a
  // window.
  loop.draw_menu = [](const std::vector<std::string>& items, int32_t& s) {
    // Without a window nothing is drawn, but the loop still asks for a choice through its wait
    // callback.
    if (PG_INQ_OPEN(s)) draw_menu(current_page(s), items, s);
  };
  loop.wait = [](const std::vector<std::string>& items, int32_t& s) {
    return wait_for_choice(items, GS_WAIT_OFF_BOXES, s);
  };
  // A click that picks no choice does nothing in this menu, so the menu need not be drawn again.
  loop.click = [](menu_turn& t, int32_t&) { t.redraw_menu = false; };
  // The order of the steps matters. Escapes and the end of input are cleared first so that they
  // are not reported as errors, the report comes next, then a missing response is cleared, and
  // only a status that is still bad leads to the reset question.
  loop.turn_ends = [](bool leave, int32_t& s) {
    // An escape ends the interface it came from and nothing more; at the
    // end of the input, which cannot be answered any more, it is taken as a
    // confirmed exit so that the run shuts down in full.
    bool ends = leave;
    if (s == STATUS_USER_ESCAPE || (s == STATUS_NO_RESPONSE && stdin_at_end())) {
      // Noted before the reset and used after it. An escape with input still to come clears the
      // status and returns to the menu, while the same escape at the end of the input ends the
      // menu.
      const bool input_ended = stdin_at_end();
      IO_STATUS_RESET(s);
      if (input_ended) ends = true;
    }
    IO_STATUS_REPORT(s);
    // An interface ended by a question whose input was used up without a
    // response (an assignment read as its answer) left no error to reset.
    if (s == STATUS_NO_RESPONSE) IO_STATUS_RESET(s);
    if (s != STATUS_GOOD) {
      // On YES the status is cleared and the menu goes on, unless the turn was already leaving. On
      // NO the menu ends with the status still bad, so the error is not lost.
      if (gui_reset_confirmed()) {
        IO_STATUS_RESET(s);
      } else {
        ends = true;
      }
    }
    return ends;
  };
  // Entered last, once each callback is in place; the rows, actions and menu lists they refer to
  // live until this call returns.
  run_menu_loop(loop, status);
}
