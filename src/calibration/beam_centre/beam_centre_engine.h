// The beam centre from positions the user gave on the image, for the
// methods of the beam-centre menu that compute it: the centre of a fitted
// direct-beam mark, the mean of symmetric pairs, the centre of a circle or
// ellipse through points on one ring, or the one position itself. No
// question is asked and nothing is drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "calibration/beam_centre/beam_centre_menu.h"
#include "dialogue/records.h"

namespace talvo {

struct BeamCentreInput {
  // BEAM_GAUSSIAN, BEAM_AVERAGED, BEAM_CIRCLE, BEAM_ELLIPSE or
  // BEAM_GRAPHICAL; any other method leaves the centre as it was.
  int32_t method = BEAM_NO_CHANGE;
  // Positions in the image's pixel coordinates.
  std::vector<float> x;
  std::vector<float> y;
  // The centre before the method, in pixels.
  float x_beam = 0.0f;
  float y_beam = 0.0f;
  // Metres; the ring fits work in metres so that the radii come out in
  // metres.
  float x_pixel_size = 1.0f;
  float y_pixel_size = 1.0f;
  // The image and the pixel (1-based) the direct-beam fit starts from.
  const IMAGE_RECORD* data = nullptr;
  int32_t start_x = 1;
  int32_t start_y = 1;
};

struct BeamCentreResult {
  // The positions the method needs were there (one for the mark and the
  // single position, a pair for the mean, three for the circle, five for
  // the ellipse); otherwise the centre is the one before.
  bool enough_positions = false;
  // The direct-beam fit found no clear peak or did not converge.
  bool fit_failed = false;
  float x_beam = 0.0f;
  float y_beam = 0.0f;
  // The circle writes radius1 and radial_error, the ellipse radius1,
  // radius2, angle and radial_error (metres and radians).
  float radius1 = 0.0f;
  float radius2 = 0.0f;
  float angle = 0.0f;
  float radial_error = 0.0f;
};

// A bad status from a fit is returned with the result's centre as it was.
void beam_centre_from_positions(const BeamCentreInput& input, BeamCentreResult& result, int32_t& status);

}  // namespace talvo
