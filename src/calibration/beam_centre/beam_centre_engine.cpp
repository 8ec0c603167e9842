/*
 * Turns positions and a method code into one beam centre in pixels. The result first copies the
 * incoming centre, so a method that lacks its positions hands the old one back. The Gaussian,
 * average and single-position cases set the centre in pixels and return from inside the switch.
 * The two ring fits take scaled copies of the positions and break out instead, and the code after
 * the switch brings their centre back to pixels.
 */
#include "calibration/beam_centre/beam_centre_engine.h"

#include <algorithm>

#include "calibration/beam_centre/beam_gaussian.h"
#include "calibration/beam_centre/circle_fit.h"
#include "dialogue/status.h"

namespace talvo {

namespace {

constexpr std::string_view kPosition = "Subroutine beam_centre_from_positions";

// The positions in metres, for the ring fits.
void in_metres(const BeamCentreInput& input, int32_t n, std::vector<float>& xm, std::vector<float>& ym) {
  // The caller keeps n within the length of both vectors, since the copy does not check it.
  xm.assign(input.x.begin(), input.x.begin() + n);
  ym.assign(input.y.begin(), input.y.begin() + n);
  for (int32_t i = 0; i < n; ++i) {
    xm[static_cast<std::size_t>(i)] *= input.x_pixel_size;
    ym[static_cast<std::size_t>(i)] *= input.y_pixel_size;
  }
}

}  // namespace

void beam_centre_from_positions(const BeamCentreInput& input, BeamCentreResult& result, int32_t& status) {
  result = BeamCentreResult{};
  result.x_beam = input.x_beam;
  result.y_beam = input.y_beam;
  if (status_bad_on_entry(status, kPosition)) return;
  const int32_t count = static_cast<int32_t>(std::min(input.x.size(), input.y.size()));
  const float px = input.x_pixel_size;
  const float py = input.y_pixel_size;
  std::vector<float> xm;
  std::vector<float> ym;
  float xc = 0.0f;
  float yc = 0.0f;

  switch (input.method) {
    case BEAM_GAUSSIAN: {
      if (count < 1 || input.data == nullptr) return;
      result.enough_positions = true;
      int32_t failed = 0;
      TVO_BEAMGAUSSIAN(*input.data, input.start_x, input.start_y, failed, result.x_beam, result.y_beam, status);
      result.fit_failed = failed != 0;
      return;
    }
    case BEAM_AVERAGED: {
      // A last unpaired position is ignored.
      const int32_t m = count / 2 * 2;
      // Five positions give m = 5 / 2 * 2 = 4 and one gives 0, which must stop here before the
      // division by m.
      if (m < 2) return;
      result.enough_positions = true;
      double sx = 0.0;
      double sy = 0.0;
      for (int32_t i = 0; i < m; ++i) {
        sx += input.x[static_cast<std::size_t>(i)];
        sy += input.y[static_cast<std::size_t>(i)];
      }
      result.x_beam = static_cast<float>(sx / m);
      result.y_beam = static_cast<float>(sy / m);
      return;
    }
    case BEAM_CIRCLE: {
      if (count < 3) return;
      result.enough_positions = true;
      in_metres(input, count, xm, ym);
      TVO_LSQCIRCLE(count, count, xm.data(), ym.data(), xc, yc, result.radius1, result.radial_error, status);
      break;
    }
    case BEAM_ELLIPSE: {
      if (count < 5) return;
      result.enough_positions = true;
      in_metres(input, count, xm, ym);
      TVO_LSQELLIPSE(count, count, xm.data(), ym.data(), xc, yc, result.radius1, result.radius2, result.angle,
                     result.radial_error, status);
      break;
    }
    case BEAM_GRAPHICAL: {
      if (count < 1) return;
      result.enough_positions = true;
      result.x_beam = input.x[0];
      result.y_beam = input.y[0];
      return;
    }
    default:
      return;
  }
  // Without this check a failed ring fit could replace the old centre with the zeros xc and yc
  // start from.
  if (status != STATUS_GOOD) return;
  // A fitted 0.05 m with pixels of 0.0001 m gives 500 pixels.
  result.x_beam = xc / px;
  result.y_beam = yc / py;
}

}  // namespace talvo
