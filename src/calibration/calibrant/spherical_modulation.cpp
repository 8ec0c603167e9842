// Modulation of an image by the sine of the azimuth from a meridian.
#include "calibration/calibrant/spherical_modulation.h"

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/widgets/warning_boxes.h"

namespace {
constexpr const char* kSphericalModulationPosition = "Subroutine TVO_SPHERICAL_MOD V0.1";
// Only turns the meridian into degrees for the console line; the modulation itself works in
// radians and does not depend on this value.
constexpr double kSphericalModulationPi = 3.1415925;

// Does nothing when no graphics session is open. The query gets its own status variable, so its
// outcome does not reach the caller's status.
void modulation_rubber_band(bool on, const talvo::EXPERIMENT_RECORD& e, int32_t& status) {
  int32_t s = talvo::STATUS_GOOD;
  if (!PG_INQ_OPEN(s)) return;
  if (on) {
    PG_SET_RUBBERBAND(talvo::GS_WINDOW_WORKSTATION, 1, e.x_beam, e.y_beam, status);
  } else {
    PG_SET_RUBBERBAND(talvo::GS_WINDOW_WORKSTATION, 0, 0.0f, 0.0f, status);
  }
}
}  // namespace

namespace talvo {

void apply_spherical_modulation(float x_beam, float y_beam, double meridian, IMAGE_RECORD& data) {
  for (int32_t j = data.roi.y_start; j <= data.roi.y_end; ++j) {
    // Indices count from 1 and a pixel's centre lies half a pixel below its index: with y_beam =
    // 100.0, row 101 gives ey = 100.5 - 100.0 = 0.5.
    const double ey = (j - 0.5) - y_beam;
    for (int32_t i = data.roi.x_start; i <= data.roi.x_end; ++i) {
      const double ex = (i - 0.5) - x_beam;
      const double alpha = (std::abs(ex) < 1.0e-12 && std::abs(ey) < 1.0e-12) ? 0.0 : std::atan2(ey, ex);
      float& value = data.data[data.index(i, j)];
      // The absolute value gives both sides of the meridian line the same weight: pixels on the
      // line go to 0, those at right angles to it keep their value, and 30 degrees away from it
      // the factor is 0.5.
      value = static_cast<float>(value * std::abs(std::sin(alpha - meridian)));
    }
  }
}

}  // namespace talvo

void TVO_SPHERICAL_MOD(const talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& data, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kSphericalModulationPosition)) return;
  IO_IMAGE_CHECK(data, status);
  if (status != STATUS_GOOD) return status_fail(status, TVO_BASE + status, kSphericalModulationPosition);

  GS_MARK(experiment.x_beam, experiment.y_beam, 2.0f, status);
  modulation_rubber_band(true, experiment, status);
  if (status != STATUS_GOOD) return;
  std::vector<float> x(1, 0.0f);
  std::vector<float> y(1, 0.0f);
  int32_t count = 0;
  const std::vector<std::string> info = {"Click on meridian "};
  GS_INPS_FCOORDINATES(true, data, "CLICK ON MERIDIAN", 1, info, false, 1, count, x, y, status);
  // An escape counts as a normal end: the status is set back to good before the rubber band is
  // switched off, and the data have not been touched yet.
  if (status == STATUS_USER_ESCAPE) {
    status = STATUS_GOOD;
    modulation_rubber_band(false, experiment, status);
    return;
  }
  if (status != STATUS_GOOD) return;
  modulation_rubber_band(false, experiment, status);
  if (count < 1) return;
  GS_LINESTYLE(1, 1.0f, 3, status);
  GS_LINE(experiment.x_beam, experiment.y_beam, x[0], y[0], status);
  GS_UPDATE(status);
  if (status != STATUS_GOOD) return;

  const double dx = x[0] - experiment.x_beam;
  const double dy = y[0] - experiment.y_beam;
  // A click on the beam centre gives no direction for atan2 to measure, so the command stops with
  // a warning before the data are modulated.
  if (std::abs(dx) < 1.0e-12 && std::abs(dy) < 1.0e-12) {
    GS_FWARNING(1, 1, {"Meridian point must not be on beam centre"}, status);
    return;
  }
  const double meridian = std::atan2(dy, dx);
  console_write("Meridian angle (degrees) = " + format_f(meridian * 180.0 / kSphericalModulationPi, 12, 5), true);
  apply_spherical_modulation(experiment.x_beam, experiment.y_beam, meridian, data);
}
