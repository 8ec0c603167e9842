/*
 * Predicts and draws the diffraction pattern of a fibre from a reciprocal cell and index ranges
 * typed at the console. The answers go straight into the shared crystallography state, so they are
 * the defaults of the next call. TVO_DIFPATTERN sets the display region from the data, lets
 * TVO_DIFFRACTION fill two columns of positions, one for all reflections and one for those with l
 * = 0, and passes both to draw. The same draw call serves the screen and, if wanted, the graphics
 * file.
 */
#include "series/crystallography/difpattern_command.h"

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/curves.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/session/postscript_output.h"
#include "series/crystallography/crystallography_state.h"
#include "series/crystallography/fibre_pattern.h"

namespace {

using talvo::crystallography;
using talvo::STATUS_GOOD;

constexpr const char* POSITION = "Subroutine TVO_DIFPATTERN ";
constexpr float kPatternPi = 3.1415925f;

const std::vector<std::string>& fixed_help() {
  static const std::vector<std::string> lines = {
      "The diffraction pattern is that of a unit cell randomly orientated",
      "about a single axis i.e. a fibre pattern. The unit cell must be",
      "entered as the reciprocal cell: the lengths of a*, b* and c*, and",
      "for each axis its angle from the fibre axis (Z) and its azimuth",
      "from the beam axis (X). The command \"UNIT CELL PARAMETERS\"",
      "converts between real and reciprocal unit cell parameters. The",
      "orientation of the cell axes to the fibre axis follows the usual",
      "convention of the fibre diffraction literature.",
  };
  return lines;
}

void ask_pattern_real(const char* prompt, const char* own_help, float lower, float upper, float& value,
                      int32_t& status) {
  // Works on a copy of the shared text, so the line added for one question does not build up in
  // the static list.
  std::vector<std::string> help = fixed_help();
  help.push_back(" ");
  help.push_back(own_help);
  IO_INPR(true, lower, upper, true, prompt, static_cast<int>(help.size()), help, 1,
          {"Value must be within given range"}, value, status);
}

void ask_index(const char* prompt, const char* help, int32_t lower, int32_t& value, int32_t& status) {
  IO_INPI(true, lower, 1000, true, prompt, 1, {help}, 1, {"Value must be within given range"}, value, status);
}

// Angle in degrees between two directions given in radians, from their scalar product as unit
// vectors. For theta 90 degrees on both and phi 0 and 60 degrees, the cosine is 1 * 1 * 0.5 + 0,
// giving 60 degrees.
float angle_between(float theta_1, float phi_1, float theta_2, float phi_2) {
  const float cosine = std::sin(theta_1) * std::sin(theta_2) * std::cos(phi_1 - phi_2) +
                       std::cos(theta_1) * std::cos(theta_2);
  return std::acos(cosine) * 180.0f / kPatternPi;
}

float degrees_to_radians(float degrees) { return degrees * kPatternPi / 180.0f; }

// The picture: a graph of film coordinates, or the data with the points
// drawn over them.
void draw(bool overlay, const talvo::IMAGE_RECORD& data, int32_t max, const int32_t* first, const int32_t* last,
          int32_t curves, const float* x, const float* y, int32_t& status) {
  if (overlay) {
    // The image goes first, so that the points are drawn on top of it.
    GS_MPLOT(data, status);
    GS_XYCURVES(max, 2, curves, first, last, x, y, x, x, y, y, status);
    GS_UPDATE(status);
  } else {
    GS_XYGRAPH(max, 2, curves, first, last, x, y, "Predicted Diffraction Pattern", "X-film", "Y-film", status);
  }
}

}  // namespace

void TVO_DIFPATTERN(const talvo::EXPERIMENT_RECORD& experiment, const talvo::IMAGE_RECORD& data, int32_t& status) {
  if (talvo::status_bad_on_entry(status, POSITION)) return;
  // Checked under a separate status so that the code can be moved into this command's own range by
  // adding TVO_BASE. This comes before the questions because the region of interest and axes are
  // read later.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, POSITION);

  auto& s = crystallography();
  IO_WRITE(" ", status);
  IO_WRITE("NOTE: The reciprocal cell angles are not defined in a standard", status);
  IO_WRITE("      alpha star, beta star, gamma star fashion.", status);
  IO_WRITE(" ", status);

  // The nine answers are written directly to the state and the status is tested once after the
  // last, so values accepted before a failure stay as defaults.
  ask_pattern_real("A* (INVERSE ANGSTROMS)", "Size of A star axis in reciprocal space.", 0.0f, 100.0f, s.fibre_a_star,
                   status);
  ask_pattern_real("B* (INVERSE ANGSTROMS)", "Size of B star axis in reciprocal space.", 0.0f, 100.0f, s.fibre_b_star,
                   status);
  ask_pattern_real("C* (INVERSE ANGSTROMS)", "Size of C star axis in reciprocal space.", 0.0f, 100.0f, s.fibre_c_star,
                   status);
  ask_pattern_real("THETA A* (degrees)", "Angle from Z-axis (fibre) to A*", 0.0f, 180.0f, s.theta_a_star, status);
  ask_pattern_real("THETA B* (degrees)", "Angle from Z-axis (fibre) to B*", 0.0f, 180.0f, s.theta_b_star, status);
  ask_pattern_real("THETA C* (degrees)", "Angle from Z-axis (fibre) to C*", 0.0f, 180.0f, s.theta_c_star, status);
  ask_pattern_real("PHI A* (degrees)", "Angle from X-axis (beam) to A*", -360.0f, 360.0f, s.phi_a_star, status);
  ask_pattern_real("PHI B* (degrees)", "Angle from X-axis (beam) to B*", -360.0f, 360.0f, s.phi_b_star, status);
  ask_pattern_real("PHI C* (degrees)", "Angle from X-axis (beam) to C*", -360.0f, 360.0f, s.phi_c_star, status);
  if (status != STATUS_GOOD) return;

  // The state keeps degrees; the angle formula and the cell passed to TVO_DIFFRACTION need
  // radians.
  const float ta = degrees_to_radians(s.theta_a_star), tb = degrees_to_radians(s.theta_b_star),
              tc = degrees_to_radians(s.theta_c_star);
  const float pa = degrees_to_radians(s.phi_a_star), pb = degrees_to_radians(s.phi_b_star),
              pc = degrees_to_radians(s.phi_c_star);
  auto report = [&](const char* name, float value) {
    IO_WRITE(std::string("INFO: ") + name + " = " + talvo::format_e(value, 12, 5, 1) + " degrees", status);
  };
  // Each reciprocal angle lies between the two axes it is not named after: alpha star between b*
  // and c*, beta star between a* and c*, gamma star between a* and b*.
  report("alpha star", angle_between(tb, pb, tc, pc));
  report("beta star", angle_between(ta, pa, tc, pc));
  report("gamma star", angle_between(ta, pa, tb, pb));

  ask_index("MINIMUM h index", "Lowest index in range of h indices to calculate", -1000, s.h_min, status);
  // The minimum just entered is the lower limit here, so that a range holds at least one index and
  // the capacity below stays positive.
  ask_index("MAXIMUM h index", "Highest index in range of h indices to calculate", s.h_min, s.h_max, status);
  ask_index("MINIMUM k index", "Lowest index in range of k indices to calculate", -1000, s.k_min, status);
  ask_index("MAXIMUM k index", "Highest index in range of k indices to calculate", s.k_min, s.k_max, status);
  ask_index("MINIMUM l index", "Lowest index in range of l indices to calculate", -1000, s.l_min, status);
  ask_index("MAXIMUM l index", "Highest index in range of l indices to calculate", s.l_min, s.l_max, status);
  if (status != STATUS_GOOD) return;

  // Room for two positions per reflection, since TVO_DIFFRACTION tries each one on both sides of
  // the beam. The default ranges give 2 * 3 * 3 * 61 = 1098. The product is formed in 64 bits.
  const int64_t capacity = 2 * int64_t{s.h_max - s.h_min + 1} * (s.k_max - s.k_min + 1) * (s.l_max - s.l_min + 1);
  std::vector<float> x, y;
  try {
    // Twice the capacity for the two columns: all reflections first, then those with l = 0 from
    // offset capacity onwards.
    x.resize(static_cast<std::size_t>(capacity) * 2);
    y.resize(static_cast<std::size_t>(capacity) * 2);
  } catch (const std::bad_alloc&) {
    return talvo::status_fail(status, talvo::TVO_BASE + 1002, POSITION);
  }
  const int32_t max = static_cast<int32_t>(capacity);

  // Must come before TVO_DIFFRACTION, which reads this region back and drops positions outside it.
  // The region of interest counts pixels from 1, the axis arrays from 0.
  GS_SET_DDDR(data.XAXIS[static_cast<std::size_t>(data.roi.x_start - 1)],
              data.YAXIS[static_cast<std::size_t>(data.roi.y_start - 1)],
              data.XAXIS[static_cast<std::size_t>(data.roi.x_end - 1)],
              data.YAXIS[static_cast<std::size_t>(data.roi.y_end - 1)], status);
  const TVO_FIBRE_CELL cell{s.fibre_a_star, ta, pa, s.fibre_b_star, tb, pb, s.fibre_c_star, tc, pc};
  int32_t count = 0, equator = 0;
  TVO_DIFFRACTION(experiment, cell, s.h_min, s.h_max, s.k_min, s.k_max, s.l_min, s.l_max, max, count, equator,
                  x.data(), y.data(), status);
  GS_SET_CURVESTYLE(1, false, true, false, status);
  GS_SET_CURVESTYLE(2, false, true, false, status);
  // With no reflection inside the region there is nothing to draw, so the command ends here
  // without asking about overlay or output.
  if (status != STATUS_GOOD || count == 0) return;

  // The equator is drawn as a second curve only when it has points: an
  // empty curve is not a valid curve to draw.
  const int32_t first[2] = {1, 1};
  // Both curves start at entry 1, so the counts are also the last entries. With 40 positions of
  // which 6 have l = 0, curve 1 runs from 1 to 40 and curve 2 from 1 to 6 of the second column;
  // those 6 are in both curves.
  const int32_t last[2] = {count, equator};
  const int32_t curves = equator > 0 ? 2 : 1;

  IO_INPL(true, false, true, true, "OVERLAY PLOT", 1, {"YES for overlay, NO for basic X/Y plot"}, 1,
          {"Value must be within given range"}, s.overlay, status);
  if (status != STATUS_GOOD) return;
  draw(s.overlay, data, max, first, last, curves, x.data(), y.data(), status);

  IO_INPL(true, false, true, true, "HARDCOPY OUTPUT", 1, {"YES for saving to file, NO for no output"}, 1,
          {"Answer \"YES\" or \"NO\""}, s.hardcopy, status);
  if (status != STATUS_GOOD || !s.hardcopy) return;
  // Stays false if no file was opened, in which case the second drawing is skipped.
  bool open = false;
  GS_ON_PRINT(false, open, status);
  if (status != STATUS_GOOD || !open) return;
  // Repeats the screen picture with the same arguments while print output is on; GS_OFF_PRINT must
  // follow to end it.
  draw(s.overlay, data, max, first, last, curves, x.data(), y.data(), status);
  GS_OFF_PRINT(status);
  IO_WRITE("INFO: Finished writing graphics file", status);
}
