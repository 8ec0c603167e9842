#include "calibration/kr19/kr19_cake_transform.h"

#include <new>
#include <string_view>
#include <vector>

#include "calibration/cake/cake_transform_form.h"
#include "calibration/calibration_state.h"
#include "calibration/kr19/kr19_cake.h"
#include "dialogue/status.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {
constexpr std::string_view kKr19CakeTransformPosition = "Subroutine TVO_CAL_KR19CAKE V0.1";
}  // namespace

void TVO_CAL_KR19CAKE(const IMAGE_RECORD& current, float full_start, float full_end, EXPERIMENT_RECORD& experiment,
                      int32_t& lorentz_type, float& start_azimuth, float& end_azimuth, float& inner_limit,
                      float& outer_limit, IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment,
                      int32_t& not_done, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kKr19CakeTransformPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(current, check);
  // A memory without arrays can take no cake, whatever the check says.
  if (memory.dim.x < 1) return status_fail(status, TVO_BASE + 1, kKr19CakeTransformPosition);
  if (memory.dim.y < 1) return status_fail(status, TVO_BASE + 2, kKr19CakeTransformPosition);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kKr19CakeTransformPosition);

  CAKE_TRANSFORM_SETTINGS& kept = calibration_state().kr19_cake_transform;
  float start = 0.0f;
  float end = 0.0f;
  // The rows of a polar image are azimuth steps: the geometry form asks
  // the Y pixel size as an angle, and radial bins count X pixels only.
  cake_dialogue_style style;
  style.azimuth_pixels = true;
  style.x_pixel_only = true;
  // The re-binning takes no more azimuth bins than the polar image has
  // rows in its arrays.
  style.most_radial_bins = current.dim.x;
  style.most_azimuth_bins = current.dim.y;
  std::vector<float> work;
  if (!cake_transform_prepare(style, kept, experiment, memory, lorentz_type, start_azimuth, end_azimuth, inner_limit,
                              outer_limit, start, end, work, not_done, kKr19CakeTransformPosition, status))
    return;
  const int32_t nr = kept.radial_bins;
  const int32_t na = kept.azimuth_bins;

  // The re-binning fills the memory's defined size and leaves the bin
  // widths in its output record: a record of its own, so that the widths
  // never stand for the detector's pixel sizes.
  const DIM_RECORD size_before = memory.size;
  memory.size = DIM_RECORD{nr, na};
  EXPERIMENT_RECORD bin_widths = experiment;
  float lower_edge = 0.0f;
  TVO_CAL2_KR19CAKE(current, kept.conserve_intensity, kept.scan_type, kept.maximum_d, full_start, full_end,
                    experiment, start, end, inner_limit, outer_limit, lorentz_type, kept.parallax, nr, na, memory,
                    bin_widths, lower_edge, work, status);
  if (status != STATUS_GOOD) {
    // The memory is not relabelled as a cake it does not hold.
    memory.size = size_before;
    return;
  }
  std::vector<float>().swap(work);

  cake_fill_axes(kept.scan_type, nr, na, start, inner_limit, lower_edge, bin_widths.x_pixel_size,
                 bin_widths.y_pixel_size, current.title, memory);
  // The cake keeps the geometry of the polar image it came from; its bin
  // widths are in its axes.
  memory_experiment = experiment;
  memory.defined = true;
  memory.roi = REGION_RECORD{1, 1, nr, na};
}
