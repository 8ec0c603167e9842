/*
 * Draws an image's region of interest as colour cells over the display region that GS_INQ_IDR
 * reports, so that region must be set first. Both entry points check the record, settle the range
 * by the mode and hand the settled limits back through minimum and maximum. The masked path gives
 * up on a widened range, while the unmasked one draws with it.
 */
#include "graphics/system/images/image_cells.h"

#include "dialogue/status.h"
#include "graphics/lowlevel/cell_arrays.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/images/image_range.h"
#include "graphics/system/graphs/page_regions.h"

using namespace talvo;

void GS_2DMCELLARRAY(const IMAGE_RECORD& image, int32_t mode, float& minimum, float& maximum, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_2DMCELLARRAY ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_image_ok(image, POSITION, status)) return;
  // The settling also returns true after a failed read of the data, so the status is tested beside
  // it.
  if (!gs_settle_zrange(image, 1, mode, minimum, maximum, status) || status != STATUS_GOOD) return;
  gs_masked_cells(image, minimum, maximum, status);
}

void talvo::gs_masked_cells(const IMAGE_RECORD& image, float minimum, float maximum, int32_t& status) {
  float x_min = 0.0f, y_min = 0.0f, x_max = 1.0f, y_max = 1.0f;
  GS_INQ_IDR(x_min, y_min, x_max, y_max, status);
  int32_t mask_colour = 3;
  GS_INQ_MASKCOLOUR(mask_colour, status);
  // One test covers both inquiries, so the start values 0 to 1 and colour 3 are not drawn with
  // after a failure.
  if (status != STATUS_GOOD) return;
  PG_RMASKCELLARRAY(x_min, y_min, x_max, y_max, image, minimum, maximum, gs_colour_index(mask_colour), status);
}

void GS_2DCELLARRAY(const IMAGE_RECORD& image, int32_t mode, float& minimum, float& maximum, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_2DCELLARRAY ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_image_ok(image, POSITION, status)) return;
  float x_min = 0.0f, y_min = 0.0f, x_max = 1.0f, y_max = 1.0f;
  GS_INQ_IDR(x_min, y_min, x_max, y_max, status);
  // GS_CAL_ZRANGE drops the widened flag, so a widened range goes on to be drawn here.
  GS_CAL_ZRANGE(image, 1, mode, minimum, maximum, status);
  bool log_z = false;
  PG_INQ_LOGZSCALING(log_z, status);
  if (status != STATUS_GOOD) return;
  // The range the low-level cell array would draw with, so the caller
  // learns it.
  float low = minimum;
  float high = maximum;
  pg_adjust_display_range(log_z, minimum, maximum, low, high);
  minimum = low;
  maximum = high;
  PG_REALCELLARRAY(x_min, y_min, x_max, y_max, image, minimum, maximum, status);
}
