#include "main/interface/top_menu.h"

#include <algorithm>
#include <array>

#include "calibration/kr19/kr19_interface.h"
#include "calibration/interfaces/powder_interface.h"
#include "calibration/interfaces/pressure_interface.h"
#include "calibration/interfaces/saxs_interface.h"
#include "dialogue/messages.h"
#include "dialogue/status.h"
#include "dialogue/stdin_reader.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/value_questions.h"
#include "fitting/kanu/kanu_interface.h"
#include "fitting/twod/twod_interface.h"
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

constexpr std::string_view kPosition = "Subroutine TVO_GUI V0.48";

// The weak-peak scaling of images, chosen for the on-line crystallography
// interface when it is the first interface of the run.
constexpr int32_t kWeakPeakScaling = 4;

struct menu_choice {
  std::string_view text;
  std::string_view help;
};

const std::array<menu_choice, 17> kChoices = {{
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

const std::vector<std::string> kWelcome = {" ", "WELCOME TO TALVO GUI", " ",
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

int32_t count(const std::vector<std::string>& lines) { return static_cast<int32_t>(lines.size()); }

// A region of the page between two heights, whichever is the higher.
GS_REGION band(const GS_REGION& across, float y1, float y2) {
  return {across.x_min, std::min(y1, y2), across.x_max, std::max(y1, y2)};
}

struct page_regions {
  GS_REGION gui{};
  GS_REGION message{};
};

void draw_menu(const page_regions& page, const std::vector<std::string>& choices, int32_t& status) {
  const float middle = (page.message.y_min + page.message.y_max) / 2.0f;
  GS_PROMPT(false, 20, count(kWelcome), kWelcome, band(page.message, middle, page.message.y_max), status);
  GS_SET_MENULAYOUT(1, 1, 20, 30, status);
  GS_MENU(1, 1, {"TALVO: SCIENTIFIC INTERFACES"}, count(choices), count(choices), choices,
          band(page.message, page.message.y_min, middle), status);
  GS_UPDATE(status);
}

// The question after a bad status: true on YES. It has a status of its own;
// a question that cannot be answered counts as NO.
bool reset_confirmed() {
  int32_t question_status = STATUS_GOOD;
  bool reset = true;
  GS_INPL(false, false, false, true, "Bad \"status\": RESET \"status\" ?", 1,
          {"YES: to reset \"status\" value, other exit program"}, 1, {"Enter YES or NO"}, reset, question_status);
  return question_status == STATUS_GOOD && reset;
}

}  // namespace

namespace talvo {

top_menu_items top_menu(bool top_level) {
  top_menu_items menu;
  for (const menu_choice& c : kChoices) {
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
  if (status_bad_on_entry(status, kPosition)) return;
  // Each call keeps its own menu, so that a menu entered from a nested
  // keyboard interface leaves the caller's exit choice as it was.
  const top_menu_items menu = top_menu(top_level);
  const int32_t num_choices = count(menu.choices);
  bool& first_interface = interface_state().first_interface;
  bool redraw = true;
  bool continue_flag = true;

  while (continue_flag) {
    page_regions page;
    const bool window = PG_INQ_OPEN(status);
    if (window) {
      GS_REGION& g = page.gui;
      GS_REGION& m = page.message;
      GS_INQ_GUIREGION(g.x_min, g.y_min, g.x_max, g.y_max, status);
      GS_INQ_MESSAGE(m.x_min, m.y_min, m.x_max, m.y_max, status);
      if (redraw) draw_menu(page, menu.choices, status);
    }

    int32_t input_type = GS_TYPE_NOTHING;
    std::string command = "null";
    float x = 0.0f;
    float y = 0.0f;
    GS_INP_MENUCHOICE(num_choices, num_choices, menu.choices, GS_WAIT_OFF_BOXES, input_type, command, x, y,
                      status);
    const std::string chosen(trim_blanks(command));
    redraw = true;

    if (status != STATUS_GOOD) {
      // Nothing was chosen.
    } else if (input_type == GS_TYPE_REDRAW) {
      // The window was resized or exposed.
    } else if (input_type != GS_TYPE_CHOICE || chosen == "null" || chosen.empty()) {
      redraw = false;
    } else if (chosen == "EXIT TALVO" || chosen == "EXIT MENU") {
      if (!top_level) {
        if (window) {
          GS_PROMPT(false, count(kControlReturned), count(kControlReturned), kControlReturned, page.message,
                    status);
          GS_UPDATE(status);
        }
        continue_flag = false;
      } else if (exit_confirmed(status)) {
        continue_flag = false;
      }
    } else if (chosen == "?") {
      GS_MESSAGE(num_choices, num_choices, menu.help, status);
    } else if (chosen == "HELP") {
      TVO_HELP_GUI_TEXT(true, status);
    } else if (chosen == "KEYBOARD INTERFACE") {
      if (window) {
        const GS_REGION above = band(page.message, page.gui.y_max, page.message.y_max);
        GS_PROMPT(false, 15, count(kKeyboardNote), kKeyboardNote, above, status);
        GS_FPROMPT(1, 1, {"CONTROL TRANSFERRED TO TERMINAL WINDOW"}, status);
        GS_UPDATE(status);
      }
      TVO_KEYBOARD(version, true, graphics_on, shared_memory, memory_id, current_file_name, log_open,
                   input_options, results, status);
      first_interface = false;
    } else if (chosen == "SET-UP") {
      RECORD_POINTERS& records = record_pointers();
      TVO_GUI_SETUP(current_file_name, *records.current_data, *records.current_experiment, input_options, status);
      first_interface = false;
    } else if (chosen == "TEST") {
      RECORD_POINTERS& records = record_pointers();
      TVO_GUI_TEST(current_file_name, *records.current_data, *records.current_experiment, status);
      first_interface = false;
    } else if (chosen == "IMAGE PROCESSING (GENERAL)") {
      TVO_GUI_IP(input_options, current_file_name, status);
      first_interface = false;
    } else if (chosen == "POWDER DIFFRACTION (2-D)") {
      TVO_GUI_PD(input_options, current_file_name, status);
      first_interface = false;
    } else if (chosen == "PRESSURE CALIBRATION") {
      TVO_GUI_PRESSURECAL(input_options, current_file_name, status);
    } else if (chosen == "SAXS / GISAXS") {
      TVO_GUI_SAXS(input_options, current_file_name, status);
      first_interface = false;
    } else if (chosen == "KR19 LVP DATA REDUCTION") {
      TVO_GUI_KR19LVP(input_options, current_file_name, status);
      first_interface = false;
    } else if (chosen == "2-D FITTING") {
      TVO_GUI_2DFIT(input_options, current_file_name, status);
      first_interface = false;
    } else if (chosen == "KANU (MULTIPLE 1-D FITTING)") {
      const auto view_vectors = [&](int32_t& s) {
        RECORD_POINTERS& records = record_pointers();
        TVO_GUI_VECTORS(input_options, *records.current_experiment, results, *records.current_data, s);
      };
      TVO_GUI_KANU(input_options, current_file_name, results, view_vectors, status);
      first_interface = false;
    } else if (chosen == "FILE SERIES") {
      fileseries_state().results_menu = TVO_GUI_VECTORS;
      TVO_GUI_FS(input_options, current_file_name, results, status);
      first_interface = false;
    } else if (chosen == "MACROS / LOG FILE") {
      TVO_GUI_MACROS(status);
    } else if (chosen == "ON-LINE CRYSTALLOGRAPHY") {
      if (first_interface) {
        int32_t mode = 0;
        float minimum = 0.0f;
        float maximum = 0.0f;
        GS_INQ_IMAGESCALE(mode, minimum, maximum, status);
        GS_SET_IMAGESCALE(kWeakPeakScaling, minimum, maximum, status);
        first_interface = false;
      }
      TVO_GUI_XTALLOGRAPHY(input_options, current_file_name, status);
    } else if (chosen == "SINGLE CRYSTAL") {
      TVO_GUI_EXTREME_XTAL(input_options, current_file_name, status);
      first_interface = false;
    } else if (chosen == "RECIPROCAL SPACE MAPPING") {
      reciprocal_interface().input_experiment = TVO_INPUT_EXPERIMENT;
      TVO_GUI_RECIPROCAL(input_options, current_file_name, status);
      first_interface = false;
    }

    // An escape ends the interface it came from and nothing more; at the end
    // of the input, which cannot be answered any more, it is taken as a
    // confirmed exit so that the run shuts down in full.
    if (status == STATUS_USER_ESCAPE || (status == STATUS_NO_RESPONSE && stdin_at_end())) {
      const bool input_ended = stdin_at_end();
      IO_STATUS_RESET(status);
      if (input_ended) continue_flag = false;
    }
    IO_STATUS_REPORT(status);
    if (status != STATUS_GOOD) {
      if (reset_confirmed()) {
        IO_STATUS_RESET(status);
      } else {
        continue_flag = false;
      }
    }
  }
}
