#include "graphics/system/images/image_display.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/graphs/annotation_drawing.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/graphs/axes.h"
#include "graphics/system/graphs/frame_room.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/images/colour_scale_bar.h"
#include "graphics/system/graphs/graph_titles.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/axis_numbers.h"
#include "graphics/system/graphs/grids.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/images/image_cells.h"
#include "graphics/system/images/image_range.h"
#include "graphics/system/graphs/page_regions.h"

using namespace talvo;

namespace talvo {

void gs_pixel_edges(const float* axis, int32_t axis_size, int32_t start, int32_t end, float& low, float& high) {
  // axis[i - 1] is the centre of pixel i.
  const auto at = [&](int32_t i) { return axis[i - 1]; };
  float low_step = 1.0f;
  if (start + 1 <= axis_size)
    low_step = at(start + 1) - at(start);
  else if (start - 1 >= 1)
    low_step = at(start) - at(start - 1);
  float high_step = 1.0f;
  if (end - 1 >= 1)
    high_step = at(end) - at(end - 1);
  else if (end + 1 <= axis_size)
    high_step = at(end + 1) - at(end);
  low = at(start) - low_step * 0.5f;
  high = at(end) + high_step * 0.5f;
}

GS_REGION gs_fitted_page(const GS_REGION& gpp, bool keep_aspect, int32_t nx, int32_t ny) {
  if (!keep_aspect) return gpp;
  const float w = gpp.x_max - gpp.x_min;
  const float h = gpp.y_max - gpp.y_min;
  const float r = (static_cast<float>(ny) / h) / (static_cast<float>(nx) / w);
  // An image whose kept shape would leave it a strip under a tenth of the
  // graph page's height or width (a few scans of many bins) fills the page,
  // so that it can be read.
  if (r < 0.1f || r > 10.0f) return gpp;
  GS_REGION page = gpp;
  if (r < 1.0f) {
    const float centre = (gpp.y_min + gpp.y_max) * 0.5f;
    page.y_min = centre - h * r * 0.5f;
    page.y_max = centre + h * r * 0.5f;
  } else {
    const float centre = (gpp.x_min + gpp.x_max) * 0.5f;
    page.x_min = centre - w / r * 0.5f;
    page.x_max = centre + w / r * 0.5f;
  }
  return page;
}

}  // namespace talvo

namespace {

// On a landscape page the colour scale bar stands right of the image, with
// its numbers right of it and its label below it: the image is fitted into
// the graph page position less at least this width, so that the bar, its
// numbers and its label stay inside the page position and clear of the
// menu strip.
constexpr float LANDSCAPE_BAR_ROOM = 0.16f;
// The bar stands at least this far right of the image on a landscape page.
constexpr float LANDSCAPE_BAR_GAP = 0.06f;

// The page extent as the page's clearing last found it, without a round
// trip to the display server while it clears the page.
bool landscape_page(int32_t& status) {
  float x_extent = 0.7071f;
  float y_extent = 1.0f;
  pg_kept_page_extent(x_extent, y_extent, status);
  return y_extent / x_extent < 1.0f;
}

// Where the colour scale bar goes beside an image: the part of the graph
// page position the image may take, and on a landscape page how far right
// of the image the bar stands.
struct BarPlace {
  GS_REGION image_room;
  float gap = LANDSCAPE_BAR_GAP;
};

// On a landscape page the bar stands 0.06 right of the image, further
// where the numbers right of the image's frame would come against the
// bar's power-of-ten label (from 0.05 left of the bar) or against its label
// centred under it; its numbers stand a gap right of the bar. Else the bar
// stands from 0.1 to 0.125 under the image, its numbers under it and its
// label under them; its last number is centred on its right end and its
// power-of-ten label starts 0.01 beyond it, or half a character beyond
// that number. The image keeps room for all of it on the page and clear of
// the menu strip, which counts wherever it runs beside the graph page
// position or under it: the bar stands outside the page position. Where
// the gap clear of the image's numbers would leave the image less than a
// quarter of the page, the bar stands the least gap from it; its texts are
// never given up for the image.
BarPlace bar_place(const GS_REGION& gpp, const GS_REGION& data, float minimum, float maximum,
                   const IMAGE_RECORD& image, int32_t& status) {
  BarPlace place{gpp};
  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, status);
  if (status != STATUS_GOOD || !style.bar) return place;
  float x_extent = 0.7071f;
  float y_extent = 1.0f;
  pg_kept_page_extent(x_extent, y_extent, status);
  const bool landscape = y_extent / x_extent < 1.0f;
  const GS_REGION corner{gpp.x_min, gpp.y_max, gpp.x_min, gpp.y_max};
  const GS_REGION edges = gs_menu_strip_edges(corner, x_extent, y_extent, status);
  bool log_z = false;
  PG_INQ_LOGZSCALING(log_z, status);
  const GS_LUT_NUMBERS_ROOM numbers = gs_lut_numbers_room(landscape, log_z, minimum, maximum, status);
  float gaps[5] = {};
  GS_INQ_GRAPHLAYOUT(gaps[0], gaps[1], gaps[2], gaps[3], gaps[4], status);
  const GS_TEXT_STYLE label = gs_text_style(GS_TEXT_KIND::x_label, status);
  const std::string_view text = trim_blanks(image.z_axis_label);
  const bool labelled = label.draw && !text.empty() && label.height > 0.0f;
  if (labelled) PG_TEXTFONT(label.font, status);
  const float label_width = labelled ? gs_text_room(text, 0.0166667f * label.height, status).width : 0.0f;
  if (status != STATUS_GOOD) return place;

  GS_REGION& room = place.image_room;
  const float page_width = gpp.x_max - gpp.x_min;
  const float page_height = gpp.y_max - gpp.y_min;
  // The least the image keeps of the page position, so that its region
  // stays one.
  constexpr float LEAST_SHARE = 0.05f;
  if (landscape) {
    if (page_width > 2.0f * LANDSCAPE_BAR_ROOM) room.x_max -= LANDSCAPE_BAR_ROOM;
    const float frame_right =
        gs_frame_reach(gpp, data, image.x_axis_label, image.y_axis_label, status).right + 2.0f * GS_PAGE_EDGE_ROOM;
    const float clear = std::max({LANDSCAPE_BAR_GAP, numbers.factor_width > 0.0f ? frame_right + 0.05f : 0.0f,
                                 labelled ? frame_right + 0.5f * label_width - 0.0125f : 0.0f});
    // Right of the image: the bar and its numbers, its label centred under
    // it, its power-of-ten label from 0.05 left of it.
    const auto right_for = [&](float gap) {
      const float out = std::max({gap + 0.025f + (numbers.widest > 0.0f ? gaps[0] + numbers.widest : 0.0f),
                                  gap + 0.0125f + 0.5f * label_width,
                                  numbers.factor_width > 0.0f ? gap - 0.05f + numbers.factor_width : 0.0f});
      return edges.x_max - GS_PAGE_EDGE_ROOM - out;
    };
    // The gap that keeps the bar's texts clear of the image's numbers where
    // the page has room for it, else the least gap.
    place.gap = right_for(clear) - gpp.x_min >= 0.25f * page_width ? clear : LANDSCAPE_BAR_GAP;
    room.x_max = std::max(std::min(room.x_max, right_for(place.gap)), gpp.x_min + LEAST_SHARE * page_width);
    // Over the bar's top, which is the image's: its power-of-ten label,
    // from 0.01 over it or half a character over its highest number.
    if (numbers.factor_width > 0.0f) {
      const float top = y_extent - GS_PAGE_EDGE_ROOM - std::max(0.01f, numbers.cell) - numbers.cell;
      room.y_max = std::max(std::min(room.y_max, top), gpp.y_min + LEAST_SHARE * page_height);
    }
    return place;
  }
  const float beyond =
      std::max(0.5f * numbers.widest,
               numbers.factor_width > 0.0f
                   ? std::max(0.01f, 0.5f * numbers.widest + 0.5f * numbers.cell) + numbers.factor_width
                   : 0.0f);
  const float right = edges.x_max - GS_PAGE_EDGE_ROOM - beyond;
  room.x_max = std::max(std::min(room.x_max, right), gpp.x_min + LEAST_SHARE * page_width);
  const float numbers_reach = numbers.cell > 0.0f ? gaps[1] + numbers.cell : 0.0f;
  // Under the bar: its numbers and its label, and its power-of-ten label
  // from 0.05 under it.
  const float out = std::max(labelled ? 0.125f + gs_x_label_offset(numbers_reach, text, label.height, status) +
                                            0.5f * gs_label_cell(text, label.height, status)
                                      : 0.125f + numbers_reach,
                             numbers.factor_width > 0.0f ? 0.125f + 0.05f + numbers.cell : 0.0f);
  const float foot = edges.y_min + GS_PAGE_EDGE_ROOM + out;
  room.y_min = std::min(std::max(room.y_min, foot), gpp.y_max - LEAST_SHARE * page_height);
  return place;
}

// The colour scale bar right of the drawn image on a landscape page, the
// gap given from it, else below it; the colour-table style is changed for
// the bar alone.
void draw_scale_bar(const GS_REGION& image_page, float gap, float minimum, float maximum, const std::string& label,
                    int32_t& status) {
  GS_LUT_STYLE kept;
  GS_INQLUTSTYLE(kept, status);
  if (status != STATUS_GOOD) return;
  GS_LUT_STYLE bar = kept;
  if (landscape_page(status)) {
    bar.orientation = 1;
    bar.x_min = image_page.x_max + gap;
    bar.y_min = image_page.y_min;
    bar.x_max = image_page.x_max + gap + 0.025f;
    bar.y_max = image_page.y_max;
  } else {
    bar.orientation = 0;
    bar.x_min = image_page.x_min;
    bar.y_min = image_page.y_min - 0.125f;
    bar.x_max = image_page.x_max;
    bar.y_max = image_page.y_min - 0.1f;
  }
  GS_SET_LUTSTYLE(bar, status);
  GS_LUTSCALE(minimum, maximum, label, status);
  int32_t restore = STATUS_GOOD;
  GS_SET_LUTSTYLE(kept, restore);
}

}  // namespace

void GS_2DMIMAGE(const IMAGE_RECORD& image, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_2DMIMAGE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_image_ok(image, POSITION, status)) return;
  if (!PG_INQ_OPEN(status)) return;

  int32_t mode = 0;
  float minimum = 0.0f;
  float maximum = 1.0f;
  GS_INQ_IMAGESCALE(mode, minimum, maximum, status);

  const REGION_RECORD& roi = image.roi;
  GS_REGION idr;
  gs_pixel_edges(image.XAXIS.data(), image.dim.x, roi.x_start, roi.x_end, idr.x_min, idr.x_max);
  gs_pixel_edges(image.YAXIS.data(), image.dim.y, roi.y_start, roi.y_end, idr.y_min, idr.y_max);
  if (!(idr.x_min < idr.x_max) || !(idr.y_min < idr.y_max)) {
    IO_WRITE("GS_2DMIMAGE: image%roi%x, image%roi%x_end, image%roi_y_start, image%roi_y_end = " +
                 format_i(roi.x_start, 12) + format_i(roi.x_end, 12) + format_i(roi.y_start, 12) +
                 format_i(roi.y_end, 12),
             status);
    IO_WRITE("x_min_idr, x_max_idr, y_min_idr, y_max_idr = " + format_g(idr.x_min, 14, 7) +
                 format_g(idr.x_max, 14, 7) + format_g(idr.y_min, 14, 7) + format_g(idr.y_max, 14, 7),
             status);
  }
  GS_SET_IDR(idr.x_min, idr.y_min, idr.x_max, idr.y_max, status);
  GS_SET_DDDR(idr.x_min, idr.y_min, idr.x_max, idr.y_max, status);
  PG_DATAWINDOW(idr.x_min, idr.y_min, idr.x_max, idr.y_max, status);

  GS_REGION gpp;
  GS_INQ_GPP(gpp.x_min, gpp.y_min, gpp.x_max, gpp.y_max, status);
  bool keep_aspect = true;
  GS_INQ_IASPECT(keep_aspect, status);
  // The page is cleared first, so that the display server clears it while
  // the intensity range is settled; the bar's numbers take their room by
  // the range.
  GS_BACKGROUND(status);
  const bool settled = gs_settle_zrange(image, 1, mode, minimum, maximum, status);
  if (status != STATUS_GOOD) return;
  const BarPlace bar = bar_place(gpp, idr, minimum, maximum, image, status);
  const GS_REGION room = gs_frame_room(bar.image_room, idr, image.x_axis_label, image.y_axis_label, status);
  const GS_REGION page = gs_fitted_page(room, keep_aspect, IO_REGION_NX(roi), IO_REGION_NY(roi));
  GS_SET_DGPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  PG_VIEWPORT(page.x_min, page.y_min, page.x_max, page.y_max, status);

  if (settled) gs_masked_cells(image, minimum, maximum, status);

  GS_AXISFRAME(status);
  GS_GRID(status);
  GS_TITLE(image.title, status);
  GS_XLABEL(image.x_axis_label, status);
  draw_scale_bar(page, bar.gap, minimum, maximum, image.z_axis_label, status);
  GS_ATEXT(status);
  GS_ARROWS(status);
  GS_ALABELS(status);
  GS_YLABEL(image.y_axis_label, status);

  GS_SET_IMAGESCALE(mode, minimum, maximum, status);
}

void GS_2DIMAGE(IMAGE_RECORD& image, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_2DIMAGE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_image_ok(image, POSITION, status)) return;
  const bool mask_in_use = image.mask_defined;
  image.mask_defined = false;
  GS_2DMIMAGE(image, status);
  image.mask_defined = mask_in_use;
}
