#include "main/interface/test_interface.h"

#include <algorithm>
#include <span>
#include <vector>

#include "dialogue/messages.h"
#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"
#include "imageops/simulated_data.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/display_menu.h"
#include "main/interface/program_arrays.h"
#include "main/interface/side_menu.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/copy_move.h"
#include "maths/fitting/profiles_2d.h"
#include "maths/fitting/random_numbers.h"

using namespace talvo;

namespace {

const std::vector<std::string> kItems = {"EXIT", "?", "GAUSSIAN", "DISPLAY", "POISSON", "TRIANGLE"};

const std::vector<std::string> kHelp = {
    "EXIT: Exit menu",
    "?: This help on the menu choices",
    "GAUSSIAN: Create 2-D Gaussian function data",
    "DISPLAY: Further graphical display possibilities",
    "POISSON: Add Poisson noise to the data",
    "TRIANGLE: Define triangle region in image",
};

const std::vector<std::string> kWelcome = {" ", "WELCOME TO THE TEST", " ", "AND SIMULATION GUI", " ", " "};

// The simulated peak: height, widths, rotation, extent in widths and the
// evaluation mode.
constexpr float kIntensity = 1000.0f;
constexpr float kWidthX = 75.0f;
constexpr float kWidthY = 50.0f;
constexpr float kAngle = 0.0f;
constexpr float kExtent = 5.0f;
constexpr int32_t kMode = 1;

// An empty image over the whole array, with pixel-centre axes.
void make_empty_image(IMAGE_RECORD& data, int32_t& status) {
  data.defined = true;
  data.size = data.dim;
  IO_IMAGE_ROIFULL(data, status);
  MA_RVALUE(data.dim, data.roi, 0.0f, data.data.data(), status);
  TVO_AXES(data.dim.x, data.size.x, 0.5f, 1.0f, std::span<float>(data.XAXIS), status);
  TVO_AXES(data.dim.y, data.size.y, 0.5f, 1.0f, std::span<float>(data.YAXIS), status);
  data.title = "Simulated Data";
  data.x_axis_label = "Columns";
  data.y_axis_label = "Rows";
  data.z_axis_label = "Intensity";
}

void add_gaussian(IMAGE_RECORD& data, int32_t& status) {
  if (!data.defined) make_empty_image(data, status);
  MA_2DGAUSSIAN(data.dim, data.roi, data.XAXIS.data(), data.YAXIS.data(), kIntensity,
                static_cast<float>(data.size.x) / 2.0f, static_cast<float>(data.size.y) / 2.0f, kWidthX, kWidthY,
                kAngle, kExtent, kMode, data.data.data(), status);
}

void poisson_counts(IMAGE_RECORD& data, int32_t& status) {
  if (!data.defined) {
    macro_graphics().GS_FWARNING({"DATA NEEDED, BUT NONE IS DEFINED"}, status);
    return;
  }
  MA_2DPOISSON(data.dim, data.roi, -1.0f, data.data.data(), status);
  if (data.variances_exist) {
    REGION_RECORD region = data.roi;
    MA_RCOPY(data.dim, data.roi, data.data.data(), data.dim, region, data.variances.data(), status);
  }
}

}  // namespace

void TVO_GUI_TEST(const std::string& /*file_name*/, IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment,
                  int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_GUI_TEST V0.8 ";
  if (status_bad_on_entry(status, position)) return;
  if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, position);
  if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, position);

  bool redraw_image = true;
  bool redraw_menu = true;
  // What PRINT in the display menus prints.
  std::string print_type = "masked_image";
  bool continue_flag = true;
  while (continue_flag) {
    if (redraw_image) show_data_or_welcome(data, kWelcome, status);
    if (redraw_menu) draw_side_menu({}, kItems, 12, 10, status);
    redraw_image = true;
    redraw_menu = true;
    int input_type = GS_INPUT_NOTHING;
    std::string command = "null";
    float x = 0.0f;
    float y = 0.0f;
    macro_graphics().GS_INP_MENUCHOICE(kItems, GS_WAIT_OFF_BOXES, input_type, command, x, y, status);
    if (status == STATUS_GOOD) {
      const std::string chosen(trim_blanks(command));
      if (input_type == GS_INPUT_OFF_BOXES) {
        if (data.defined) TVO_CLICK(data, x, y, experiment, redraw_image, redraw_menu, status);
      } else if (input_type == GS_INPUT_REDRAW) {
        // The window was resized or exposed: both are drawn again.
      } else if (input_type != GS_INPUT_CHOICE || chosen == "null") {
        redraw_image = redraw_menu = false;
      } else if (chosen == "EXIT") {
        redraw_image = redraw_menu = false;
        continue_flag = false;
      } else if (chosen == "?") {
        macro_graphics().GS_MESSAGE(kHelp, status);
      } else if (chosen == "GAUSSIAN") {
        add_gaussian(data, status);
      } else if (chosen == "DISPLAY") {
        TVO_DISPLAY(print_type, status);
      } else if (chosen == "POISSON") {
        poisson_counts(data, status);
      } else if (chosen == "TRIANGLE") {
        if (!data.defined) make_empty_image(data, status);
        TVO_TRIANGLE(data.dim, data.roi, data.data.data(), status);
      }
    }
    if (!side_menu_continues(status)) continue_flag = false;
  }
}
