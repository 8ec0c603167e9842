// Re-binning through a look-up table: the geometry of every pixel corner is
// computed once and kept for the run, so repeated integrations with the same
// geometry only read the table and share intensities among bins.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The arguments of the direct re-binning; here the maximum d-spacing limits
// a d-spacing scan, and the memory experiment record becomes a copy of the
// current one with the radial bin width (X) and azimuth bin width (Y) set.
void TVO_CAL_LUT_CAKE(const talvo::IMAGE_RECORD& current, bool conserve_intensity, int32_t scan_type,
                      float maximum_d, const talvo::EXPERIMENT_RECORD& experiment, float start_azimuth,
                      float end_azimuth, float inner_limit, float outer_limit, int32_t radial_bins,
                      int32_t azimuth_bins, int32_t lorentz_type, bool parallax, int32_t dim1, int32_t dim2,
                      float& start_value, std::vector<float>& weights, talvo::IMAGE_RECORD& memory,
                      talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);

namespace talvo {

// While one lives, tables are applied on the calling thread alone, and
// those built on it are built for one thread to apply: for callers that
// already integrate several images at once.
class lut_apply_on_this_thread {
 public:
  lut_apply_on_this_thread();
  ~lut_apply_on_this_thread();
  lut_apply_on_this_thread(const lut_apply_on_this_thread&) = delete;
  lut_apply_on_this_thread& operator=(const lut_apply_on_this_thread&) = delete;

  // Whether the calling thread applies tables alone.
  static bool active();

 private:
  bool was_;
};

}  // namespace talvo
