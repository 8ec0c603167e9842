/*
 * Refines a detector geometry from calibrant lines on a polar image by alternating line searches
 * with least-squares fits. Two clicked columns give a rough distance and offset that place the
 * windows of the first search; positions found on both lines at equal azimuth then give a better
 * start for the first fit. Later stages search again with the geometry just fitted, adding lines
 * while the d-spacing list has more. The ring store is the shared state: a search fills it, and
 * the pairing, marking and convergence check read it, so they must come after a search. The
 * experiment record carries the geometry from step to step.
 */
#include "calibration/kr19/kr19_calibration.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calibration/kr19/kr19_calibrant_fit.h"
#include "calibration/kr19/kr19_line_search.h"
#include "maths/fitting/fit_stopped.h"
#include "calibration/beam_centre/ring_store.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/images/image_display.h"
#include "graphics/system/graphs/plot_data.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {

using namespace talvo;

constexpr const char* kKr19CalibrationPosition = "Subroutine TVO_KR19_CALIBRANT4 V0.1";
constexpr float kKr19Pi = 3.1415925f;
constexpr float kKr19TwoPi = 6.283185f;
constexpr int32_t kSections = 90;
constexpr float kKr19Degrees = 180.0f / kKr19Pi;

std::string e14(double value) { return format_e(value, 14, 5, 1); }

// Bragg's law gives the scattering angle as twice asin(wavelength / 2d), and its tangent times the
// distance is the line's radius on an untilted detector. Wavelength and d must share one unit.
// With wavelength 1e-10 and d 2e-10 the ratio is 0.25 and the result about 0.553. A d below half
// the wavelength makes asin return NaN.
float kr19_cone_tangent(const EXPERIMENT_RECORD& e, float d) {
  return std::tan(2.0f * std::asin(e.wavelength / (2.0f * d)));
}

// Largest distance, in columns, by which a line moved between the geometry
// `searched` that placed its search window and the geometry `fitted`, taken
// at every position found on the lines that the last fit used.
float line_shift(const EXPERIMENT_RECORD& searched, const EXPERIMENT_RECORD& fitted) {
  const CALIBRATION_RING_COMMON& store = calibration_rings();
  const int32_t lines = std::min(store.NUM_RINGS, RING_STORE_MAX_RINGS);
  int64_t count = 0;
  for (int32_t l = 1; l <= lines; ++l) count += store.NUM_COORDINATES[static_cast<std::size_t>(l - 1)];
  // With no stored positions there is nothing to compare, and the zero returned counts as
  // converged in the caller.
  if (count < 1) return 0.0f;
  // The fit's own residuals (millimetres) under either geometry.
  auto residuals = [&](const EXPERIMENT_RECORD& e, std::vector<float>& r) {
    const float px = e.x_pixel_size;
    // The order must match the parameter list of the residual routine, and the beam goes from
    // pixels to metres on the way.
    const float p[7] = {e.detector_offset, e.x_beam * px, e.y_beam * px, e.sample_distance,
                        e.wavelength,      e.tilt_plane_rotation, e.tilt_angle};
    r.assign(static_cast<std::size_t>(count), 0.0f);
    int32_t stop = 0;
    int32_t status = STATUS_GOOD;
    const DIM_RECORD dim{static_cast<int32_t>(count), 1};
    const REGION_RECORD region{1, 1, static_cast<int32_t>(count), 1};
    // The routine takes its record as an untyped, non-const pointer, hence the cast; image data,
    // mask and work pointers are null.
    TVO_KR19_LSQCALIBRANT_RESIDUALS(const_cast<EXPERIMENT_RECORD*>(&e), false, dim, region, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, 7, p, static_cast<int32_t>(count), 1, false, stop,
                                    r.data(), status);
  };
  std::vector<float> before;
  std::vector<float> after;
  residuals(searched, before);
  residuals(fitted, after);
  double largest = 0.0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Both residuals belong to the same found point, so the point's own scatter largely cancels
    // and what remains is the movement of the line's cone. Non-finite differences are left out of
    // the maximum.
    const double moved = std::fabs(static_cast<double>(before[i]) - after[i]);
    if (std::isfinite(moved)) largest = std::max(largest, moved);
  }
  // Millimetres become metres, then columns: 0.15 mm with pixels of 0.0001 m gives 1.5 columns.
  return static_cast<float>(largest / 1000.0 / fitted.x_pixel_size);
}

// Marks every found position of lines 1 .. lines, then flushes.
void mark_lines(int32_t lines, int32_t& status) {
  // Line l and position k count from 1, as at(k, l) expects, while NUM_COORDINATES is indexed from
  // 0.
  const CALIBRATION_RING_COMMON& store = calibration_rings();
  for (int32_t l = 1; l <= lines; ++l)
    for (int32_t k = 1; k <= store.NUM_COORDINATES[static_cast<std::size_t>(l - 1)]; ++k)
      GS_MARK(store.LINE_X_COORDINATES[CALIBRATION_RING_COMMON::at(k, l)],
              store.LINE_Y_COORDINATES[CALIBRATION_RING_COMMON::at(k, l)], 1.0f, status);
  GS_UPDATE(status);
}

// Overwrites the positions, azimuths and intensities in the ring store with those found near where
// the given geometry predicts the lines. Whatever still needs the previous positions must run
// before this call.
void search(const IMAGE_RECORD& data, float start_azimuth, float end_azimuth, int32_t lines, const float* dspacings,
            float half_width, const EXPERIMENT_RECORD& experiment, bool redraw, bool display, int32_t& status) {
  CALIBRATION_RING_COMMON& store = calibration_rings();
  TVO_FIND_LINES(data, experiment, RING_STORE_MAX_RINGS, lines, dspacings, half_width, start_azimuth, end_azimuth,
                 kSections, RING_STORE_MAX_COORDINATES, store.NUM_COORDINATES.data(), store.LINE_X_COORDINATES.data(),
                 store.LINE_Y_COORDINATES.data(), store.RING_INTENSITIES.data(), store.RING_AZIMUTHS.data(), status);
  if (status != STATUS_GOOD || !display) return;
  // Redrawing clears the way for new marks; the first search passes false and marks the image as
  // it already stands.
  if (redraw) GS_2DMIMAGE(data, status);
  mark_lines(lines, status);
}

// The wavelength flag is separate from refine, so the stages can hold the wavelength fixed even
// when refine.wavelength is set.
void fit(int32_t lines, const float* dspacings, const KR19_REFINE& refine, bool wavelength,
         EXPERIMENT_RECORD& experiment, int32_t& status) {
  TVO_KR19_LSQCALIBRANT(RING_STORE_MAX_RINGS, lines, dspacings, refine.offset, refine.beam, refine.distance,
                        wavelength, refine.tilt, experiment, status);
}

// The console lines of a stage; label is "2", "4", "8" or "all".
void report(const std::string& label, bool with_distance, bool with_wavelength, const EXPERIMENT_RECORD& e) {
  const std::string from = " from " + label + " rings = ";
  say("INFO: Detector offset (metres)" + from + e14(e.detector_offset));
  say("INFO: Detector offset (pixels)" + from + e14(e.detector_offset / e.x_pixel_size));
  say("INFO: X beam centre (pixels)" + from + e14(e.x_beam));
  say("INFO: Y beam centre (pixels)" + from + e14(e.y_beam));
  if (with_distance) say("INFO: Detector distance" + from + e14(e.sample_distance));
  if (with_wavelength) say("INFO: Wavelength from all rings (Angstroms) = " + e14(e.wavelength * 1.0e10));
  say("INFO: Tilt plane rotation angle (degrees) = " + e14(e.tilt_plane_rotation * kKr19Degrees));
  say("INFO: Tilt angle (degrees) = " + e14(e.tilt_angle * kKr19Degrees));
}

}  // namespace

namespace talvo {

void kr19_line_pairs(KR19_LINE_PAIRS& pairs) {
  const CALIBRATION_RING_COMMON& store = calibration_rings();
  pairs.count = 0;
  pairs.kmin = 0;
  pairs.kmax = 0;
  // Start values beyond real columns let the first pair set both kmin and kmax.
  float smallest = 1.0e30f;
  float largest = -1.0e30f;
  const int32_t n1 = std::min(store.NUM_COORDINATES[0], RING_STORE_MAX_COORDINATES);
  const int32_t n2 = std::min(store.NUM_COORDINATES[1], RING_STORE_MAX_COORDINATES);
  int32_t i = 1;
  int32_t k = 1;
  while (i <= n1 && k <= n2) {
    const float a1 = store.RING_AZIMUTHS[CALIBRATION_RING_COMMON::at(i, 1)];
    const float a2 = store.RING_AZIMUTHS[CALIBRATION_RING_COMMON::at(k, 2)];
    // The comparison is exact, so a section must have the identical float azimuth on both lines to
    // pair.
    if (a1 == a2) {
      const float x1 = store.LINE_X_COORDINATES[CALIBRATION_RING_COMMON::at(i, 1)];
      const float x2 = store.LINE_X_COORDINATES[CALIBRATION_RING_COMMON::at(k, 2)];
      const int32_t p = pairs.count++;
      pairs.first_x[p] = x1;
      pairs.separation[p] = std::fabs(x2 - x1);
      pairs.azimuth[p] = a1;
      // kmin and kmax are stored counting from 1, leaving 0 to mean no pair; on equal columns the
      // earlier pair is kept.
      if (x2 < smallest) {
        smallest = x2;
        pairs.kmin = p + 1;
      }
      if (x2 > largest) {
        largest = x2;
        pairs.kmax = p + 1;
      }
      ++i;
      ++k;
    } else if (a1 > a2) {
      ++k;
    } else {
      ++i;
    }
  }
}

void kr19_calibration_stages(const IMAGE_RECORD& data, float start_azimuth, float end_azimuth, int32_t n,
                             const float* d, const KR19_REFINE& refine, float x1, float x2, bool display,
                             EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, kKr19CalibrationPosition)) return;
  if (n < 2) {
    say("WARNING: At least two d-spacings are needed; the geometry is not changed");
    return;
  }
  // Kept so that the estimates written below can be undone if the two lines turn out to share no
  // azimuth.
  const EXPERIMENT_RECORD before = experiment;
  EXPERIMENT_RECORD& e = experiment;
  const float px = e.x_pixel_size;
  // Both tangents use the wavelength on entry, which stays fixed until the last fit. The first two
  // d-spacings must differ, since t2 - t1 is a divisor below.
  const float t1 = kr19_cone_tangent(e, d[0]);
  const float t2 = kr19_cone_tangent(e, d[1]);

  // First estimate from the two clicks.
  const bool increasing = x1 <= x2;
  const float delta = x2 - x1;
  if (refine.distance) {
    // Line separation on the detector equals distance times the difference of the tangents. With
    // 60 columns of 0.0001 m and tangents 0.10 and 0.16 the distance is 0.006 / 0.06 = 0.1 m.
    e.sample_distance = delta * px / (t2 - t1);
    say("INFO: Detector distance from 2 reflections = " + e14(e.sample_distance));
  }
  if (refine.offset) {
    const float shifted = increasing ? x1 - t1 * e.sample_distance / px : x1 + t1 * e.sample_distance / px;
    e.detector_offset = -shifted * px;
    say("INFO: Detector offset (m) from 2 reflections = " + e14(e.detector_offset));
    say("INFO: Detector offset (pixels) from 2 reflections = " + e14(e.detector_offset / px));
  }
  if (refine.beam) {
    // The offset estimate above assumes no beam displacement, so a beam that is to be refined
    // starts from zero.
    e.x_beam = 0.0f;
    e.y_beam = 0.0f;
  }

  say(" INFO: Finding Coordinates on first 2 Bragg Reflections");
  // A quarter of the clicked separation on either side keeps the windows of the first two lines
  // apart: clicks 60 columns apart give 15 columns each way.
  float half_width = 0.25f * std::fabs(delta);
  search(data, start_azimuth, end_azimuth, std::min(2, n), d, half_width, e, false, display, status);
  if (status != STATUS_GOOD) return;

  // Estimate from pairs of positions of the two lines at the same azimuth.
  KR19_LINE_PAIRS pairs;
  kr19_line_pairs(pairs);
  if (pairs.count == 0) {
    say("WARNING: The first two lines share no azimuth section; the geometry is not changed");
    experiment = before;
    return;
  }
  const int32_t km = (pairs.kmin + pairs.kmax) / 2;
  // The pair half the list further on, wrapping at its end and still counting from 1. With 90
  // pairs, km = 32 gives 77 and km = 70 gives 25.
  const int32_t ko = ((km + pairs.count / 2 - 1) % pairs.count) + 1;
  const auto A = [&](int32_t k) { return pairs.separation[k - 1]; };
  const auto B = [&](int32_t k) { return pairs.first_x[k - 1]; };
  // Averaging two pairs half the list apart evens out opposite displacements around the azimuth.
  e.sample_distance = (A(km) + A(ko)) * 0.5f * px / (t2 - t1);
  say("INFO: Detector distance from 2 reflections = " + e14(e.sample_distance));
  e.detector_offset = t1 * e.sample_distance - (B(km) + B(ko)) * 0.5f * px;
  say("INFO: Detector offset from 2 reflections = " + e14(e.detector_offset) + " metres");
  say("INFO: Detector offset from 2 reflections = " + e14(e.detector_offset / px) + " pixels");
  e.tilt_plane_rotation = std::fmod(std::fmod(pairs.azimuth[pairs.kmin - 1] + kKr19Pi, kKr19TwoPi) * 0.5f +
                                        pairs.azimuth[pairs.kmax - 1],
                                    kKr19TwoPi);
  say("INFO: Tilt plane rotation angle (degrees) = " + e14(e.tilt_plane_rotation * kKr19Degrees));
  // Starts at 0.1 radian, about 5.7 degrees, because at zero tilt the plane rotation would not
  // affect the lines and the fit could not steer it.
  e.tilt_angle = 0.1f;

  fit(std::min(2, n), d, refine, false, e, status);
  if (status != STATUS_GOOD) return;
  report("2", false, false, e);

  // Narrower than the first windows, since the geometry now comes from a fit: a separation of 60
  // columns gives 10 each way.
  half_width = std::fabs(delta) / 6.0f;
  int32_t fits = 1;
  // Holds the geometry that placed the latest search windows, for the convergence check at the
  // end.
  EXPERIMENT_RECORD searched = e;
  // One search and one fit over the same lines. The copy into searched must come between them,
  // because the fit overwrites e. False means status is bad and the sequence must end.
  const auto stage = [&](int32_t lines, const std::string& label) {
    search(data, start_azimuth, end_azimuth, lines, d, half_width, e, true, display, status);
    if (status != STATUS_GOOD) return false;
    searched = e;
    ++fits;
    fit(lines, d, refine, false, e, status);
    if (status != STATUS_GOOD) return false;
    report(label, true, false, e);
    return true;
  };
  // Short lists cap the line count: with five d-spacings the two stages use 4 and then 5 lines.
  if (!stage(std::min(4, n), "4")) return;
  if (!stage(std::min(8, n), "8")) return;
  if (n > 8) {
    if (!stage(n, "all")) return;
    // Refits the positions of the preceding stage without a new search, so searched stays valid.
    // This step is reached only with more than eight d-spacings.
    if (refine.wavelength) {
      ++fits;
      fit(n, d, refine, true, e, status);
      if (status != STATUS_GOOD) return;
      report("all", true, true, e);
      say("INFO: ROT X = " + format_f(e.tilt_angle * std::cos(e.tilt_plane_rotation) * kKr19Degrees, 12, 3) +
          "   ROT Y = " + format_f(e.tilt_angle * std::sin(e.tilt_plane_rotation) * kKr19Degrees, 12, 3) +
          " degrees");
    }
  }
  // The stages have converged when the last fits left every line within a
  // column of where it was last searched; otherwise a further search would
  // find the lines elsewhere and move the geometry again.
  const float shift = line_shift(searched, e);
  if (shift > 1.0f)
    say_refinement_stopped(fits, "stage", "stage moved the lines by up to " + refinement_number(shift, 2) +
                           " columns", "");
}

}  // namespace talvo

namespace {

struct Instructions {
  std::string line1;
  std::string line2;
};

// Names are matched exactly, including case; an unmatched name gets the 111 wording.
Instructions instructions_for(const std::string& calibrant) {
  const std::string closest = "(the closest to the \"centre\").";
  if (calibrant == "ALUMINA (Al2O3)") return {"Click on the 1 0 -2 reflection line ", closest};
  if (calibrant == "LANTHANUM HEXABORIDE") return {"Click on the 100 reflection line", closest};
  if (calibrant == "PARAFFIN WAX") return {"Click on the first reflection line", closest};
  if (calibrant == "SODIUM CHLORIDE") return {"Click on the 200 reflection line", "(the second from the \"centre\")."};
  if (calibrant == "SILVER BEHENATE") return {"Click on the 001 reflection line", "(the first from the \"centre\")."};
  return {"Click on 111 reflection line", closest};
}

// One click on a line; false when the sequence must end (escape: status
// good again).
bool click(IMAGE_RECORD& data, const std::string& prompt, const std::vector<std::string>& info, float& x,
           int32_t& status) {
  CALIBRATION_RING_COMMON& store = calibration_rings();
  int32_t count = 1;
  std::vector<float> xs(RING_STORE_MAX_COORDINATES, 0.0f);
  std::vector<float> ys(RING_STORE_MAX_COORDINATES, 0.0f);
  GS_INPS_FCOORDINATES(true, data, prompt, 2, info, false, RING_STORE_MAX_COORDINATES, count, xs, ys, status);
  if (status == STATUS_USER_ESCAPE) {
    IO_STATUS_RESET(status);
    return false;
  }
  // An input that ends without a point also stops the sequence, with status still good; other
  // errors stay in status for the caller.
  if (status != STATUS_GOOD || count < 1) return false;
  store.NUM_COORDINATES[0] = count;
  store.LINE_X_COORDINATES[0] = xs[0];
  store.LINE_Y_COORDINATES[0] = ys[0];
  x = xs[0];
  return true;
}

}  // namespace

void TVO_KR19_CALIBRANT4(IMAGE_RECORD& data, float start_azimuth, float end_azimuth, const std::string& calibrant,
                         int32_t num_dspacings, const float* dspacings, const KR19_REFINE& refine,
                         EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, kKr19CalibrationPosition)) return;
  // A separate status keeps the image check's own code, which is then reported shifted by
  // TVO_BASE.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kKr19CalibrationPosition);
  GS_MPLOT(data, status);
  if (status != STATUS_GOOD) return;

  const bool salt = calibrant == "SODIUM CHLORIDE";
  Instructions text = instructions_for(calibrant);
  calibration_rings().NUM_COORDINATES[0] = 0;
  float x1 = 0.0f;
  if (!click(data, salt ? "CLICK ON THE 200 (SECOND) SAMPLE LINE" : "INPUT COORDINATE ON INNER SAMPLE LINE",
             {text.line1, text.line2}, x1, status))
    return;
  calibration_rings().NUM_COORDINATES[0] = 0;
  float x2 = 0.0f;
  if (!click(data, salt ? "CLICK ON THE THIRD SAMPLE LINE" : "INPUT COORDINATE ON SECOND INNER MOST LINE",
             {"Click on the second reflection line", text.line2}, x2, status))
    return;
  // The clicks are read against dspacings[0] and dspacings[1], so the list must begin with the
  // line the prompt names, which for sodium chloride is the 200 line.
  talvo::kr19_calibration_stages(data, start_azimuth, end_azimuth, num_dspacings, dspacings, refine, x1, x2, true,
                                 experiment, status);
}
