/*
 * Brings the low-level graphics and the graphics window up and down around the shared attribute
 * store. GS_OPEN_GRAPHICS first runs GS_OPEN_NOTERM, which fills the store, applies the
 * command-line options and opens the low-level graphics; the window's workstation is opened and
 * activated after that, and the defaults that need it come last. GS_UPDATE and GS_CLOSE_GRAPHICS
 * ask whether the low-level graphics are open, so they do nothing after a failed opening.
 */
#include "graphics/system/session/graphics_session.h"

#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/cell_arrays.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_defaults.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/session/graphics_options.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/three_d/view_3d.h"
#include "graphics/system/widgets/window_format.h"

using namespace talvo;

namespace {

// Device types of the window in the low-level graphics.
constexpr int32_t DEVICE_WINDOW_PLACED = 10;
constexpr int32_t DEVICE_WINDOW_PORTRAIT = 11;
constexpr int32_t DEVICE_WINDOW_LANDSCAPE = 12;

}  // namespace

void GS_OPEN_NOTERM(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_OPEN_NOTERM ")) return;
  gs_store().colour_lower = 108;
  gs_store().colour_upper = 210;
  // The defaults must come before the options: GS_DEF_GRAPHICS switches both print flags off and
  // would undo -DFORM and -DMENU if it ran second.
  GS_DEF_GRAPHICS(status);
  GS_MSET_OPTIONS(status);
  PG_OPEN(0, status);
}

void GS_DEF_GRAPHICS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_GRAPHICS ")) return;
  GS_DEF_ATTRIBUTES(status);
  GS_DEF_WINDOWFORMAT(status);
  GS_DEF_MESSAGESTYLE(status);
  GS_DEF_MENUSTYLE(status);
  GS_DEF_MENULAYOUT(status);
  GS_DEF_PSFILE(status);
  GS_DEF_POSTSCRIPT(status);
  GS_DEF_IMAGESCALE(status);
  GS_DEF_PIXELLIMITS(status);
  GS_DEF_MASKCOLOUR(status);
  GS_DEF_3DVIEW(status);
  gs_store().form_print = false;
  gs_store().menu_print = false;
}

void GS_OPEN_GRAPHICS(bool position_given, int32_t x, int32_t y, int32_t width, int32_t height, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_OPEN_GRAPHICS ")) return;
  GS_OPEN_NOTERM(status);
  if (status != STATUS_GOOD) return;

  int32_t device_type = DEVICE_WINDOW_PORTRAIT;
  if (position_given) {
    // Position and format are settled before the workstation opens. A given position takes
    // precedence over the landscape option, because the store's format is then set to free.
    PG_SET_WINDOW(x, y, width, height, status);
    device_type = DEVICE_WINDOW_PLACED;
    // The extents only describe the window's shape; they are not kept.
    float x_extent = 1.0f;
    float y_extent = 1.0f;
    // The longer side counts as 1: 800 by 600 pixels gives extents 1 and 0.75, 600 by 800 gives
    // 0.75 and 1. A zero or negative size skips the division and leaves a square.
    if (width > 0 && height > 0) {
      if (height >= width) {
        x_extent = static_cast<float>(width) / static_cast<float>(height);
      } else {
        y_extent = static_cast<float>(height) / static_cast<float>(width);
      }
    }
    GS_SET_WINDOWFORMAT(GS_FORMAT_FREE, x_extent, y_extent, status);
  } else if (gs_store().window_format == GS_FORMAT_LANDSCAPE) {
    device_type = DEVICE_WINDOW_LANDSCAPE;
  }

  PG_SET_COLOURINDICES(gs_store().colour_lower, gs_store().colour_upper, status);
  PG_OPEN_WK(GS_WINDOW_WORKSTATION, 0, device_type, status);
  // Also catches a failure of the format or colour index calls above.
  if (status != STATUS_GOOD) {
    // Without a window the run goes on at the keyboard: the low-level
    // graphics are closed again, so the graphics system counts as closed.
    int32_t close_status = STATUS_GOOD;
    // A status of its own lets the caller still see why the opening failed.
    PG_CLOSE(close_status);
    return;
  }
  PG_ACTIVATE_WK(GS_WINDOW_WORKSTATION, status);

  GS_DEF_LUTSTYLE(status);
  GS_DEF_COLOURS(status);
  gs_lay_out_page_regions(status);

  PG_INQ_TEXTWIDTH(10, "iiii..MMWW", gs_store().reference_text_width, status);
}

void GS_UPDATE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_UPDATE ")) return;
  if (PG_INQ_OPEN(status)) PG_UPDATE(GS_WINDOW_WORKSTATION, 0, status);
}

void GS_CLOSE_GRAPHICS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_CLOSE_GRAPHICS ")) return;
  if (!PG_INQ_OPEN(status)) return;
  // Both workstations are closed before the low-level graphics they belong to; GS_CLOSE_PS still
  // has to close workstation 2 itself.
  PG_CLOSE_WK(GS_WINDOW_WORKSTATION, status);
  GS_CLOSE_PS(status);
  PG_CLOSE(status);
}

void talvo::gs_prepare_image_copies(int32_t x_dimension, int32_t y_dimension) {
  if (x_dimension < 1 || y_dimension < 1) return;
  // Multiplied in 64 bits: 50000 by 50000 is 2500000000, beyond the int32_t limit of 2147483647.
  pg_prepare_image_copies(int64_t{x_dimension} * y_dimension);
}
