/*
 * Turns a cake region in radians and metres into lines and elliptical arcs in pixel coordinates.
 * The region drawn last is kept in the calibration state with its own beam centre and pixel sizes,
 * so it can be drawn again after the experiment's geometry has changed. The command takes its
 * region from the keys and goes through the same routine, so it replaces the kept outline too.
 */
#include "calibration/cake/cake_outline.h"

#include <cmath>

#include "calibration/cake/cake_menu_loop.h"
#include "calibration/calibration_state.h"
#include "calibration/integration/integration_binning.h"
#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/shapes.h"

namespace {

using namespace talvo;

constexpr int32_t kArcSegments = 100;

// The edges and arcs of one outline (step 2 and steps 4 to 7 of a draw).
void draw_outline(const CAKE_OUTLINE& o, int32_t& status) {
  // Without pixel sizes there is no way from metres to pixels.
  if (!(o.x_pixel_size > 0.0f) || !(o.y_pixel_size > 0.0f)) return;
  const CAKE_REGION& r = o.region;
  // Each axis is scaled by its own pixel size: a limit of 0.01 m with pixels of 0.0001 m by 0.0002
  // m becomes 100 pixels in x and 50 in y.
  const float in_x = r.inner_limit / o.x_pixel_size;
  const float in_y = r.inner_limit / o.y_pixel_size;
  const float out_x = r.outer_limit / o.x_pixel_size;
  const float out_y = r.outer_limit / o.y_pixel_size;
  // The angle belongs to the detector plane, not the pixel grid: with radii of 100 and 50 pixels,
  // 45 degrees ends about 70.7 across and 35.4 up from the beam.
  auto edge = [&](float phi) {
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    GS_LINE(o.x_beam + in_x * c, o.y_beam + in_y * s, o.x_beam + out_x * c, o.y_beam + out_y * s, status);
  };
  edge(r.start_azimuth);
  if (!cake_full_turn(r.start_azimuth, r.end_azimuth)) edge(r.end_azimuth);
  // With an inner limit of 0 the edges start at the beam centre and there is no inner arc to draw.
  if (r.inner_limit > 0.0f)
    GS_ARCELLIPSE(o.x_beam, o.y_beam, in_x, in_y, r.start_azimuth, r.end_azimuth, true, false, kArcSegments, status);
  if (r.outer_limit > 0.0f)
    GS_ARCELLIPSE(o.x_beam, o.y_beam, out_x, out_y, r.start_azimuth, r.end_azimuth, true, false, kArcSegments,
                  status);
}

}  // namespace

namespace talvo {

bool cake_full_turn(float start_azimuth, float end_azimuth) {
  // The tolerance absorbs float rounding: 0 to 6.2832 counts as a full turn. Equal azimuths do
  // not, nor does a turn given backwards.
  return std::fabs((end_azimuth - REBIN_TWO_PI) - start_azimuth) <= 0.0001f;
}

}  // namespace talvo

void TVO_DRAW_CAKE(bool redraw_previous, const EXPERIMENT_RECORD& experiment, float start_azimuth,
                   float end_azimuth, float inner_limit, float outer_limit, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_DRAW_CAKE V0.4")) return;
  // A reference into the shared state, so the assignments below change what the next call redraws.
  CAKE_OUTLINE& kept = calibration_state().cake_outline;
  // Without a window there is nothing to draw on; the region is still kept
  // as the outline to draw again.
  if (!PG_INQ_OPEN(status)) {
    kept = CAKE_OUTLINE{true, CAKE_REGION{start_azimuth, end_azimuth, inner_limit, outer_limit},
                        experiment.x_pixel_size, experiment.y_pixel_size, experiment.x_beam, experiment.y_beam};
    return;
  }
  cake_clip_to_display(status);
  PG_CLIP(true, status);

  // Must come before the fields are overwritten, since it draws from the same record.
  if (redraw_previous && kept.kept) {
    cake_outline_style(status);
    draw_outline(kept, status);
  }
  kept.kept = true;
  kept.region = CAKE_REGION{start_azimuth, end_azimuth, inner_limit, outer_limit};
  kept.x_pixel_size = experiment.x_pixel_size;
  kept.y_pixel_size = experiment.y_pixel_size;
  kept.x_beam = experiment.x_beam;
  kept.y_beam = experiment.y_beam;
  // The beam mark is drawn even when missing pixel sizes make draw_outline return without lines.
  GS_MARK(experiment.x_beam, experiment.y_beam, 4.0f, status);
  cake_outline_style(status);
  draw_outline(kept, status);
  // Clipping is switched off again so that later drawing outside the image is not cut.
  PG_CLIP(false, status);
}

void TVO_DRAW_CAKE_CMD(const EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_DRAW_CAKE_CMD V0.2")) return;
  CAKE_REGION r;
  cake_read_keys(r, status);
  TVO_DRAW_CAKE(false, experiment, r.start_azimuth, r.end_azimuth, r.inner_limit, r.outer_limit, status);
}
