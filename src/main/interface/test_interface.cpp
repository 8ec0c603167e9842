/*
 * Offers a menu that makes and alters simulated data in the caller's image record. TVO_GUI_TEST
 * checks the array dimensions, builds rows whose actions refer to that record, and hands them to a
 * menu loop that shows the data or a welcome text. The Gaussian and triangle actions make an empty
 * image first when no data are defined, while the Poisson action needs data to work on. Rows and
 * callbacks refer to locals of TVO_GUI_TEST, so the loop has to run before that function returns.
 */
#include "main/interface/test_interface.h"

#include <algorithm>
#include <span>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/widgets/menu_loop.h"
#include "imageops/simulated_data.h"
#include "imageops/kit/image_click.h"
#include "imageops/kit/display_menu.h"
#include "main/interface/program_arrays.h"
#include "main/interface/side_menu.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/copy_move.h"
#include "maths/fitting/profiles_2d.h"
#include "maths/fitting/random_numbers.h"

using namespace talvo;

namespace {

const std::vector<std::string> kTestWelcome = {" ", "WELCOME TO THE TEST", " ", "AND SIMULATION GUI", " ", " "};

// The simulated peak: height, widths, rotation, extent in widths and the
// evaluation mode.
constexpr float kIntensity = 1000.0f;
constexpr float kWidthX = 75.0f;
constexpr float kWidthY = 50.0f;
constexpr float kAngle = 0.0f;
// On axes with a step of 1, five widths are 375 columns in x and 250 rows in y.
constexpr float kExtent = 5.0f;
constexpr int32_t kMode = 1;

// An empty image over the whole array, with pixel-centre axes.
void make_empty_image(IMAGE_RECORD& data, int32_t& status) {
  data.defined = true;
  // The size comes before the axes, which take it, and the region is set to full before the fill,
  // which works on data.roi.
  data.size = data.dim;
  IO_IMAGE_ROIFULL(data, status);
  MA_RVALUE(data.dim, data.roi, 0.0f, data.data.data(), status);
  // The first centre is 0.5 and the step 1, so 1000 columns run from 0.5 to 999.5 and their middle
  // is 500, the size / 2 that add_gaussian uses.
  TVO_AXES(data.dim.x, data.size.x, 0.5f, 1.0f, std::span<float>(data.XAXIS), status);
  TVO_AXES(data.dim.y, data.size.y, 0.5f, 1.0f, std::span<float>(data.YAXIS), status);
  data.title = "Simulated Data";
  data.x_axis_label = "Columns";
  data.y_axis_label = "Rows";
  data.z_axis_label = "Intensity";
}

void add_gaussian(IMAGE_RECORD& data, int32_t& status) {
  if (!data.defined) make_empty_image(data, status);
  // The centre follows the image size, but height and widths are fixed, so on a small image the
  // peak reaches past the edges.
  MA_2DGAUSSIAN(data.dim, data.roi, data.XAXIS.data(), data.YAXIS.data(), kIntensity,
                static_cast<float>(data.size.x) / 2.0f, static_cast<float>(data.size.y) / 2.0f, kWidthX, kWidthY,
                kAngle, kExtent, kMode, data.data.data(), status);
}

void poisson_counts(IMAGE_RECORD& data, int32_t& status) {
  if (!data.defined) {
    // Only a warning is given and no empty image is made, so the record stays undefined.
    macro_graphics().GS_FWARNING({"DATA NEEDED, BUT NONE IS DEFINED"}, status);
    return;
  }
  MA_2DPOISSON(data.dim, data.roi, -1.0f, data.data.data(), status);
  if (data.variances_exist) {
    // The variance of a Poisson count is estimated by the count itself, so the variances are
    // copied from the data, and only after the noise has been applied. The target region is a
    // local copy of data.roi.
    REGION_RECORD region = data.roi;
    MA_RCOPY(data.dim, data.roi, data.data.data(), data.dim, region, data.variances.data(), status);
  }
}

void triangle(IMAGE_RECORD& data, int32_t& status) {
  if (!data.defined) make_empty_image(data, status);
  TVO_TRIANGLE(data.dim, data.roi, data.data.data(), status);
}

}  // namespace

void TVO_GUI_TEST(const std::string& /*file_name*/, IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment,
                  int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_GUI_TEST V0.8 ";
  if (status_bad_on_entry(status, position)) return;
  // Each dimension has its own error code, and both are checked before a menu action can fill
  // arrays of that size.
  if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, position);
  if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, position);

  // What PRINT in the display menus prints.
  std::string print_type = "masked_image";
  // Turns a function of record and status into a menu action. The record is held by reference, so
  // each action sees what earlier ones left in it.
  const auto on_data = [&data](void (*act)(IMAGE_RECORD&, int32_t&)) {
    return [&data, act](menu_turn&, int32_t& status) { act(data, status); };
  };
  const std::vector<menu_row> rows = {
      exit_row(),
      help_row(),
      {"GAUSSIAN", "GAUSSIAN: Create 2-D Gaussian function data", menu_redraw::everything, on_data(add_gaussian)},
      {"DISPLAY", "DISPLAY: Further graphical display possibilities", menu_redraw::everything,
       [&print_type](menu_turn&, int32_t& status) { TVO_DISPLAY(print_type, status); }},
      {"POISSON", "POISSON: Add Poisson noise to the data", menu_redraw::everything, on_data(poisson_counts)},
      {"TRIANGLE", "TRIANGLE: Define triangle region in image", menu_redraw::everything, on_data(triangle)},
  };
  menu_loop loop = side_menu_loop({}, 12, 10);
  loop.rows = [&rows] { return rows; };
  loop.draw_display = [&data](int32_t& status) { show_data_or_welcome(data, kTestWelcome, status); };
  loop.click = [&data, &experiment](menu_turn& t, int32_t& status) {
    // A click is passed on only when data are defined; TVO_CLICK then receives both redraw flags
    // of the turn.
    if (data.defined) TVO_CLICK(data, t.in.x, t.in.y, experiment, t.redraw_display, t.redraw_menu, status);
  };
  run_menu_loop(loop, status);
}
