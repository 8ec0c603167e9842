/*
 * Changes the current image in place from a few typed numbers, either by sweeping a radial profile
 * about a centre or by scaling along X. Both operations check the record first, then ask their
 * questions one at a time, leaving at the first bad status, and only then hand the arrays to a
 * maths routine. A value refused with a warning leaves the image untouched and sets no error, so
 * the caller can't tell this from success by status alone.
 */
#include "imageops/radial_functions.h"

#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "imageops/imageops_state.h"
#include "imageops/record_guards.h"
#include "maths/arrays/extremes.h"
#include "maths/fitting/profiles_2d.h"

using namespace talvo;

// The centre is asked afresh on each call, with no default offered.
void TVO_SYMFUN(float bin_size, const DIM_RECORD& profile_dim, int32_t profile_length, const float* profile,
                const EXPERIMENT_RECORD& experiment, IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_SYMFUN V0.2 ";
  if (status_bad_on_entry(status, position)) return;
  // This gives the same code as records_checked does for arrays shorter than the record declares.
  if (!holds_arrays(current)) return status_fail(status, TVO_BASE + 1, position);

  float x_centre = 0.0f;
  float y_centre = 0.0f;
  IO_INPR(false, 0.0f, 0.0f, false, "X-COORDINATE OF CIRCULAR SYMMETRY", 1, {"X-centre for radial profile"}, 1,
          {"Must be valid real"}, x_centre, status);
  if (status != STATUS_GOOD) return;
  IO_INPR(false, 0.0f, 0.0f, false, "Y-COORDINATE OF CIRCULAR SYMMETRY", 1, {"Y-centre for radial profile"}, 1,
          {"Must be valid real"}, y_centre, status);
  if (status != STATUS_GOOD) return;
  // The profile is read from its first row only; never beyond its array.
  if (profile == nullptr || profile_length > profile_dim.x) return status_fail(status, 20001, position);
  if (bin_size <= 0.0f) {
    IO_WRITE("WARNING: The bin size of the radial profile must be above zero", status);
    return;
  }
  MA_SYMFUN(bin_size, profile_dim.x, profile_length, profile, x_centre, y_centre, 1, experiment.x_pixel_size,
            experiment.y_pixel_size, current.dim, current.roi, current.data.data(), status);
}

void TVO_1DINTERPOLATE(IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_1DINTERPOLATE V0.3 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  // One text serves all three questions, because the numbers only make sense together. The literal
  // 6 in each call has to follow the number of lines here.
  const PromptLines help = {"Enter the relative scaling to apply at the entered scaling coordinate.",
                            "This is relative to 1.0 at the reference coordinate.e.g. If you want",
                            "to increase values linearly between coordinates x=1 and x = 100, such",
                            "that at x=100 the value is multiplied by 1.1, (and 1.0 at x=1, by a",
                            "linearly proportional value inbetween) You should enter: 1, 100, 1.1",
                            "to the three prompts."};
  const PromptLines error = {"Enter real number"};
  // The prompts work directly on the shared values, so answers last beyond this call and come back
  // as the next defaults, even if a later question is abandoned.
  imageops_values& v = imageops_state();
  IO_INPR(false, 0.0f, 0.0f, true, "REFERENCE X-COORDINATE", 6, help, 1, error, v.interpolate_reference, status);
  if (status != STATUS_GOOD) return;
  IO_INPR(false, 0.0f, 0.0f, true, "SCALING POINT X-COORDINATE", 6, help, 1, error, v.interpolate_scaling_point,
          status);
  if (status != STATUS_GOOD) return;
  IO_INPR(false, 0.0f, 0.0f, true, "RELATIVE SCALING VALUE AT SCALING COORDINATE", 6, help, 1, error,
          v.interpolate_value, status);
  if (status != STATUS_GOOD) return;
  // The factor is a straight line through 1.0 at the reference and the typed value at the scaling
  // point, so equal coordinates would give it no slope. With 1, 100 and 1.1, the factor halfway,
  // at x = 50.5, is 1.05.
  if (v.interpolate_reference == v.interpolate_scaling_point) {
    IO_WRITE("WARNING: The reference and scaling coordinates must differ", status);
    return;
  }
  MA_1DINTERCORR(current.dim.x, current.roi.x_start, current.roi.x_end, v.interpolate_reference,
                 v.interpolate_scaling_point, v.interpolate_value, current.XAXIS.data(), current.data.data(),
                 status);
}
