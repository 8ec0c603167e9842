/*
 * Scales simulated intensities by the loss that beam polarisation causes at each scattering angle.
 * TVO_POLARISATION shows the experiment geometry in a form, converts the accepted values back to
 * metres in the experiment record, and then calls apply_polarisation, which reads them from there.
 * That function visits the region of interest and takes a factor for each element from
 * polarisation_factor. The record must therefore be updated before the data are changed.
 */
#include "imageops/polarisation_effect.h"

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"
#include "imageops/record_guards.h"

namespace talvo {

// At the beam itself both angles stay 0 and the factor is 0.5 * (1 + 1) = 1. At a scattering angle
// of 45 degrees with polarisation 1, an element along X gets 0.5 * (1 + 0.5 - 0.5) = 0.5 and one
// along Y gets 0.5 * (1 + 0.5 + 0.5) = 1. For a polarisation between -1 and 1 the factor stays
// between 0 and 1.
float polarisation_factor(float polarisation, float dx, float dy, float distance) {
  const float r = std::sqrt(dx * dx + dy * dy);
  float phi = 0.0f;
  float two_theta = 0.0f;
  if (r > 0.0f) {
    phi = std::atan2(dy, dx);
    two_theta = std::atan2(r, distance);
  }
  const float c = std::cos(two_theta);
  const float s = std::sin(two_theta);
  return 0.5f * (1.0f + c * c - polarisation * std::cos(2.0f * phi) * s * s);
}

// Works in place, so a second call multiplies the factor in again. The experiment must hold the
// pixel sizes and the distance in the same unit, since only their ratio enters the angles.
void apply_polarisation(const EXPERIMENT_RECORD& e, IMAGE_RECORD& image) {
  const REGION_RECORD& r = image.roi;
  const bool variances = holds_variances(image);
  for (int32_t y = r.y_start; y <= r.y_end; ++y) {
    // Pixel j covers j - 1 to j in pixel coordinates, so its centre is at j - 0.5. With the beam
    // at 100.5, pixel 101 has an offset of exactly 0.
    const float dy = (static_cast<float>(y) - 0.5f - e.y_beam) * e.y_pixel_size;
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      const float dx = (static_cast<float>(x) - 0.5f - e.x_beam) * e.x_pixel_size;
      const float f = polarisation_factor(e.polarisation, dx, dy, e.sample_distance);
      const std::size_t i = image.index(x, y);
      image.data[i] *= f;
      if (variances) image.variances[i] *= f * f;
    }
  }
}

}  // namespace talvo

using namespace talvo;

namespace {

const std::vector<std::string>& polarisation_help() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const std::vector<std::string> text = {
      std::string(37, '-'),
      "POLARISATION EFFECT Command Form Help",
      std::string(37, '-'),
      " ",
      "This form controls the application of the effect of",
      "polarisation, which reduces the intensities within the",
      "region of interest of the current data. It is meant for",
      "simulating data. The effect applies to Bragg scattered",
      "intensity, but not for example to fluorescence.",
      "The reduction at high scattering angles is purely",
      "geometrical, so the wavelength does not matter.",
      " ",
      "The variables:",
      " ",
      "POLARISATION: The polarisation factor: the ratio of",
      "horizontal to vertical polarisation of the beam.",
      " ",
      "X PIXEL SIZE: The size of a pixel in the horizontal",
      "(X) direction, in microns.",
      " ",
      "Y PIXEL SIZE: The size of a pixel in the vertical (Y)",
      "direction, in microns.",
      " ",
      "DISTANCE: The distance from the sample to the",
      "detector, in millimetres.",
      " ",
      "X-BEAM CENTRE: The horizontal (X) pixel coordinate of",
      "the main beam on the detector plane.",
      " ",
      "Y-BEAM CENTRE: The vertical (Y) pixel coordinate of",
      "the main beam on the detector plane.",
      " ",
      "Click \"O.K.\" to apply the effect with these values,",
      "which are also kept as the experimental geometry;",
      "\"CANCEL\" changes nothing.",
      " ",
      std::string(16, '-'),
      "END OF HELP TEXT",
      std::string(16, '-'),
      " "};
  return text;
}

}  // namespace

void TVO_POLARISATION(EXPERIMENT_RECORD& experiment, IMAGE_RECORD& image, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_POLARISATION V0.2 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(image, nullptr, position, status)) return;

  GS_FORM_ITEMS items(11);
  // Each add_real call returns the position of its item, which is used after the form closes to
  // read the answer from real_values. The record holds metres while the form shows microns and
  // millimetres: a pixel size of 0.0001 is shown as 100, and a distance of 0.25 as 250.
  const std::size_t p = items.add_real("POLARISATION", "POLARISATION FACTOR",
                                       "Enter ratio of horizontal to vertical polarisation", true, -1.0f, 1.0f,
                                       experiment.polarisation);
  const std::size_t px = items.add_real("X PIXEL SIZE", "SIZE OF PIXEL IN X-DIRECTION (MICRONS)",
                                        "Enter horizontal size of pixels in microns", true, 0.0001f, 1.0e6f,
                                        experiment.x_pixel_size * 1.0e6f);
  const std::size_t py = items.add_real("Y PIXEL SIZE", "SIZE OF PIXEL IN Y-DIRECTION (MICRONS)",
                                        "Enter vertical size of pixels in microns", true, 0.0001f, 1.0e6f,
                                        experiment.y_pixel_size * 1.0e6f);
  const std::size_t d = items.add_real("DISTANCE", "SAMPLE TO \"DETECTOR\" DISTANCE (MM)",
                                       "Enter sample to detector distance (mm)", true, 0.1f, 10000.0f,
                                       experiment.sample_distance * 1000.0f);
  // The beam coordinates carry no limits, so the beam may lie off the detector, even at negative
  // pixel coordinates.
  const std::size_t bx = items.add_real("X-BEAM CENTRE", "X-PIXEL COORDINATE OF DIRECT BEAM",
                                        "Enter X-pixel coordinate of centre of the direct beam", false, 0.0f, 0.0f,
                                        experiment.x_beam);
  const std::size_t by = items.add_real("Y-BEAM CENTRE", "Y-PIXEL COORDINATE OF DIRECT BEAM",
                                        "Enter Y-pixel coordinate of centre of the direct beam", false, 0.0f, 0.0f,
                                        experiment.y_beam);
  int32_t result = GS_FORM_OK;
  GS_FORM({"CONTROL OF POLARISATION EFFECT", "PARAMETERS"}, polarisation_help(), items, result, status);
  // This is the only way out after the form without changes: an error or an answer other than OK
  // returns before the record or the data are written.
  if (status != STATUS_GOOD || result != GS_FORM_OK) return;

  // The divisions undo the factors used to fill the form and must match them, or the geometry
  // would shift each time the form is accepted.
  experiment.polarisation = items.real_values[p];
  experiment.x_pixel_size = items.real_values[px] / 1.0e6f;
  experiment.y_pixel_size = items.real_values[py] / 1.0e6f;
  experiment.sample_distance = items.real_values[d] / 1000.0f;
  experiment.x_beam = items.real_values[bx];
  experiment.y_beam = items.real_values[by];
  // Accepting the form counts as defining these quantities, even where the offered values were
  // left as they were.
  experiment.pixel_sizes_defined = true;
  experiment.polarisation_defined = true;
  experiment.distance_defined = true;
  experiment.beam_centre_defined = true;

  // The working message is only a courtesy: without a window the data are
  // still changed.
  int32_t shown = STATUS_GOOD;
  GS_FPROMPT(2, 2, {"WORKING: CALCULATING POLARISATION", "EFFECT ON INTENSITY VALUES"}, shown);
  GS_UPDATE(shown);
  apply_polarisation(experiment, image);
}
