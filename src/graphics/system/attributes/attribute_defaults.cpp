/*
 * Puts the attributes back to their defaults in one pass, through setters with literal values and
 * GS_DEF_ routines for whole groups, all sharing one status. Many of the literals repeat the
 * initial values in GS_ATTRIBUTE_STORE, so a changed default has to be changed in both places.
 */
#include "graphics/system/attributes/attribute_defaults.h"

#include "dialogue/status.h"
#include "graphics/system/graphs/annotations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/three_d/view_3d.h"

using namespace talvo;

void GS_DEF_ATTRIBUTES(int32_t& status) {
  // With a bad status on entry nothing is reset, not even the direct assignment at the end.
  if (status_bad_on_entry(status, "Subroutine GS_DEF_ATTRIBUTES ")) return;
  GS_SET_BACKGROUND(true, 2, status);
  GS_SET_GRAPHLAYOUT(0.013f, 0.013f, 0.045f, 0.045f, 0.045f, status);
  GS_SET_AUTODDR(true, true, true, true, status);
  GS_SET_ERRORBARS(true, true, status);
  GS_SET_DATALOGLIN(true, true, status);
  GS_SET_TITLESTYLE(true, 1, 1, 1.0f, 1.0f, 0.0f, status);
  GS_SET_XLABELSTYLE(true, 1, 1, 1.0f, 1.0f, 0.0f, status);
  GS_SET_YLABELSTYLE(true, 1, 1, 1.0f, 1.0f, 0.0f, status);
  GS_SET_YLABELORIENTATION(1, status);
  GS_SET_ATEXTSTYLE(true, 0.1f, 0.2928933f, 1, 1, 1.0f, 1.0f, 0.0f, 1.8f, status);
  GS_DEF_ATEXT(status);
  GS_DEF_KEYLABELS(status);
  // The same rectangle as the initial region of GS_KEY, with the key itself switched off.
  GS_SET_KEY(false, 0.1f, 0.05f, 0.6071067f, 0.2928933f, true, status);
  GS_SET_KEYSTYLE(1, 1, 1.0f, 1.0f, 0.0f, 1, 1.0f, 1, status);
  GS_DEF_ALABELS(status);
  GS_DEF_ATEXTSTYLE(status);
  GS_DEF_ARROWS(status);
  GS_DEF_ARROWSTYLES(status);
  GS_SET_AXESLOGLIN(true, true, status);
  GS_SET_AXESSTYLE(0, 0, status);
  GS_SET_FRAMESTYLE(false, true, false, true, status);
  // Both axes get the initial values of GS_AXES_STYLE: ticks of 0.01 and 0.005, with 9 small ones.
  GS_SET_HAXESSTYLE(1, 1.0f, 1, 0.01f, 0.005f, 9, status);
  GS_SET_VAXESSTYLE(1, 1.0f, 1, 0.01f, 0.005f, 9, status);
  GS_SET_XLTICKS(true, 0.0f, 1.0f, 10, status);
  GS_SET_YLTICKS(true, 0.0f, 1.0f, 10, status);
  GS_SET_XAXISENUM(true, 1, 1, 1.0f, 1.0f, 0.0f, 5, 2, true, true, status);
  GS_SET_YAXISENUM(true, 1, 1, 1.0f, 1.0f, 0.0f, 5, 2, true, true, status);
  GS_SET_DDR(0.0f, 0.0f, 1.0f, 1.0f, status);
  GS_SET_DDDR(0.0f, 0.0f, 1.0f, 1.0f, status);
  GS_SET_IDR(0.0f, 0.0f, 1.0f, 1.0f, status);
  GS_SET_IASPECT(true, status);
  // The minimum lies above the maximum, so this rectangle contains no point; it goes with the
  // false flag.
  GS_SET_DLUTPC(false, 1.0f, 1.0f, -1.0f, -1.0f, status);
  GS_SET_GRID(false, false, false, false, status);
  // Coarse grids use line type 4 and fine grids type 3, which keeps them distinct when both are
  // switched on.
  GS_SET_HCOARSEGRID(4, 1.0f, 1, status);
  GS_SET_VCOARSEGRID(4, 1.0f, 1, status);
  GS_SET_HFINEGRID(3, 1.0f, 1, status);
  GS_SET_VFINEGRID(3, 1.0f, 1, status);
  GS_DEF_CURVESTYLES(status);
  GS_DEF_CURVEMARKERS(status);
  GS_DEF_CURVESOFTMARKERS(status);
  GS_DEF_CURVELINES(status);
  GS_DEF_CURVEERRORS(status);
  GS_SET_3DSTYLE(false, 5, 1.0f, true, true, 1, status);
  GS_SET_3DSIMAGE(false, false, status);
  GS_SET_3DAXES(false, false, false, status);
  // Written straight to the store, not through a setter, so it takes effect whatever the calls
  // above did to the status.
  gs_store().pixel_value_labels = true;
}
