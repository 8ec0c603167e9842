#include "graphics/system/images/spyglass.h"

#include "dialogue/status.h"
#include "graphics/lowlevel/cell_arrays.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/input/two_click.h"

using namespace talvo;

namespace {
// Pixels round the cursor that the magnifier shows, across and down.
constexpr int32_t GLASS_PIXELS = 21;
}  // namespace

void GS_SPYGLASS(bool on, const IMAGE_RECORD& image, const GS_REGION& square, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SPYGLASS ")) return;
  GS_REGION dgpp{};
  GS_INQ_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
  // The driver draws in world coordinates of the image's transformation.
  const GS_REGION glass{PG_PC2WC(true, square.x_min, status), PG_PC2WC(false, square.y_min, status),
                        PG_PC2WC(true, square.x_max, status), PG_PC2WC(false, square.y_max, status)};
  // The square is cleared with its frame inside it.
  const GS_REGION framed = gs_inside_outline(square, 1.0f);
  const GS_REGION frame{PG_PC2WC(true, framed.x_min, status), PG_PC2WC(false, framed.y_min, status),
                        PG_PC2WC(true, framed.x_max, status), PG_PC2WC(false, framed.y_max, status)};
  GS_LINESTYLE(1, 1.0f, 5, status);
  GS_FILLSTYLE(1, 2, status);
  GS_RECTANGLE(frame, true, true, status);
  // The magnifier's read-out text.
  GS_TEXTSTYLE(1, 1, 0.3f, 1.0f, 0.0f, 3, 1, 4, 0.0f, 1.0f, status);
  const float page[4] = {dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max};
  const float world[4] = {glass.x_min, glass.y_min, glass.x_max, glass.y_max};
  PG_SPYGLASS(on, image, page, world, GLASS_PIXELS, GLASS_PIXELS, status);
}
