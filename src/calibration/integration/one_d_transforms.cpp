// Powers and logarithms of a q scan's intensities and axis values.
#include "calibration/integration/one_d_transforms.h"

#include <cmath>

#include "calibration/calibration_state.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/widgets/warning_boxes.h"

namespace {
constexpr const char* kOneDTransformsPosition = "Subroutine TVO_1DTRANSFORMS V0.1";

// Integer power of a real; a power of 0 gives 1 and the sign of an odd power
// is kept.
double power(double value, int32_t n) {
  // Starting from 1 makes 0**0 equal 1, and a negative n skips the loop and also gives 1. Example:
  // -2 to the power 3 is -8.
  double result = 1.0;
  for (int32_t i = 0; i < n; ++i) result *= value;
  return result;
}
}  // namespace

namespace talvo {

// The reference leads into the shared calibration state, so values assigned through it are what
// the next form starts from.
ONE_D_TRANSFORM& one_d_transform_settings() { return calibration_state().one_d_transform; }

// Works in place, so a second call transforms values that are already transformed: a = 2 applied
// twice gives I**4.
void apply_one_d_transform(const ONE_D_TRANSFORM& transform, IMAGE_RECORD& record) {
  const int32_t row = record.roi.y_start;
  for (int32_t x = record.roi.x_start; x <= record.roi.x_end; ++x) {
    float& intensity = record.data[record.index(x, row)];
    float& q = record.XAXIS[static_cast<std::size_t>(x - 1)];
    // Needs the original q, so it must come before q is overwritten below. Example: a = 1, b = 2,
    // intensity 100 and q 0.1 give 100 * 0.01 = 1, whose logarithm is 0.
    const double product = power(intensity, transform.a) * power(q, transform.b);
    if (!transform.log_intensity) {
      intensity = static_cast<float>(product);
    } else if (intensity > 1.0e-30f && product > 0.0) {
      // The intensity is tested as well as the product because an even power hides its sign: -5
      // with a = 2 gives a product of 25, yet still ends at -30.
      intensity = static_cast<float>(std::log10(product));
    } else {
      intensity = -30.0f;
    }
    if (!transform.log_x) {
      q = static_cast<float>(power(q, transform.c));
    } else if (std::abs(q) > 1.0e-10f) {
      // The sign of q is dropped so that negative positions also have a logarithm: -0.01 with c =
      // 1 gives -2.
      q = static_cast<float>(std::log10(power(std::abs(q), transform.c)));
    } else {
      q = -10.0f;
    }
  }
}

}  // namespace talvo

void TVO_1DTRANSFORMS(talvo::IMAGE_RECORD& record, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kOneDTransformsPosition)) return;
  IO_IMAGE_CHECK(record, status);
  if (status != STATUS_GOOD) return status_fail(status, TVO_BASE + status, kOneDTransformsPosition);
  if (record.roi.y_end != record.roi.y_start) {
    GS_FWARNING(1, 1, {"THE DATA IS NOT 1-D !"}, status);
    return;
  }
  ONE_D_TRANSFORM& settings = one_d_transform_settings();
  GS_FORM_ITEMS items(10);
  // The add calls return the index of their item, by which its answer is fetched after the form
  // closes.
  const std::size_t a = items.add_integer("Coeff. a", "a: POWER OF INTENSITIES",
                                          "Integer power a of I(q)**a for transformation", true, 0, 4, settings.a);
  const std::size_t b =
      items.add_integer("Coeff. b", "b: POWER OF Q MULTIPLIED BY I(q)",
                        "Integer power b of I(q)**a * q**b for q tranformation", true, 0, 4, settings.b);
  const std::size_t log_i = items.add_logical("LOG I", "TAKE LOG OF I(q)**a * q**b",
                                              "\"YES\" to take Log of transformed intensities", settings.log_intensity);
  const std::size_t c =
      items.add_integer("Coeff. c", "c: POWER OF Q", "Integer power of q**c for X-axis values ", true, 0, 4, settings.c);
  const std::size_t log_x = items.add_logical("LOG X", "TAKE LOG OF q**c",
                                              "\"YES\" to take Log of transformed q values for the X-axis", settings.log_x);
  const std::vector<std::string> title = {"CONTROL OF TRANSFORMATION TO INTENSITY ", "VERSUS Q SPACE SCAN, OF THE FORM:",
                                          "[Log] I(q)**a * q**b versus [Log]q**c"};
  // Answers stay in the form items until this point, so a refused form leaves the kept settings
  // and the scan as they were.
  if (!form_accepted(title, title, items, status)) return;
  settings.a = items.int_values[a];
  settings.b = items.int_values[b];
  settings.log_intensity = items.log_values[log_i];
  settings.c = items.int_values[c];
  settings.log_x = items.log_values[log_x];
  apply_one_d_transform(settings, record);
}
