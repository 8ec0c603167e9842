/*
 * Mirrors the current region of interest about a line and stores the result in the memory record.
 * The line and the output region come either from clicks and a form or from console questions,
 * after which both ways share one path. The points are converted from axis values to pixel
 * coordinates, then data, mask and variances are reflected with the same line and the same output
 * region. Titles, sizes and the experiment record follow only when those steps have succeeded, and
 * not_done falls to 0 last of all.
 */
#include "imageops/reflection.h"

#include <algorithm>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/imageops_state.h"
#include "imageops/record_guards.h"
#include "maths/arrays/image_copyaux.h"
#include "maths/arrays/reflect.h"
#include "maths/fitting/coordinates.h"

using namespace talvo;

namespace {

constexpr std::string_view kReflectPosition = "Subroutine TVO_REFLECT V0.7 ";

// The range flag is off, so the two zeros are no limits and a point may lie outside the image.
void ask_coordinate(std::string_view prompt, const char* help, float& value, int32_t& status) {
  IO_INPR(false, 0.0f, 0.0f, false, prompt, 1, {help}, 1, {"Enter real number"}, value, status);
}

// The graphical dialogue: two clicks on the line and the output region in
// a form. The clicks are kept for the next use.
void graphical_dialogue(const IMAGE_RECORD& current, float& x1, float& y1, float& x2, float& y2,
                        REGION_RECORD& out, int32_t& status) {
  // A reference to the shared state, so what is assigned through it is there at the next
  // reflection.
  imageops_values& kept = imageops_state();
  int32_t count = 0;
  std::vector<float> xs(2), ys(2);
  // The coordinate input draws over the record's display; it changes nothing
  // in the record itself.
  IMAGE_RECORD& shown = const_cast<IMAGE_RECORD&>(current);
  GS_INPS_FCOORDINATES(true, shown, "REFLECTION LINE", 1, {"Click on two points of line of reflection"}, false, 2,
                       count, xs, ys, status);
  // Leaving here keeps the earlier points, as no click has been copied yet.
  if (status != STATUS_GOOD) return;
  // A point is replaced only if it was clicked. With one click the line runs through the new first
  // point and the second point kept from before.
  if (count >= 1) {
    kept.reflect_x1 = xs[0];
    kept.reflect_y1 = ys[0];
  }
  if (count >= 2) {
    kept.reflect_x2 = xs[1];
    kept.reflect_y2 = ys[1];
  }
  x1 = kept.reflect_x1;
  y1 = kept.reflect_y1;
  x2 = kept.reflect_x2;
  y2 = kept.reflect_y2;

  // The form's limits come from the current record's dimensions. The memory may be smaller, which
  // is why the caller compares the region's ends with the memory before anything is written.
  GS_FORM_ITEMS items(9);
  const std::size_t xs1 = items.add_integer("X-START OUT", "STARTING PIXEL OF OUTPUT REGION (X)",
                                            "Minimum pixel of output region (horizontally)", true, 1, current.dim.x, 1);
  const std::size_t ys1 = items.add_integer("Y-START OUT", "STARTING PIXEL OF OUTPUT REGION (Y)",
                                            "Minimum pixel of output region (vertically)", true, 1, current.dim.y, 1);
  const std::size_t xe = items.add_integer("X-END OUT", "END PIXEL OF OUTPUT REGION (X)",
                                           "Maximum pixel of output region (horizontally)", true, 1, current.dim.x,
                                           current.dim.x);
  const std::size_t ye = items.add_integer("Y-END OUT", "END PIXEL OF OUTPUT REGION (Y)",
                                           "Maximum pixel of output region (vertically)", true, 1, current.dim.y,
                                           current.dim.y);
  if (!form_accepted({"OUTPUT REGION", "CONTROL FORM"}, {"Enter pixel limits of the", "output region"}, items,
                     status))
    return;
  out = {items.int_values[xs1], items.int_values[ys1], items.int_values[xe], items.int_values[ye]};
  // The waiting message has a status of its own, so failing to show it does not stop the
  // reflection.
  int32_t shown_status = STATUS_GOOD;
  GS_FPROMPT(1, 1, {"REFLECTING: Please wait"}, shown_status);
}

}  // namespace

void TVO_REFLECT(bool gui, const IMAGE_RECORD& current, const EXPERIMENT_RECORD& current_experiment,
                 IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment, int32_t& not_done, int32_t& status) {
  if (status_bad_on_entry(status, kReflectPosition)) return;
  // Each return from here up to the last statement leaves this at 1, so the caller can tell that
  // no complete result was stored.
  not_done = 1;
  if (!records_checked(current, &memory, kReflectPosition, status)) return;
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;
  // The graphical path never changes this, so it reflects by area re-binning; the sub-pixel count
  // is a console question.
  int32_t subpixels = 0;
  REGION_RECORD out = current.roi;
  if (gui) {
    graphical_dialogue(current, x1, y1, x2, y2, out, status);
  } else {
    ask_coordinate("X COMPONENT POINT 1", "X-component of first coordinate on line of reflection", x1, status);
    ask_coordinate("Y COMPONENT POINT 1", "Y-component of first coordinate on line of reflection", y1, status);
    ask_coordinate("X COMPONENT POINT 2", "X-component of second coordinate on line of reflection", x2, status);
    ask_coordinate("Y COMPONENT POINT 2", "Y-component of second coordinate on line of reflection", y2, status);
    // The starting value for the question. Answers from 1 to 4 are used as given, while 5 to 100
    // are turned into 0 below: 4 stays 4, but 10 selects area re-binning.
    subpixels = 2;
    IO_INPI(true, 0, 100, true, "SUB-PIXELS", 1, {"Number of sub-pixels in each direction (0 = area re-binning)"},
            1, {"Enter number in range"}, subpixels, status);
  }
  if (status != STATUS_GOOD) return;
  // More than four sub-pixels take longer than the exact area re-binning.
  if (subpixels >= 5) subpixels = 0;
  // The output region must lie inside the memory array.
  if (out.x_end > memory.dim.x || out.y_end > memory.dim.y) return status_fail(status, TVO_BASE + 5, kReflectPosition);

  const REGION_RECORD roi = current.roi;
  float px1 = 0.0f;
  float py1 = 0.0f;
  float px2 = 0.0f;
  float py2 = 0.0f;
  // The points are in axis units, while the reflection works on pixels. Each component is
  // converted with its own axis, X with XAXIS and Y with YAXIS, and all four conversions must
  // succeed before the line is used.
  MA_DC2PIXC(current.dim.x, roi.x_end, current.XAXIS.data(), x1, px1, status);
  MA_DC2PIXC(current.dim.y, roi.y_end, current.YAXIS.data(), y1, py1, status);
  MA_DC2PIXC(current.dim.x, roi.x_end, current.XAXIS.data(), x2, px2, status);
  MA_DC2PIXC(current.dim.y, roi.y_end, current.YAXIS.data(), y2, py2, status);
  if (status != STATUS_GOOD) return;
  // Compared after the conversion, because the pixel coordinates are what define the line for the
  // reflection. This return can leave a good status, so a caller has to look at not_done to learn
  // that nothing was stored.
  if (px1 == px2 && py1 == py2) {
    if (gui)
      GS_FWARNING(1, 1, {"THE TWO POINTS DO NOT DEFINE A LINE"}, status);
    else
      IO_WRITE("WARNING: The two points coincide and do not define a line of reflection", status);
    return;
  }

  // The one sub-pixel count serves both directions. From this call on the memory's data may have
  // changed, even if a later step fails.
  MA_RREFLECT(current.dim, roi, current.data.data(), px1, py1, px2, py2, subpixels, subpixels, memory.dim, out,
              memory.data.data(), status);
  if (status != STATUS_GOOD) return;
  memory.roi = out;
  if (current.mask_defined) {
    // Mask elements are flags, not quantities to share out between pixels, so this routine takes
    // no sub-pixel count.
    MA_L1REFLECT(current.dim, roi, current.mask.data(), px1, py1, px2, py2, memory.dim, out, memory.mask.data(),
                 status);
    if (status == STATUS_GOOD) memory.mask_defined = true;
  }
  // The current variances must be in use, but the memory only needs room for them: its flag is set
  // below, once the array has been filled.
  if (holds_variances(current) && has_variance_array(memory)) {
    MA_RREFLECT(current.dim, roi, current.variances.data(), px1, py1, px2, py2, subpixels, subpixels, memory.dim,
                out, memory.variances.data(), status);
    if (status == STATUS_GOOD) memory.variances_exist = true;
  }
  if (status != STATUS_GOOD) return;
  MA_IMAGE_COPYAUX(false, false, false, current, memory, status);
  if (status != STATUS_GOOD) return;
  // The defined size reaches at least to the end of the output region, so
  // that the memory's region of interest lies inside its defined data.
  memory.size.x = std::max(memory.size.x, out.x_end);
  memory.size.y = std::max(memory.size.y, out.y_end);
  memory_experiment = current_experiment;
  not_done = 0;
}
