// The calibrant refinement without questions: from positions on the first
// ring of a calibrant image and the calibrant's d-spacings, the distance,
// wavelength, beam centre and detector tilt (and on request the
// polarisation factor), refined in stages of more and more rings. Nothing
// is drawn here: what a window shows while the stages run goes to a display
// that the caller supplies.
#pragma once

#include <cstdint>
#include <vector>

#include "calibration/calibration_state.h"
#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {

// A ring as an ellipse (or circle): centre, radii, axis angle of radius1
// and, for a fitted ring, the radial error of one coordinate. Metres and
// radians.
struct RingShape {
  float x_centre = 0.0f;
  float y_centre = 0.0f;
  float radius1 = 0.0f;
  float radius2 = 0.0f;
  float angle = 0.0f;
  float error = 0.0f;
};

struct CalibrantInput {
  const IMAGE_RECORD* data = nullptr;
  // The starting geometry: pixel sizes, distance, wavelength, centre, tilt
  // and polarisation.
  EXPERIMENT_RECORD start;
  // Metres, in ring order; at least one.
  std::vector<float> dspacings;
  // Three or more positions on the first ring, in pixel coordinates.
  std::vector<float> x;
  std::vector<float> y;
  // Sections, rejection, diagnostics and what is refined.
  CALIBRANT_SETTINGS settings;
  // The calibrant's rings lie close together (paraffin wax, sodium
  // chloride): the search band is half as wide.
  bool close_rings = false;
};

enum class CalibrantOutcome {
  REFINED,
  // The distance that the first ring gives is more than 20 % from the
  // starting one (or none at all): the refinement does not start.
  POOR_START,
};

struct CalibrantResult {
  CalibrantOutcome outcome = CalibrantOutcome::REFINED;
  // The refined geometry; on an early end, the geometry as far as it got.
  EXPERIMENT_RECORD experiment;
  // The circle (3 or 4 positions) or ellipse through the positions.
  RingShape clicked;
  // Rings taken into the last stage.
  int32_t rings = 0;
  bool polarisation_refined = false;
  // Pixels by which the last stage's fit moved the rings from where they
  // were searched; converged when that is at most one pixel.
  float last_shift = 0.0f;
  bool converged = true;
};

// What a window shows while the refinement runs; the default shows nothing.
class CalibrantDisplay {
 public:
  virtual ~CalibrantDisplay() = default;
  // The shape through the positions and the geometry it gives.
  virtual void clicked_shape(const RingShape&, int32_t /*positions*/, const EXPERIMENT_RECORD&, int32_t&) {}
  // A predicted ring and, with_band, the edges of its search band of half
  // width band (metres).
  virtual void ring(const EXPERIMENT_RECORD&, const RingShape&, float /*band*/, bool /*with_band*/, int32_t&) {}
  // A box saying what is being worked on.
  virtual void working(const char* /*text*/, int32_t&) {}
  virtual void update(int32_t&) {}
  // The coordinates found on rings 1 .. rings.
  virtual void coordinates(const EXPERIMENT_RECORD&, int32_t /*rings*/, int32_t&) {}
  // The geometry after a stage; final after the last one.
  virtual void refined(const EXPERIMENT_RECORD&, bool /*final*/, int32_t&) {}
  // The image drawn again with the coordinates of rings 1 .. rings.
  virtual void redraw(const EXPERIMENT_RECORD&, int32_t /*rings*/, int32_t&) {}
};

// Runs the stages on the run's ring store, which holds the coordinates of
// the last stage afterwards. The fits write their diagnostic lines when the
// settings ask for full information.
void calibrant_refinement(const CalibrantInput& input, CalibrantDisplay& display, CalibrantResult& result,
                          int32_t& status);

}  // namespace talvo
