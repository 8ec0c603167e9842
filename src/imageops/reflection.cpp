#include "imageops/reflection.h"

#include "dialogue/messages.h"
#include "dialogue/not_yet.h"
#include "dialogue/prompts.h"
#include "dialogue/status.h"
#include "imageops/record_guards.h"
#include "maths/arrays/image_copyaux.h"
#include "maths/arrays/reflect.h"
#include "maths/fitting/coordinates.h"

using namespace talvo;

namespace {

constexpr std::string_view kPosition = "Subroutine TVO_REFLECT V0.7 ";

void ask_coordinate(std::string_view prompt, const char* help, float& value, int32_t& status) {
  IO_INPR(false, 0.0f, 0.0f, false, prompt, 1, {help}, 1, {"Enter real number"}, value, status);
}

}  // namespace

void TVO_REFLECT(bool gui, const IMAGE_RECORD& current, const EXPERIMENT_RECORD& current_experiment,
                 IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment, int32_t& not_done, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  not_done = 1;
  if (!records_checked(current, &memory, kPosition, status)) return;
  if (gui) {
    TVO_NOT_YET("the graphical dialogue of reflection (GS_INPS_FCOORDINATES, GS_FORM, graphics system)");
    return;
  }
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;
  ask_coordinate("X COMPONENT POINT 1", "X-component of first coordinate on line of reflection", x1, status);
  ask_coordinate("Y COMPONENT POINT 1", "Y-component of first coordinate on line of reflection", y1, status);
  ask_coordinate("X COMPONENT POINT 2", "X-component of second coordinate on line of reflection", x2, status);
  ask_coordinate("Y COMPONENT POINT 2", "Y-component of second coordinate on line of reflection", y2, status);
  int32_t subpixels = 2;
  IO_INPI(true, 0, 100, true, "SUB-PIXELS", 1, {"Number of sub-pixels in each direction (0 = area re-binning)"}, 1,
          {"Enter number in range"}, subpixels, status);
  if (status != STATUS_GOOD) return;
  // More than four sub-pixels take longer than the exact area re-binning.
  if (subpixels >= 5) subpixels = 0;

  const REGION_RECORD roi = current.roi;
  float px1 = 0.0f;
  float py1 = 0.0f;
  float px2 = 0.0f;
  float py2 = 0.0f;
  MA_DC2PIXC(current.dim.x, roi.x_end, current.XAXIS.data(), x1, px1, status);
  MA_DC2PIXC(current.dim.y, roi.y_end, current.YAXIS.data(), y1, py1, status);
  MA_DC2PIXC(current.dim.x, roi.x_end, current.XAXIS.data(), x2, px2, status);
  MA_DC2PIXC(current.dim.y, roi.y_end, current.YAXIS.data(), y2, py2, status);
  if (status != STATUS_GOOD) return;
  if (px1 == px2 && py1 == py2) {
    IO_WRITE("WARNING: The two points coincide and do not define a line of reflection", status);
    return;
  }

  MA_RREFLECT(current.dim, roi, current.data.data(), px1, py1, px2, py2, subpixels, subpixels, memory.dim, roi,
              memory.data.data(), status);
  if (status != STATUS_GOOD) return;
  memory.roi = roi;
  if (current.mask_defined) {
    MA_L1REFLECT(current.dim, roi, current.mask.data(), px1, py1, px2, py2, memory.dim, roi, memory.mask.data(),
                 status);
    if (status == STATUS_GOOD) memory.mask_defined = true;
  }
  if (holds_variances(current) && has_variance_array(memory)) {
    MA_RREFLECT(current.dim, roi, current.variances.data(), px1, py1, px2, py2, subpixels, subpixels, memory.dim,
                roi, memory.variances.data(), status);
    if (status == STATUS_GOOD) memory.variances_exist = true;
  }
  if (status != STATUS_GOOD) return;
  MA_IMAGE_COPYAUX(false, false, false, current, memory, status);
  if (status != STATUS_GOOD) return;
  memory_experiment = current_experiment;
  not_done = 0;
}
