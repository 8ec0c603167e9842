#include "calibration/cake/cake_transform.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "calibration/cake/cake_transform_form.h"
#include "calibration/calibration_state.h"
#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_direct.h"
#include "dialogue/database/database.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "records/experiment_prompts.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {

using namespace talvo;

constexpr std::string_view kCakeTransformPosition = "Subroutine TVO_CAL_CAKE V0.14";

// The radial bin width in the scan unit.
float radial_bin_width(int32_t scan_type, float inner, float outer, int32_t bins, float maximum_d,
                       const EXPERIMENT_RECORD& e) {
  const float n = static_cast<float>(bins);
  const float t_in = rebin_two_theta(inner, e.sample_distance);
  const float t_out = rebin_two_theta(outer, e.sample_distance);
  switch (scan_type) {
    case SCAN_RADIAL:
      return (outer - inner) / n;
    case SCAN_2THETA:
      return (t_out - t_in) / n;
    case SCAN_Q:
      return (REBIN_FOUR_PI / (e.wavelength * 1.0e9f)) * (std::sin(t_out / 2.0f) - std::sin(t_in / 2.0f)) / n;
    default: {
      // At the beam centre the d-spacing is infinite: the scan then starts
      // at the maximum d-spacing.
      const float d_in = inner > 0.0f ? rebin_d(t_in, e.wavelength) : maximum_d;
      return (std::min(d_in, maximum_d) - rebin_d(t_out, e.wavelength)) / n;
    }
  }
}

}  // namespace

namespace talvo {

int32_t cake_one_degree_bins(float start_azimuth, float end_azimuth) {
  const float degrees = end_azimuth > start_azimuth ? (end_azimuth - start_azimuth) * 180.0f / REBIN_PI
                                                    : (REBIN_TWO_PI - start_azimuth + end_azimuth) * 180.0f / REBIN_PI;
  return std::max(1, talvo::real_to_nearest_int(degrees));
}

}  // namespace talvo

void TVO_CAL_CAKE(const IMAGE_RECORD& current, EXPERIMENT_RECORD& experiment, int32_t& lorentz_type,
                  float& start_azimuth, float& end_azimuth, float& inner_limit, float& outer_limit,
                  IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment, int32_t& not_done, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kCakeTransformPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(current, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kCakeTransformPosition);

  CAKE_TRANSFORM_SETTINGS& kept = calibration_state().cake_transform;
  float start = 0.0f;
  float end = 0.0f;
  std::vector<float> weights;
  if (!cake_transform_prepare(cake_dialogue_style{}, kept, experiment, memory, lorentz_type, start_azimuth,
                              end_azimuth, inner_limit, outer_limit, start, end, weights, not_done,
                              kCakeTransformPosition, status))
    return;
  const int32_t nr = kept.radial_bins;
  const int32_t na = kept.azimuth_bins;

  float start_time = 0.0f;
  float start_cpu = 0.0f;
  IO_TIMES(start_time, start_cpu, status);
  // The re-binning takes the radial bin width from its output record and
  // leaves both bin widths there: a record of its own, so that the widths
  // never stand for the detector's pixel sizes.
  EXPERIMENT_RECORD bin_widths = experiment;
  bin_widths.x_pixel_size = radial_bin_width(kept.scan_type, inner_limit, outer_limit, nr, kept.maximum_d, experiment);
  float lower_edge = 0.0f;
  if (kept.scan_type == SCAN_2THETA) lower_edge = rebin_two_theta(inner_limit, experiment.sample_distance);
  TVO_CAL2_CAKE(current, kept.conserve_intensity, kept.scan_type, kept.maximum_d, experiment, start, end, inner_limit,
                outer_limit, nr, na, lorentz_type, kept.parallax, nr, na, lower_edge, weights, memory, bin_widths,
                status);
  // A failed re-binning leaves the memory as it was, not relabelled as a
  // cake it does not hold.
  if (status != STATUS_GOOD) return;
  float end_time = 0.0f;
  float end_cpu = 0.0f;
  IO_TIMES(end_time, end_cpu, status);
  IO_WRITE("INFO: Elapse time for operation = " + format_f(end_time - start_time, 6, 2) + " seconds", status);
  IO_WRITE("      CPU Time = " + format_f(end_cpu - start_cpu, 6, 2) + " seconds", status);
  std::vector<float>().swap(weights);

  cake_fill_axes(kept.scan_type, nr, na, start, inner_limit, lower_edge, bin_widths.x_pixel_size,
                 bin_widths.y_pixel_size, current.title, memory);
  // The cake keeps the geometry of the image it came from; its bin widths
  // are in its axes.
  memory_experiment = experiment;
  memory.defined = true;
  memory.size = DIM_RECORD{nr, na};
  memory.roi = REGION_RECORD{1, 1, nr, na};
}
