/*
 * Keeps the rectangles that divide the page and the data ranges of graphs and images, all in the
 * shared attribute store. Default page regions are worked out from the page's extent, which is
 * noted in the store so that a later reshape of the window can be recognised. Inquiries and
 * settings of the menu, message, GUI and GPP regions first bring the stored regions up to the
 * current shape. The data ranges have no such step, as they do not depend on the page. A setting
 * checks the order of its limits before it stores them, so a rejected one leaves its target
 * unchanged by the new values.
 */
#include "graphics/system/graphs/page_regions.h"

#include <cmath>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/widgets/window_format.h"

using namespace talvo;

namespace {

// The page extent of the graphics window (0.7071 by 1.0 while closed).
void page_extent(float& x, float& y, int32_t& status) {
  x = 0.7071f;
  y = 1.0f;
  if (PG_INQ_OPEN(status)) PG_INQ_MAXPC(1, x, y, status);
}

// Both tests are strict and leave a band between them: a page of 1.0 by 0.9 has ratio 1.11 and is
// neither landscape nor portrait.
bool landscape_page(float x, float y) { return x / y > 1.2f; }
bool portrait_page(float x, float y) { return y / x > 1.2f; }

// The check of a region: strict needs each minimum below its maximum, else a
// minimum not above its maximum is enough. True when the region is good.
bool region_good(float x_min, float y_min, float x_max, float y_max, bool strict,
                 const char* position, int32_t& status) {
  // Written as negated comparisons so that a NaN limit counts as bad. If both directions are bad,
  // the x code is the one reported.
  const bool x_bad = strict ? !(x_min < x_max) : !(x_min <= x_max);
  const bool y_bad = strict ? !(y_min < y_max) : !(y_min <= y_max);
  if (x_bad) {
    status_fail(status, GS_BASE + 13, position);
    return false;
  }
  if (y_bad) {
    status_fail(status, GS_BASE + 14, position);
    return false;
  }
  return true;
}

void copy_out(const GS_REGION& r, float& x_min, float& y_min, float& x_max, float& y_max) {
  x_min = r.x_min;
  y_min = r.y_min;
  x_max = r.x_max;
  y_max = r.y_max;
}

std::string value_text(float value) { return format_g(value, 14, 7); }

// The page regions laid out for a page of that extent.
struct DefaultRegions {
  // One gpp serves as the default of both the store's gpp and its dgpp.
  GS_REGION menu, message, gui, gpp;
};

DefaultRegions default_regions(float x, float y) {
  DefaultRegions d;
  const bool landscape = landscape_page(x, y);
  d.menu = landscape ? GS_REGION{0.8f, 0.0f, 1.0f, y} : GS_REGION{0.0f, 0.0f, x, 0.15f};
  d.message = {0.0f, 0.0f, x, y};
  d.gui = {0.0f, 0.0f, x, landscape ? 0.1f : 0.15f};
  if (portrait_page(x, y)) {
    // On a page of 0.7071 by 1.0 this spans x 0.08 to 0.6271, and its bottom edge at 0.39 stays
    // well above the menu strip, which ends at 0.15.
    d.gpp = {0.08f, 0.3928933f, x - 0.08f, 0.92f};
  } else if (landscape) {
    // The menu strip covers x from 0.8: the graph, with the numbers at the
    // end of its X axis, stops short of it.
    d.gpp = {0.05f, 0.05f, 0.75f, y - 0.1f};
  } else {
    // Near-square pages share the bottom menu strip of portrait ones, so the graph starts at 0.2,
    // above it. A 1.0 by 1.0 page gives 0.05 to 0.9 in x and 0.2 to 0.9 in y.
    d.gpp = {0.05f, 0.2f, x - 0.1f, y - 0.1f};
  }
  return d;
}

// Notes the page extent the regions are laid out for.
void note_layout_extent(float x, float y) {
  // Whatever lays out a region has to note the extent too, since gs_follow_page_shape measures a
  // reshape against these two values.
  gs_store().regions_x_extent = x;
  gs_store().regions_y_extent = y;
}

}  // namespace

// Replaces regions the program has set as well as defaults, the dgpp included. Each call tests the
// status on entry, so a failure stops those after it.
void talvo::gs_lay_out_page_regions(int32_t& status) {
  GS_DEF_MENUREGION(status);
  GS_DEF_MESSAGE(status);
  GS_DEF_GUIREGION(status);
  GS_DEF_GPP(status);
}

// Called at the start of inquiries and settings, so it has to be cheap when nothing has changed.
// It ends in one of three ways: regions kept, untouched defaults moved to the new extent, or
// everything laid out anew.
void talvo::gs_follow_page_shape(int32_t& status) {
  if (status != STATUS_GOOD || !PG_INQ_OPEN(status)) return;
  GS_ATTRIBUTE_STORE& store = gs_store();
  int32_t width = 0;
  int32_t height = 0;
  if (pg_window_surface_size(width, height)) {
    // An unchanged pixel size ends the work here without asking for the extent. When no size can
    // be had, the extents alone decide.
    if (width == store.shape_seen_width && height == store.shape_seen_height) return;
    store.shape_seen_width = width;
    store.shape_seen_height = height;
  }
  float x = 0.0f;
  float y = 0.0f;
  PG_INQ_MAXPC(1, x, y, status);
  // A window that keeps the page's proportion comes back from a resize
  // within a pixel of it: its regions, which the program may have set to
  // its own, stay. A free window given the same shape keeps those the
  // program set, and those still as laid out follow the page's extent, as
  // a window opened at this size lays them out.
  constexpr float SAME_SHAPE = 0.005f;
  // Both extents have to be within the tolerance. From 0.7071, a new extent of 0.71 is off by
  // 0.0029 and counts as the same shape, while 0.72 is off by 0.0129 and leads to a full new
  // layout.
  if (std::fabs(x - store.regions_x_extent) <= SAME_SHAPE && std::fabs(y - store.regions_y_extent) <= SAME_SHAPE) {
    if (store.window_format != GS_FORMAT_FREE) return;
    // The old defaults are rebuilt from the noted extent, as the store holds no mark of which
    // regions the program set itself.
    const DefaultRegions was = default_regions(store.regions_x_extent, store.regions_y_extent);
    const DefaultRegions now = default_regions(x, y);
    const auto follow = [](GS_REGION& region, const GS_REGION& laid_out, const GS_REGION& again) {
      // An exact comparison: a region the program set to precisely the default values is treated
      // as a default and moves along.
      if (region == laid_out) region = again;
    };
    follow(store.menu_region, was.menu, now.menu);
    follow(store.message_region, was.message, now.message);
    follow(store.gui_region, was.gui, now.gui);
    follow(store.gpp, was.gpp, now.gpp);
    // Compared with the gpp default, because GS_DEF_GPP stores the same region in both.
    follow(store.dgpp, was.gpp, now.gpp);
    // Without this the next call would rebuild the old defaults, find them unequal to the regions
    // just moved, and take those for the program's own.
    note_layout_extent(x, y);
    return;
  }
  gs_lay_out_page_regions(status);
}

void GS_DEF_MENUREGION(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_MENUREGION ")) return;
  float x = 0.0f;
  float y = 0.0f;
  page_extent(x, y, status);
  note_layout_extent(x, y);
  gs_store().menu_region = default_regions(x, y).menu;
}

// The default message region is the whole page, whatever its shape.
void GS_DEF_MESSAGE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_MESSAGE ")) return;
  float x = 0.0f;
  float y = 0.0f;
  page_extent(x, y, status);
  note_layout_extent(x, y);
  gs_store().message_region = default_regions(x, y).message;
}

void GS_DEF_GUIREGION(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_GUIREGION ")) return;
  float x = 0.0f;
  float y = 0.0f;
  page_extent(x, y, status);
  note_layout_extent(x, y);
  gs_store().gui_region = default_regions(x, y).gui;
}

void GS_DEF_GPP(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_GPP ")) return;
  float x = 0.0f;
  float y = 0.0f;
  page_extent(x, y, status);
  note_layout_extent(x, y);
  const GS_REGION gpp = default_regions(x, y).gpp;
  // Both are set, so that the drawn region does not keep limits from an earlier layout.
  gs_store().gpp = gpp;
  gs_store().dgpp = gpp;
}

// Following the page first means the limits returned belong to the window's current shape, even if
// nothing has been drawn since a resize.
void GS_INQ_GUIREGION(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_GUIREGION ")) return;
  gs_follow_page_shape(status);
  copy_out(gs_store().gui_region, x_min, y_min, x_max, y_max);
}

void GS_SET_GUIREGION(float x_min, float y_min, float x_max, float y_max, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_GUIREGION ";
  if (status_bad_on_entry(status, POSITION)) return;
  // A region set after a reshape holds for the new shape.
  gs_follow_page_shape(status);
  // Only the order of the limits is checked, not whether they lie on the page. Had the reshape not
  // been followed above, the next inquiry would find it and could lay out over the region stored
  // here.
  if (!region_good(x_min, y_min, x_max, y_max, true, POSITION, status)) return;
  gs_store().gui_region = {x_min, y_min, x_max, y_max};
}

void GS_INQ_MESSAGE(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_MESSAGE ")) return;
  gs_follow_page_shape(status);
  copy_out(gs_store().message_region, x_min, y_min, x_max, y_max);
}

void GS_SET_MESSAGE(float x_min, float y_min, float x_max, float y_max, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_MESSAGE ";
  if (status_bad_on_entry(status, POSITION)) return;
  // A region set after a reshape holds for the new shape.
  gs_follow_page_shape(status);
  if (!region_good(x_min, y_min, x_max, y_max, true, POSITION, status)) return;
  gs_store().message_region = {x_min, y_min, x_max, y_max};
}

void GS_INQ_MENUREGION(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_MENUREGION ")) return;
  gs_follow_page_shape(status);
  copy_out(gs_store().menu_region, x_min, y_min, x_max, y_max);
}

void GS_SET_MENUREGION(float x_min, float y_min, float x_max, float y_max, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_MENUREGION ";
  if (status_bad_on_entry(status, POSITION)) return;
  // A region set after a reshape holds for the new shape.
  gs_follow_page_shape(status);
  if (!region_good(x_min, y_min, x_max, y_max, true, POSITION, status)) return;
  gs_store().menu_region = {x_min, y_min, x_max, y_max};
}

void GS_INQ_GPP(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_GPP ")) return;
  gs_follow_page_shape(status);
  copy_out(gs_store().gpp, x_min, y_min, x_max, y_max);
}

void GS_SET_GPP(float x_min, float y_min, float x_max, float y_max, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_GPP ";
  if (status_bad_on_entry(status, POSITION)) return;
  // A region set after a reshape holds for the new shape.
  gs_follow_page_shape(status);
  if (!region_good(x_min, y_min, x_max, y_max, true, POSITION, status)) return;
  gs_store().gpp = {x_min, y_min, x_max, y_max};
  // GS_SET_DGPP stores only while the graphics window is open; with it closed, gpp changes and
  // dgpp keeps its old limits.
  GS_SET_DGPP(x_min, y_min, x_max, y_max, status);
}

// Unlike GS_INQ_GPP this does not follow a reshape, so it returns the region as last stored.
void GS_INQ_DGPP(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_DGPP ")) return;
  copy_out(gs_store().dgpp, x_min, y_min, x_max, y_max);
}

void GS_SET_DGPP(float x_min, float y_min, float x_max, float y_max, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_DGPP ";
  if (status_bad_on_entry(status, POSITION)) return;
  // With the window closed the call returns before the check, so even limits in the wrong order
  // raise no error.
  if (!PG_INQ_OPEN(status)) return;
  if (!region_good(x_min, y_min, x_max, y_max, true, POSITION, status)) return;
  gs_store().dgpp = {x_min, y_min, x_max, y_max};
}

void GS_INQ_DLUTPC(bool& drawn, float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_DLUTPC ")) return;
  drawn = gs_store().dlut_drawn;
  copy_out(gs_store().dlut, x_min, y_min, x_max, y_max);
}

void GS_SET_DLUTPC(bool drawn, float x_min, float y_min, float x_max, float y_max, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_DLUTPC ";
  if (status_bad_on_entry(status, POSITION)) return;
  // The limits matter only when drawn is true; with false they are stored unchecked. Equal limits
  // pass, but drawn with x_min 0.5 and x_max 0.4 fails.
  if (drawn && !region_good(x_min, y_min, x_max, y_max, false, POSITION, status)) return;
  gs_store().dlut_drawn = drawn;
  gs_store().dlut = {x_min, y_min, x_max, y_max};
}

void GS_INQ_DDR(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_DDR ")) return;
  copy_out(gs_store().ddr, x_min, y_min, x_max, y_max);
}

void GS_SET_DDR(float x_min, float y_min, float x_max, float y_max, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_DDR ";
  if (status_bad_on_entry(status, POSITION)) return;
  // Not strict, so data at a single value, such as x from 3 to 3, is accepted as a range of no
  // width.
  if (!region_good(x_min, y_min, x_max, y_max, false, POSITION, status)) return;
  gs_store().ddr = {x_min, y_min, x_max, y_max};
}

void GS_INQ_AUTODDR(bool& x_min, bool& y_min, bool& x_max, bool& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_AUTODDR ")) return;
  // The flags are held in the order x_min, y_min, x_max, y_max, so index 1 is the y minimum and
  // not the x maximum.
  const auto& a = gs_store().auto_ddr;
  x_min = a[0];
  y_min = a[1];
  x_max = a[2];
  y_max = a[3];
}

void GS_SET_AUTODDR(bool x_min, bool y_min, bool x_max, bool y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_AUTODDR ")) return;
  // Each limit has its own flag, so one can be automatic while the others are fixed.
  gs_store().auto_ddr = {x_min, y_min, x_max, y_max};
}

void GS_INQ_DDDR(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_DDDR ")) return;
  copy_out(gs_store().dddr, x_min, y_min, x_max, y_max);
}

void GS_SET_DDDR(float x_min, float y_min, float x_max, float y_max, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_DDDR ";
  if (status_bad_on_entry(status, POSITION)) return;
  // The message is written under its own status, so trouble in writing it cannot replace the error
  // that region_good reports. As there, x comes first and y is written only if x is good.
  int32_t write_status = STATUS_GOOD;
  if (!(x_min <= x_max)) {
    IO_WRITE("ERROR: xmindddr, xmaxdddr = " + value_text(x_min) + value_text(x_max), write_status);
  } else if (!(y_min <= y_max)) {
    IO_WRITE("ERROR: ymindddr, ymaxdddr = " + value_text(y_min) + value_text(y_max), write_status);
  }
  if (!region_good(x_min, y_min, x_max, y_max, false, POSITION, status)) return;
  gs_store().dddr = {x_min, y_min, x_max, y_max};
  // The y unit goes with the region it was stored for, so each new region puts it back to 1.0;
  // code that needs another unit has to store it after this call.
  gs_store().dddr_y_unit = 1.0;
}

void GS_INQ_IDR(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_IDR ")) return;
  copy_out(gs_store().idr, x_min, y_min, x_max, y_max);
}

void GS_SET_IDR(float x_min, float y_min, float x_max, float y_max, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_IDR ";
  if (status_bad_on_entry(status, POSITION)) return;
  // The same test as the non-strict region_good below, which sets the error; the two have to
  // agree, or the values would be written without an error or the error raised without them.
  if (!(x_min <= x_max) || !(y_min <= y_max)) {
    int32_t write_status = STATUS_GOOD;
    IO_WRITE("GS_SET_IDR: Bad image data region", write_status);
    IO_WRITE("xminidr = " + value_text(x_min), write_status);
    IO_WRITE("yminidr = " + value_text(y_min), write_status);
    IO_WRITE("xmaxidr = " + value_text(x_max), write_status);
    IO_WRITE("ymaxidr = " + value_text(y_max), write_status);
  }
  if (!region_good(x_min, y_min, x_max, y_max, false, POSITION, status)) return;
  gs_store().idr = {x_min, y_min, x_max, y_max};
}
