/*
 * Draws a small text box describing a clicked point and works out the d-spacing that belongs to
 * it. The click is tested against the data window, then treated as an image pixel or as a point on
 * a graph, depending on the shape of the region. Both paths end in the same spacing formula, and
 * both draw in a temporary page-wide coordinate system. The window and viewport read at the start
 * are put back at the end, so later drawing and clicks keep their coordinates.
 */
#include "imageops/kit/data_readout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "dialogue/text/value_text.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/data_unit.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/shapes.h"
#include "imageops/kit/workbench_menu.h"
#include "maths/fitting/coordinates.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTextHeight = 0.018f;
constexpr int32_t kWhite = 2;
constexpr int32_t kBlue = 5;

// The limits may come in either order, as on a reversed axis, and both ends count as inside.
bool inside(float v, float low, float high) { return v >= std::min(low, high) && v <= std::max(low, high); }

std::string compact(float value) {
  std::string text;
  IO_RTOC(text, value);
  return std::string(talvo::trim_blanks(text));
}

std::string compact(int32_t value) {
  std::string text;
  IO_ITOC(text, value);
  return std::string(talvo::trim_blanks(text));
}

// A d-spacing worth showing: finite and positive.
std::optional<float> spacing(float wavelength, float theta) {
  const float s = std::sin(theta);
  // Written as a negated test so that a NaN is turned away along with zero and negative angles.
  if (!(s > 0.0f)) return std::nullopt;
  // Bragg's law for first order, with the wavelength in metres and the result in Angstroms:
  // 1.0e-10 m at theta = 30 degrees gives 1.0.
  const float d = wavelength / (2.0f * s) * 1.0e10f;
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

void box_and_style(float top, float width, float height, int32_t& status) {
  GS_FILLSTYLE(1, kWhite, status);
  GS_RECTANGLE(talvo::GS_REGION{0.0f, top - height, width, top}, false, true, status);
  GS_TEXTSTYLE(1, kBlue, kTextHeight, 1.0f, 0.0f, 3, 0, 0, 0.0f, 1.0f, status);
}

}  // namespace

namespace talvo {

std::optional<float> image_click_d_spacing(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment,
                                           float pixel_x, float pixel_y, float column_axis_value) {
  if (!experiment.beam_centre_defined || !experiment.distance_defined) return std::nullopt;
  if (data.image_type == 1) {
    // The click as a pixel position, so that calibrated axes still measure
    // from the beam centre in pixels.
    const float dx = (pixel_x - experiment.x_beam) * experiment.x_pixel_size;
    const float dy = (pixel_y - experiment.y_beam) * experiment.y_pixel_size;
    // A zero distance would divide by zero. A negative one passes here but gives a negative theta,
    // which spacing() rejects.
    if (!(experiment.sample_distance != 0.0f)) return std::nullopt;
    // The arctangent gives the full scattering angle, so it is halved: 0.1 m off centre at a
    // distance of 0.1 m is 45 degrees, hence theta = 22.5 degrees.
    const float theta = 0.5f * std::atan(std::sqrt(dx * dx + dy * dy) / experiment.sample_distance);
    return spacing(experiment.wavelength, theta);
  }
  // The axis value is the scattering angle in degrees, halved and turned into radians.
  if (data.image_type == 2) return spacing(experiment.wavelength, column_axis_value * 0.5f * kPi / 180.0f);
  return std::nullopt;
}

void show_click_readout(const IMAGE_RECORD& data, float x, float y, const EXPERIMENT_RECORD& experiment,
                        int32_t& status) {
  if (status != STATUS_GOOD) return;
  GS_REGION message;
  GS_REGION region;
  GS_REGION page;
  GS_INQ_MESSAGE(message.x_min, message.y_min, message.x_max, message.y_max, status);
  GS_INQ_DDDR(region.x_min, region.y_min, region.x_max, region.y_max, status);
  GS_INQ_DGPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  // Leaving here is harmless to later drawing because no window has been changed yet.
  if (status != STATUS_GOOD) return;
  const float top = message.y_max;
  if (!inside(x, region.x_min, region.x_max) || !inside(y, region.y_min, region.y_max)) return;

  PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
  const REGION_RECORD& roi = data.roi;
  // A region more than one pixel wide and high is read as an image; a single row or column is read
  // as a graph.
  if (roi.x_end > roi.x_start && roi.y_end > roi.y_start) {
    float pixel_x = 0.0f;
    float pixel_y = 0.0f;
    MA_DC2PIXC(data.dim.x, roi.x_end, data.XAXIS.data(), x, pixel_x, status);
    MA_DC2PIXC(data.dim.y, roi.y_end, data.YAXIS.data(), y, pixel_y, status);
    // Fractional position 4.3 lies in pixel 5. A click on the far edge would give one pixel too
    // many, so the region end caps it.
    const int32_t column = std::min(static_cast<int32_t>(pixel_x) + 1, roi.x_end);
    const int32_t row = std::min(static_cast<int32_t>(pixel_y) + 1, roi.y_end);
    // The box is made taller to hold a fourth line, even if no d-spacing comes out in the end.
    const bool geometry = experiment.beam_centre_defined && experiment.distance_defined;
    box_and_style(top, 0.16f, geometry ? 0.09f : 0.07f, status);
    PG_TEXT(0.0f, top - 0.02f, " X = " + compact(column), status);
    PG_TEXT(0.0f, top - 0.04f, " Y = " + compact(row), status);
    PG_TEXT(0.0f, top - 0.06f, "  I = " + compact(data.data[data.index(column, row)]), status);
    if (geometry) {
      if (data.image_type == 6) {
        PG_TEXT(0.0f, top - 0.08f, "  d = " + compact(x) + " A", status);
      } else if (const auto d = image_click_d_spacing(data, experiment, pixel_x, pixel_y,
                                                      data.XAXIS[static_cast<std::size_t>(column - 1)])) {
        PG_TEXT(0.0f, top - 0.08f, "  d = " + compact(*d), status);
      }
    }
  } else {
    bool x_linear = true;
    bool y_linear = true;
    GS_INQ_DATALOGLIN(x_linear, y_linear, status);
    // On a logarithmic axis the click arrives as a power of ten, so 2 is shown as 100.
    const float shown_x = x_linear ? x : std::pow(10.0f, x);
    const float shown_y = y_linear ? talvo::gs_data_y(y) : std::pow(10.0f, y);
    box_and_style(top, 0.14f, 0.07f, status);
    PG_TEXT(0.0f, top - 0.02f, " X = " + compact(shown_x), status);
    PG_TEXT(0.0f, top - 0.04f, " Y = " + compact(shown_y), status);
    // The axis label is what tells that x is a scattering angle; with another label no d-spacing
    // is written.
    if (experiment.wavelength_defined && trim_blanks(data.x_axis_label) == "2-Theta Angle (Degrees)") {
      if (const auto d = spacing(experiment.wavelength, shown_x * 0.5f * kPi / 180.0f)) {
        PG_TEXT(0.0f, top - 0.06f, "  d = " + compact(*d), status);
      }
    }
  }
  GS_UPDATE(status);
  PG_DATAWINDOW(region.x_min, region.y_min, region.x_max, region.y_max, status);
  PG_VIEWPORT(page.x_min, page.y_min, page.x_max, page.y_max, status);
}

}  // namespace talvo
