// Every help text of every interface drawn in its message box in the
// graphics window, page after page: no line reaches past the text panel's
// right edge in the font that draws it, in a portrait and a landscape page.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "calibration/beam_centre/beam_centre_menu.h"
#include "calibration/cake/cake_menu.h"
#include "calibration/kr19/kr19_cake_menu.h"
#include "calibration/kr19/kr19_interface.h"
#include "calibration/interfaces/powder_help_text.h"
#include "calibration/interfaces/powder_interface.h"
#include "calibration/interfaces/pressure_interface.h"
#include "calibration/interfaces/saxs_help_text.h"
#include "calibration/interfaces/saxs_interface.h"
#include "calibration/calibrant/tilt_help_text.h"
#include "distortion/calibration_menu.h"
#include "fileio/commands/gui_input.h"
#include "fileio/commands/input_command.h"
#include "fileio/commands/output_command.h"
#include "fitting/kanu/kanu_interface.h"
#include "fitting/kanu/model_initialise.h"
#include "fitting/peaks/peak_display.h"
#include "fitting/twod/twod_interface.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/widgets/file_selection.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/gs_drawing_fixture.h"
#include "graphics/system/widgets/message_boxes.h"
#include "imageops/kit/help_texts.h"
#include "imageops/workbench/image_processing_interface.h"
#include "imageops/kit/maths_menu.h"
#include "imageops/kit/scaled_subtraction.h"
#include "macro/macros_menu.h"
#include "main/interface/calculator.h"
#include "main/interface/command_table.h"
#include "main/interface/texts.h"
#include "main/interface/top_menu.h"
#include "records/experiment_prompts.h"
#include "series/crystallography/xtal_interface.h"
#include "series/fileseries/file_series_interface.h"
#include "series/fileseries/roi_menu.h"
#include "series/rmap/reciprocal_help_text.h"

namespace talvo::test::help_texts_fit_test {
namespace {

// A help text as the program shows it: by the interface's own routine.
struct HelpShower {
  // Goes into the SCOPED_TRACE of the test, so that a failure tells which of the many texts was
  // being shown.
  const char* name;
  // Shows the text in its box and returns once the box is closed. The status goes in and comes
  // back by reference, so the caller sets it good before the call and checks it after.
  std::function<void(int32_t&)> show;
};

// Puts two kinds of text behind one signature: those with a routine of their own are called
// directly, and those that exist only as a list of lines are handed to GS_MESSAGE. A new help text
// is covered by the test only once it is added to one of the two tables.
std::vector<HelpShower> help_showers() {
  std::vector<HelpShower> out = {
      {"top menu HELP", [](int32_t& s) { TVO_HELP_GUI_TEXT(true, s); }},
      {"keyboard HELP", [](int32_t& s) { TVO_HELP_TEXT(true, s); }},
      {"changes", [](int32_t& s) { TVO_CHANGES_TEXT(true, s); }},
      {"name letters", [](int32_t& s) { TVO_NAME_LETTERS_TEXT(true, s); }},
      {"vectors", [](int32_t& s) { TVO_VECTORS_WELCOME_TEXT(true, s); }},
      {"crystallography", [](int32_t& s) { TVO_XTAL_WELCOME_TEXT(true, s); }},
      {"series region", [](int32_t& s) { TVO_ROI_WELCOME_TEXT(true, s); }},
      {"file series", [](int32_t& s) { TVO_FS_WELCOME_TEXT(true, s); }},
      {"reciprocal mapping", [](int32_t& s) { TVO_RECIPROCAL_WELCOME_TEXT(true, s); }},
      {"macros", [](int32_t& s) { TVO_MACROS_WELCOME_TEXT(true, s); }},
      {"display", [](int32_t& s) { TVO_DISPLAY_WELCOME_TEXT(true, s); }},
      {"colours", [](int32_t& s) { TVO_COLOURS_WELCOME_TEXT(true, s); }},
      {"1-D mask", [](int32_t& s) { TVO_1DMASK_WELCOME_TEXT(true, s); }},
      {"scaled subtraction", [](int32_t& s) { TVO_SCALEDSUB_WELCOME_TEXT(true, s); }},
      {"image processing", [](int32_t& s) { TVO_IP_WELCOME_TEXT(true, s); }},
      {"powder", [](int32_t& s) { TVO_PD_WELCOME_TEXT(true, s); }},
      {"cake", [](int32_t& s) { TVO_CAKE_WELCOME_TEXT(true, s); }},
      {"pressure calibration", [](int32_t& s) { TVO_PRESSURECAL_WELCOME_TEXT(true, s); }},
      {"SAXS", [](int32_t& s) { TVO_SAXS_WELCOME_TEXT(true, s); }},
      {"beam centre", [](int32_t& s) { TVO_BEAMCENTRE_WELCOME_TEXT(s); }},
      {"peak editing", [](int32_t& s) { TVO_EDITPEAKS_WELCOME_TEXT(true, s); }},
      {"2-D fitting", [](int32_t& s) { TVO_2DFIT_WELCOME_TEXT(true, s); }},
      {"KANU", [](int32_t& s) { TVO_KANU_WELCOME_TEXT(true, s); }},
      {"1-D model", [](int32_t& s) { TVO_1DMODEL_WELCOME_TEXT(true, s); }},
  };
  // The menus' "?" lists and the questions' help lines, in a message box.
  const std::vector<std::pair<const char*, std::vector<std::string>>> lists = {
      {"top menu ?", top_menu(true).help},
      {"inner top menu ?", top_menu(false).help},
      {"file series ?", file_series_help()},
      {"macros ?", macros_help_text()},
      {"maths ?", maths_menu_help()},
      {"image processing ?", image_processing_help()},
      {"cake ?", cake_menu_help()},
      {"KR19 ?", kr19_help()},
      {"SAXS ?", saxs_help(false)},
      {"SAXS ? with forget", saxs_help(true)},
      {"KR19 cake ?", kr19_cake_menu_help()},
      {"pressure ?", pressure_help()},
      {"tilt form", tilt_form_help()},
      {"powder ?", powder_help()},
      {"experiment form", experiment_form_help()},
      {"keyboard commands", command_help_lines()},
      {"calibration ?", calibration_help_lines()},
      {"file input", gui_input_help_text()},
      {"input", input_help_text()},
      {"output", output_help_text()},
      {"file selection", gs_file_selection_help_text()},
      {"forms", gs_form_help_text()},
      {"calculator", calculator_help_lines()},
  };
  for (const auto& [name, lines] : lists) {
    // The lambda holds its own copy of the lines, because the table they come from is local and is
    // gone when the function returns. The name needs no copy of its text: it points to a string
    // literal.
    out.push_back({name, [lines = lines](int32_t& s) { GS_MESSAGE(lines, s); }});
  }
  return out;
}

// Finds where a message box puts its parts by drawing a sample one, so that the test can click the
// buttons and measure the texts without any fixed coordinates.
class HelpTextsFit : public GsDrawingTest {
 protected:
  // Opens the window on a portrait or landscape page and finds the text
  // panel, the O.K. button and the scroll bar's page-down button of a
  // message box over the whole page.
  void open_page(bool landscape) {
    // The orientation comes from the program arguments, so the old window is closed and the
    // arguments are replaced before the next one opens.
    GS_CLOSE_GRAPHICS(status);
    set_program_arguments(landscape ? std::vector<std::string>{"talvo", "-land"}
                                    : std::vector<std::string>{"talvo"});
    GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
    ASSERT_EQ(status, STATUS_GOOD);
    float x = 0.0f;
    float y = 0.0f;
    PG_INQ_MAXPC(GS_WINDOW_WORKSTATION, x, y, status);
    // Two hundred lines make the sample long, so that it has pages to turn and a scroll bar whose
    // buttons can be found.
    const std::vector<std::string> many(200, "line");
    GS_REGION save{};
    int32_t page = 0;
    GS_DRAW_MESSAGE(200, 200, many, 1, GS_REGION{0.0f, 0.0f, x, y}, panel, ok_box, save, page, status);
    ASSERT_EQ(status, STATUS_GOOD);
    // Read only after the sample is drawn, since the drawing is what lays out the scroll bar.
    page_down = gs_store().scroll_bar.buttons[1];
  }
  // The limits of the check: texts have to lie between its x_min and x_max.
  GS_REGION panel{};
  GS_REGION ok_box{};
  GS_REGION page_down{};
};

TEST_F(HelpTextsFit, EveryLineInsideThePanel) {
  // A font whose characters are four fifths of the height wide: wider than
  // a count of characters allows for.
  fake_x11().text_width_per_height = 0.8f;
  // More pages than any help text has: paging on past the end stays there.
  constexpr int kPages = 40;
  for (bool landscape : {false, true}) {
    // Done once for each orientation: the panel and button places found here serve for all the
    // texts that follow.
    open_page(landscape);
    for (const HelpShower& help : help_showers()) {
      SCOPED_TRACE(std::string(help.name) + (landscape ? " landscape" : " portrait"));
      // Drops what the sample box or the text before has drawn, so that only this text is
      // measured.
      fake_x11().primitives.clear();
      fake_x11().events.clear();
      // The clicks are queued before the text is shown, because the call does not come back until
      // the box has been closed.
      for (int i = 0; i < kPages; ++i) {
        fake_x11().events.push_back(
            press_at(0.5f * (page_down.x_min + page_down.x_max), 0.5f * (page_down.y_min + page_down.y_max)));
      }
      // The O.K. click comes last, behind all the page turns; ahead of them it would close the box
      // with pages still unseen.
      fake_x11().events.push_back(press_at(0.5f * (ok_box.x_min + ok_box.x_max), 0.5f * (ok_box.y_min + ok_box.y_max)));
      status = STATUS_GOOD;
      help.show(status);
      ASSERT_EQ(status, STATUS_GOOD);
      // Clicks left in the queue mean that some pages may never have been drawn, and the
      // measurements below would then prove nothing about them.
      EXPECT_TRUE(fake_x11().events.empty()) << "the box closed before its O.K.";
      // The line that reaches furthest right, and the left-most start.
      int drawn = 0;
      // Both start on the wrong side, so that the first text measured replaces them: one from 0.1
      // with a width of 0.6 gives left 0.1 and right 0.7.
      float left = 1.0f;
      float right = 0.0f;
      std::string widest;
      for (const FakePrimitive& t : primitives_of("TEXT")) {
        if (t.text == "0.K." || t.text == "SAVE") continue;
        // Empty lines and lines of spaces show nothing, so their width does not matter.
        if (t.text.find_first_not_of(' ') == std::string::npos) continue;
        ++drawn;
        left = std::min(left, t.page_x[0]);
        // Compares the end of the line, not its length: a text from 0.3 with a width of 0.5 ends
        // at 0.8 and beats a longer one from 0.1 with a width of 0.6, which ends at 0.7. The
        // winner is kept for the failure message.
        if (t.page_x[0] + drawn_width(t) > right) {
          right = t.page_x[0] + drawn_width(t);
          widest = t.text;
        }
      }
      // Needed because the starting values of left and right would pass both checks below if
      // nothing had been drawn.
      EXPECT_GT(drawn, 0);
      // The small margin allows for rounding in float sums, so a text that starts or ends exactly
      // on the edge still passes.
      EXPECT_GE(left, panel.x_min - 1e-6f);
      EXPECT_LE(right, panel.x_max + 1e-6f) << "\"" << widest << "\"";
    }
  }
}

}  // namespace
}  // namespace talvo::test::help_texts_fit_test
