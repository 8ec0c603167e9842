/*
 * Writes a clicked position into a small box at the left of the page. The drawing is done in page
 * coordinates, so the current data window and viewport are replaced for its duration and put back
 * from the stored regions at the end.
 */
#include "graphics/system/input/click_readout.h"

#include <string>

#include "dialogue/status.h"
#include "dialogue/text/value_text.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/data_unit.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/shapes.h"

using namespace talvo;

void GS_XYCLICK(float x, float y, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_XYCLICK ")) return;
  GS_REGION dddr{};
  GS_REGION dgpp{};
  GS_INQ_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
  GS_INQ_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
  // With window and viewport both 0 to 1, world coordinates equal page coordinates.
  PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
  GS_REGION message{};
  GS_INQ_MESSAGE(message.x_min, message.y_min, message.x_max, message.y_max, status);
  const float top = message.y_max;
  GS_FILLSTYLE(1, 2, status);
  // For a top of 1.0 the box runs from 0.95 to 1.0 and the texts stand at 0.98 and 0.96.
  GS_RECTANGLE(GS_REGION{0.0f, top - 0.05f, 0.12f, top}, false, true, status);
  GS_TEXTSTYLE(1, 5, 0.018f, 1.0f, 0.0f, 3, 1, 4, 0.0f, 1.0f, status);
  std::string value;
  IO_RTOC(value, x);
  PG_TEXT(0.0f, top - 0.02f, " X = " + value, status);
  // Only y is converted, from the unit drawn on the page to the data value.
  IO_RTOC(value, gs_data_y(y));
  PG_TEXT(0.0f, top - 0.04f, " Y = " + value, status);
  GS_UPDATE(status);
  PG_DATAWINDOW(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
  PG_VIEWPORT(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
}
