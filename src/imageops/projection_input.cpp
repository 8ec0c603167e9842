/*
 * Turns clicked points into the five corners of a strip across the displayed data. Clicks arrive
 * in data coordinates, data_to_pixels takes them to pixel coordinates for the geometry, and
 * pixels_to_data takes results back for drawing. TVO_INP_PROJECTION first settles the two ends of
 * the line, then the region's extent across it, draws the outline and asks for approval, looping
 * until the user agrees or status turns bad. Corners are written before approval, so after a bad
 * status they may be unset or belong to a refused strip.
 */
#include "imageops/projection_input.h"

#include <vector>

#include "dialogue/status.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/widgets/value_questions.h"
#include "maths/arrays/intersect.h"
#include "maths/fitting/coordinates.h"

using namespace talvo;

namespace {

constexpr const char* kInputPosition = "Subroutine TVO_INP_PROJECTION V0.4";

// Fewer points than the step needs (CANCEL, or a typed count short of
// them) abandon the strip as an escape does: the points not given would be
// those of an earlier step.
bool short_of(int32_t needed, int32_t count, int32_t& status) {
  if (status != STATUS_GOOD) return true;
  if (count >= needed) return false;
  status = STATUS_USER_ESCAPE;
  return true;
}

}  // namespace

namespace talvo {

// Each axis is converted on its own, into a local that starts as the input value, so a conversion
// that writes nothing leaves that coordinate as it was.
void data_to_pixels(const IMAGE_RECORD& data, float& x, float& y, int32_t& status) {
  float px = x;
  float py = y;
  MA_DC2PIXC(data.dim.x, data.roi.x_end, data.XAXIS.data(), x, px, status);
  MA_DC2PIXC(data.dim.y, data.roi.y_end, data.YAXIS.data(), y, py, status);
  x = px;
  y = py;
}

void pixels_to_data(const IMAGE_RECORD& data, float& x, float& y, int32_t& status) {
  float dx = x;
  float dy = y;
  MA_PC2DC(data.dim.x, data.roi.x_end, data.XAXIS.data(), x, dx, status);
  MA_PC2DC(data.dim.y, data.roi.y_end, data.YAXIS.data(), y, dy, status);
  x = dx;
  y = dy;
}

}  // namespace talvo

void TVO_INP_PROJECTION(bool symmetric, float x_centre, float y_centre, IMAGE_RECORD& data,
                        const EXPERIMENT_RECORD&, float x[5], float y[5], int32_t& status) {
  if (status_bad_on_entry(status, kInputPosition)) return;
  int32_t check = STATUS_GOOD;
  // The check gets a status of its own, so that its bare code can be raised by TVO_BASE before it
  // is reported.
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kInputPosition);
  // Both vectors serve every question of every pass, so after a short answer an element may still
  // hold an earlier click. This is why short_of must run before they are read.
  std::vector<float> cx(2, 0.0f);
  std::vector<float> cy(2, 0.0f);
  for (;;) {
    float p1x = 0.0f;
    float p1y = 0.0f;
    float p2x = 0.0f;
    float p2y = 0.0f;
    int32_t count = 0;
    if (!symmetric) {
      GS_INPS_FCOORDINATES(false, data, "ENTER ENDS OF PROJECTION LINE (TWO COORDINATES)", 3,
                           {"Click on two coordinates to define the projection",
                            "line i.e. the line to form the X-axis of the", "1-D output."},
                           true, 2, count, cx, cy, status);
      if (short_of(2, count, status)) return;
      p1x = cx[0];
      p1y = cy[0];
      p2x = cx[1];
      p2y = cy[1];
      data_to_pixels(data, p1x, p1y, status);
      data_to_pixels(data, p2x, p2y, status);
    } else {
      GS_MARK(x_centre, y_centre, 2.0f, status);
      PG_SET_RUBBERBAND(GS_WINDOW_WORKSTATION, 1, x_centre, y_centre, status);
      GS_INPS_FCOORDINATES(false, data, "ENTER END OF PROJECTION LINE (ONE COORDINATE)", 2,
                           {"Click on a coordinates to define the end of the ", "projection line of the 1-D scan."},
                           true, 2, count, cx, cy, status);
      int32_t off = STATUS_GOOD;
      // Switching off uses a fresh status, because status may already hold the user's escape and
      // the rubber band must not stay on after this question. It also has to come before the
      // return below.
      PG_SET_RUBBERBAND(GS_WINDOW_WORKSTATION, 0, 0.0f, 0.0f, off);
      if (short_of(1, count, status)) return;
      float ex = cx[0];
      float ey = cy[0];
      float ccx = x_centre;
      float ccy = y_centre;
      data_to_pixels(data, ex, ey, status);
      data_to_pixels(data, ccx, ccy, status);
      p2x = ex;
      p2y = ey;
      // The other end is the clicked one mirrored in the centre, in pixel coordinates: centre (50,
      // 40) and click (70, 45) give (30, 35).
      p1x = 2.0f * ccx - ex;
      p1y = 2.0f * ccy - ey;
      float d1x = p1x;
      float d1y = p1y;
      // The mirrored end exists only in pixels so far and has to go back to data coordinates for
      // drawing; the clicked end is still at hand in cx and cy.
      pixels_to_data(data, d1x, d1y, status);
      GS_LINESTYLE(1, 1.0f, 3, status);
      GS_LINE(d1x, d1y, cx[0], cy[0], status);
    }
    if (status != STATUS_GOOD) return;

    GS_INPS_FCOORDINATES(false, data, "ENTER LIMITS OF PROJECTION REGION", 5,
                         {"Click on two coordinates to define the extent",
                          "of the region to be projected onto the line.",
                          "These two coordinates should normally define",
                          "a line roughly perpendicular to the projection", "line."},
                         true, 2, count, cx, cy, status);
    if (short_of(2, count, status)) return;
    float q1x = cx[0];
    float q1y = cy[0];
    float q2x = cx[1];
    float q2y = cy[1];
    data_to_pixels(data, q1x, q1y, status);
    data_to_pixels(data, q2x, q2y, status);
    float f1x = 0.0f;
    float f1y = 0.0f;
    float f2x = 0.0f;
    float f2y = 0.0f;
    // f1 and f2 are the feet of the perpendiculars from the two clicks to the projection line, so
    // q - f is the offset square to it. With the line from (0, 0) to (10, 0) and clicks (3, 4) and
    // (5, -2), the offsets are (0, 4) and (0, -2), and the corners become (0, 4), (10, 4), (10,
    // -2), (0, -2). Where along the line the user clicked has no effect.
    MA_PERINTERSECT(p1x, p1y, p2x, p2y, q1x, q1y, f1x, f1y, status);
    MA_PERINTERSECT(p1x, p1y, p2x, p2y, q2x, q2y, f2x, f2y, status);
    const float d1x = q1x - f1x;
    const float d1y = q1y - f1y;
    const float d2x = q2x - f2x;
    const float d2y = q2y - f2y;
    x[0] = p1x + d1x;
    y[0] = p1y + d1y;
    x[1] = p2x + d1x;
    y[1] = p2y + d1y;
    x[2] = p2x + d2x;
    y[2] = p2y + d2y;
    x[3] = p1x + d2x;
    y[3] = p1y + d2y;
    x[4] = x[0];
    y[4] = y[0];

    float ox[5];
    float oy[5];
    // The outline is drawn from copies, since x and y must stay in pixels for the caller.
    for (int i = 0; i < 5; ++i) {
      ox[i] = x[i];
      oy[i] = y[i];
      pixels_to_data(data, ox[i], oy[i], status);
    }
    GS_LINESTYLE(1, 1.0f, 3, status);
    PG_POLYLINE(5, ox, oy, status);
    GS_UPDATE(status);

    bool ok = false;
    GS_INPL(true, false, true, true, "IS THE DEFINED PROJECTION REGION O.K.", 4,
            {"A rectangle has been drawn around the", "projection region.",
             "Press the \"YES\" button to proceed, or the", "\"NO\" button to re-define the region"},
            1, {"Enter \"YES\" or \"NO\" only"}, ok, status);
    // Status comes before ok: a failed question can leave ok false, which would otherwise count as
    // "NO" and start another pass.
    if (status != STATUS_GOOD) return;
    if (ok) return;
    GS_MPLOT(data, status);
  }
}
