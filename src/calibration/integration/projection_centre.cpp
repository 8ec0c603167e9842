/*
 * Finds the beam centre from a strip of the image whose intensity is mirror symmetric. The strip
 * is projected to a one-dimensional profile, smoothed and offered for masking; a one-parameter
 * least-squares fit then finds the symmetry point, which is mapped back onto the strip's centre
 * line. The fit reaches the profile through a record passed as an untyped pointer, and the
 * residual function uses the same record to report how many bins it could compare. Masking has to
 * come before the fit, and the mapping needs the same corners that the projection used.
 */
#include "calibration/integration/projection_centre.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "maths/fitting/fit_stopped.h"
#include "dialogue/console/messages.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/markers.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/widgets/value_questions.h"
#include "imageops/projection_input.h"
#include "imageops/kit/mask_menus.h"
#include "records/experiment_prompts.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/box_smooth.h"
#include "maths/arrays/projection.h"
#include "maths/fitting/coordinates.h"
#include "maths/fitting/model_fit.h"

using namespace talvo;

namespace {

constexpr const char* kProjectionCentreFitPosition = "Subroutine TVO_PROJECTFIT V0.3";
constexpr const char* kSymmetryPosition = "Subroutine TVO_LSQ1DSYMMETRY V0.2";

// The region of bins the symmetry fit compares, handed to its residuals.
struct SymmetryProfile {
  // Borrowed, not owned: the caller's arrays must outlive the fit. Bin 1 is element 0, and a null
  // mask means that no bin is masked.
  const float* profile;
  const uint8_t* mask;
  int32_t first;
  int32_t last;
  int32_t compared = 0;  // bins with a mirror partner at the last call
};

// Called by the fit with a trial symmetry point in parameters[0]. An unmasked bin is compared with
// the profile at its mirror position, interpolated between two neighbouring bins; bins without a
// usable partner are filled in afterwards with the mean mismatch.
void symmetry_residuals(void* record, bool, const DIM_RECORD&, const REGION_RECORD&, const float*, const uint8_t*,
                        void*, void*, void*, void*, int32_t, const float* parameters, int32_t, int32_t, bool,
                        int32_t& stop, float* model, int32_t&) {
  auto& p = *static_cast<SymmetryProfile*>(record);
  const float s = parameters[0];
  // The lowest bit of the mask byte alone decides; other bits are ignored.
  auto masked = [&](int32_t i) { return p.mask != nullptr && (p.mask[i - 1] & 1u); };
  std::vector<bool> compared(static_cast<std::size_t>(p.last - p.first + 1), false);
  double sum = 0.0;
  p.compared = 0;
  for (int32_t i = p.first; i <= p.last; ++i) {
    float& r = model[i - p.first];
    r = 0.0f;
    if (masked(i)) continue;
    const float m = 2.0f * s + 0.5f - static_cast<float>(i);
    // Tested as a real number first, so that a NaN or far-off trial value is never converted to an
    // integer. Stopping below the last bin leaves room for the upper neighbour j + 1.
    if (!std::isfinite(m) || m < 1.0f || m >= static_cast<float>(p.last)) continue;
    const int32_t j = real_to_int(m);
    // Both neighbours take part in the interpolation, so one masked neighbour is enough to drop
    // the comparison.
    if (j < 1 || j + 1 > p.last || masked(j) || masked(j + 1)) continue;
    // Linear interpolation: m = 7.25 takes 0.75 of bin 7 and 0.25 of bin 8.
    r = p.profile[i - 1] - ((static_cast<float>(j + 1) - m) * p.profile[j - 1] +
                            (m - static_cast<float>(j)) * p.profile[j]);
    compared[static_cast<std::size_t>(i - p.first)] = true;
    sum += std::fabs(r);
    ++p.compared;
  }
  // Bins without a partner get the mean absolute mismatch. With zeros instead, a trial point near
  // an edge, leaving few pairs, would look like a good fit. Example: residuals 2 and -4 give the
  // other bins 3. With no pairs the residuals are all 0, which is why the caller also checks the
  // count.
  const float mean = p.compared > 0 ? static_cast<float>(sum / p.compared) : 0.0f;
  for (int32_t i = p.first; i <= p.last; ++i)
    if (!compared[static_cast<std::size_t>(i - p.first)]) model[i - p.first] = mean;
  stop = 0;
}

}  // namespace

// Starts the fit from the middle of the region and refines that one value. The middle is stored in
// s early, so it remains the answer when the region is empty or the fit ends with a bad status. A
// fit that merely warns still delivers its value.
void TVO_LSQ1DSYMMETRY(int32_t dimension, int32_t first, int32_t last, const float* profile, const uint8_t* mask,
                       float& s, int32_t& status) {
  if (status_bad_on_entry(status, kSymmetryPosition)) return;
  if (dimension < 1) return status_fail(status, TVO_BASE + 1, kSymmetryPosition);
  // The range is cut to the array before use, since the residuals index the profile without
  // further bounds from the caller.
  first = std::max(first, 1);
  last = std::min(last, dimension);
  // The middle in bin-edge units: bins 1 ... 10 give (0 + 10) / 2 = 5.
  s = static_cast<float>(first - 1 + last) / 2.0f;
  if (last < first) return;
  std::vector<float> residuals;
  try {
    residuals.assign(static_cast<std::size_t>(dimension), 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, TVO_BASE + 1002, kSymmetryPosition);
  }
  // Kept on the stack for the length of the fit, and read afterwards for its count of compared
  // bins.
  SymmetryProfile p{profile, mask, first, last};
  const DIM_RECORD dim{dimension, 1};
  const REGION_RECORD region{first, 1, last, 1};
  const bool fixed[1] = {false};
  const float scales[1] = {5.0f};
  float parameters[1] = {s};
  int32_t end_code = 0;
  int32_t calls = 0;
  float sum_squares = 0.0f;
  FIT_PROGRESS progress;
  MA_MODELFIT(&p, 0, symmetry_residuals, mask != nullptr, false, false, dim, region, nullptr, mask, nullptr, 1, 300,
              1.0e-5f, 100.0f, 5.0e-7f, nullptr, nullptr, nullptr, nullptr, 1, fixed, scales, dimension, 1, false,
              parameters, residuals.data(), &progress, end_code, calls, sum_squares, status);
  if (status != STATUS_GOOD) return;
  // Without a single mirror comparison the point is not defined: the fit
  // counts as failed.
  if (end_code > 0 || p.compared == 0) IO_WRITE("WARNING: Problem fitting the symmetry centre", status);
  say_fit_stopped(end_code, calls, progress, "");
  // A value that is not finite is discarded, leaving the middle of the region in s.
  if (std::isfinite(parameters[0])) s = parameters[0];
}

// Runs the whole command: strip input, projection, masking, fit, overlay, then the beam centre.
// The early returns before the beam position is assigned leave that position as it was on entry to
// this stage.
void TVO_PROJECTFIT(IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, kProjectionCentreFitPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kProjectionCentreFitPosition);
  float x[5];
  float y[5];
  TVO_INP_PROJECTION(false, 0.0f, 0.0f, data, experiment, x, y, status);
  if (status != STATUS_GOOD) return;

  const int32_t nx = data.dim.x;
  IMAGE_RECORD projection;
  std::vector<float> variances;
  std::vector<float> weights;
  std::vector<float> profile;
  try {
    IO_IMAGE_ALLOCATE(nx, 1, false, projection, status);
    variances.assign(static_cast<std::size_t>(nx), 0.0f);
    weights.assign(static_cast<std::size_t>(nx), 0.0f);
    profile.assign(static_cast<std::size_t>(nx), 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, TVO_BASE + 1002, kProjectionCentreFitPosition);
  }
  // Allocation can also fail through the status, without an exception, so both paths are checked.
  if (status != STATUS_GOOD) return;
  GS_FPROMPT(1, 1, {"CALCULATING PROJECTION (this may take a while)"}, status);
  GS_UPDATE(status);

  const float px = experiment.x_pixel_size;
  const float py = experiment.y_pixel_size;
  int32_t truncated = 0;
  int32_t n = 0;
  // Bins are one mean pixel wide. The arrays have room for nx bins, and n comes back as the number
  // in use.
  MA_PROJECTION(data, experiment, x, y, 0.0f, (px + py) / 2.0f, nx, truncated, n, projection.XAXIS.data(),
                profile.data(), variances.data(), weights.data(), status);
  if (status != STATUS_GOOD || n < 1) return;

  const REGION_RECORD region{1, 1, n, 1};
  // The graph, the mask and the fit work on this smoothed copy; the unsmoothed values stay in
  // profile.
  MA_TOPHATCON(DIM_RECORD{nx, 1}, region, profile.data(), 5, 1, true, projection.dim, projection.data.data(),
               status);
  projection.roi = region;
  projection.size = DIM_RECORD{n, 1};
  projection.defined = true;
  // Sized to the allocated width nx, not to n, to agree with projection.dim.
  projection.mask.assign(static_cast<std::size_t>(nx), 0);
  projection.mask_defined = true;
  MA_L1VALUE(projection.dim, region, 0, projection.mask.data(), status);
  projection.title = "Projection";
  projection.x_axis_label = "Pixels";
  GS_MPLOT(projection, status);
  TVO_1DMASK(true, experiment, projection, status);
  if (status != STATUS_GOOD) return;

  GS_FPROMPT(1, 1, {"OPTIMISING SYMMETRY POINT"}, status);
  GS_UPDATE(status);
  float s = 0.0f;
  TVO_LSQ1DSYMMETRY(nx, 1, n, projection.data.data(), projection.mask.data(), s, status);
  if (status != STATUS_GOOD) return;

  // The symmetry line and the mirrored profile over the graph, when there
  // is a graph to draw over.
  if (PG_INQ_OPEN(status)) {
    float gx0 = 0.0f;
    float gy0 = 0.0f;
    float gx1 = 0.0f;
    float gy1 = 0.0f;
    // The limits of the graph serve both as the clipping window and as the ends of the vertical
    // symmetry line.
    GS_INQ_DDDR(gx0, gy0, gx1, gy1, status);
    PG_CLIPWINDOW(gx0, gy0, gx1, gy1, status);
    PG_CLIP(true, status);
    GS_LINESTYLE(4, 1.0f, 3, status);
    GS_LINE(s, gy0, s, gy1, status);
    // Bin i has its centre at i - 0.5, so its reflection is drawn at 2s - (i - 0.5). Example: s =
    // 50 and i = 31 give 69.5, as far above 50 as the centre 30.5 lies below it.
    std::vector<float> mirrored(static_cast<std::size_t>(n));
    for (int32_t i = 1; i <= n; ++i)
      mirrored[static_cast<std::size_t>(i - 1)] = 2.0f * s + 0.5f - static_cast<float>(i);
    GS_SET_CURVEMARKERS(3, 1, 5, 1.0f, status);
    GS_MARKERS(n, 1, n, mirrored.data(), projection.data.data(), 3, status);
    // Clipping has to be switched off again, or it would still apply to what is drawn next.
    PG_CLIP(false, status);
  }
  // Holds the overlay on view until the click; the next call draws the image again.
  GS_CONTINUE(1, 1, {"CLICK TO CONTINUE"}, status);
  GS_MPLOT(data, status);
  if (status != STATUS_GOOD) return;

  // The point on the strip's centre line.
  const float sx = (x[0] + x[3]) / 2.0f;
  const float sy = (y[0] + y[3]) / 2.0f;
  // The centre line runs from the middle of corners 0 and 3 to the middle of corners 1 and 2.
  const float dx = (x[1] + x[2]) / 2.0f - sx;
  const float dy = (y[1] + y[2]) / 2.0f - sy;
  // Measured with the separate pixel sizes, so that pixels that are not square still give a true
  // length.
  const float length = std::sqrt((px * dx) * (px * dx) + (py * dy) * (py * dy));
  // The divisor that turns s into a fraction of the line: a strip 200 mean pixels long gives 201,
  // so s = 100.5 falls halfway along.
  const float bins = static_cast<float>(real_to_int(length / ((px + py) / 2.0f)) + 1);
  float cxp = sx + dx * s / bins;
  float cyp = sy + dy * s / bins;
  // The strip is held in pixel positions, so the point is converted in place before it goes into
  // the record.
  pixels_to_data(data, cxp, cyp, status);
  experiment.x_beam = cxp;
  experiment.y_beam = cyp;
  TVO_INP_BEAMCENTRE(true, experiment.x_beam, experiment.y_beam, status);
  experiment.beam_centre_defined = true;
}
