/*
 * Turns stored scanner values into dose in place, by one law for image plates and another for
 * film. Each dialogue routine checks the status and the record, asks for its parameters, and
 * starts the conversion once every answer is good. The answers live in the shared imageops state,
 * so they remain for the next use. Because results overwrite the input, a second run would treat
 * converted values as raw ones.
 */
#include "imageops/linearisation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "imageops/imageops_state.h"
#include "imageops/record_guards.h"

namespace talvo {

namespace {

// Plates of up to 16 bits fit the table completely; the limit keeps 32-bit data from needing 2**32
// entries.
constexpr int64_t kTableSize = 65536;
constexpr float kUnreliableVariance = 1.0e10f;

}  // namespace

float image_plate_dose(int32_t sensitivity, float latitude, int32_t bits, float n) {
  // The power is formed as a real, which holds 2**32 exactly where a 32-bit integer could not.
  // With sensitivity 4000, latitude 4 and 16 bits, n = 0 gives 1 and n = 32768 gives 100. The
  // sensitivity is a divisor and must not be 0.
  const float levels = std::ldexp(1.0f, bits);
  return (4000.0f / static_cast<float>(sensitivity)) * 100.0f *
         std::pow(10.0f, latitude * (n / levels - 0.5f));
}

void linearise_image_plate(int32_t sensitivity, float latitude, int32_t bits, IMAGE_RECORD& image) {
  // The shift is done in 64 bits and its count held to 1 to 32, so it stays defined and 2**32
  // fits.
  const int64_t levels = int64_t{1} << std::clamp(bits, 1, 32);
  const int64_t entries = std::min(levels, kTableSize);
  std::vector<float> table(static_cast<std::size_t>(entries));
  for (int64_t i = 0; i < entries; ++i) table[i] = image_plate_dose(sensitivity, latitude, bits, static_cast<float>(i));

  const REGION_RECORD& r = image.roi;
  for (int32_t y = r.y_start; y <= r.y_end; ++y) {
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      float& d = image.data[image.index(x, y)];
      // A NaN would pass through the clamp, and converting it to an integer is undefined.
      if (std::isnan(d)) continue;
      // Compare as reals before converting: a value beyond the integer
      // range must not reach the conversion.
      const double rounded = std::clamp(std::round(static_cast<double>(d)), 0.0, static_cast<double>(levels - 1));
      // With 8 bits, 300.4 has become 255 here and -3 has become 0, so n is a valid index whenever
      // it is below the number of entries.
      const int64_t n = static_cast<int64_t>(rounded);
      // The formula is reached just for plates of more than 16 bits, whose values can exceed the
      // table; both ways use the same function and so agree.
      d = n < entries ? table[n] : image_plate_dose(sensitivity, latitude, bits, static_cast<float>(n));
    }
  }
}

void linearise_film(const film_parameters& film, IMAGE_RECORD& image) {
  const REGION_RECORD& r = image.roi;
  const float V = film.unit_density;
  const float C = film.correction;
  // This pass must come before the correction below, since it needs the raw densities that the
  // correction overwrites.
  if (holds_variances(image)) {
    // The fog level is given in density units and is scaled to data units for the comparison: 0.2
    // with a unit density of 128 gives 25.6. The saturation value is already in data units.
    const float fog_value = film.fog * V;
    // The part of the variance shared by all elements is worked out once. Granularity 4, unit
    // density 128 and aperture 2500 give 16 * 16384 / 5000, about 52.4.
    const float scale = film.granularity * film.granularity * V * V / (2.0f * film.aperture);
    for (int32_t y = r.y_start; y <= r.y_end; ++y) {
      for (int32_t x = r.x_start; x <= r.x_end; ++x) {
        const std::size_t i = image.index(x, y);
        const float d = image.data[i];
        // Outside the range from fog to saturation the granularity law is not applied. With a
        // positive fog level this also keeps negative densities away from the power below.
        if (d < fog_value || d > film.saturation) {
          image.variances[i] = kUnreliableVariance;
        } else {
          const float D = d / V;
          // This is the derivative of D + C D**2, and its square carries the variance of the raw
          // value over to the corrected one. At D = 1 and C = 0.06 it is 1.12, so the variance
          // grows by 1.2544.
          const float slope = 1.0f + 2.0f * C * D;
          image.variances[i] = slope * slope * scale * std::pow(D, 2.0f * film.power);
        }
      }
    }
  }
  for (int32_t y = r.y_start; y <= r.y_end; ++y) {
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      float& d = image.data[image.index(x, y)];
      // A reading of 256 with unit density 128 and C = 0.06 has D = 2 and becomes 2.24 * 128 =
      // 286.72. Elements marked unreliable above are corrected too.
      const float D = d / V;
      d = (D + C * D * D) * V;
    }
  }
}

}  // namespace talvo

using namespace talvo;

namespace {

void ask_film_value(std::string_view prompt, float lower, float upper, const PromptLines& help, float& value,
                    int32_t& status) {
  // The value is a reference into the shared state, and the help count follows the list, so help
  // lines can be added freely.
  IO_INPR(true, lower, upper, true, prompt, static_cast<int>(help.size()), help, 1,
          {"Enter value within given range"}, value, status);
}

}  // namespace

void TVO_FUJI(IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_FUJI V0.2 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  for (std::string_view line : {"", "WARNING: User input has changed", "",
                                "The linearisation is performed according to the formula:", "",
                                "OUT(x, y) = 100 * (4000 / S) * 10**L( IN(x, y) / 2**b - 0.5)", "",
                                "where L is the latitude", "      S is the sensitivity", "      b number of bits", "",
                                "These values are given in the .inf (or .INF) file."})
    IO_WRITE(line, status);

  // This is a reference, so answers go straight into the shared state; leaving at a later question
  // keeps the earlier ones but does not touch the image.
  imageops_values& v = imageops_state();
  const PromptLines integer_error = {"Enter integer value within given range"};
  IO_INPI(true, 1, 1000000, true, "SENSITIVITY", 1, {"Enter sensitivity (S in linearisation formula)"}, 1,
          integer_error, v.fuji_sensitivity, status);
  if (status != STATUS_GOOD) return;
  IO_INPR(true, 1.0f, 20.0f, true, "LATITUDE", 1, {"Enter latitude (L in linearisation formula)"}, 1,
          {"Enter real value within given range"}, v.fuji_latitude, status);
  if (status != STATUS_GOOD) return;
  // The range offered lies within the 1 to 32 bits that the conversion accepts for its shift.
  IO_INPI(true, 8, 32, true, "NUMBER OF BITS", 1, {"Enter number of bits (b in linearisation formula)"}, 1,
          integer_error, v.fuji_bits, status);
  if (status != STATUS_GOOD) return;
  linearise_image_plate(v.fuji_sensitivity, v.fuji_latitude, v.fuji_bits, current);
}

void TVO_LINEARISE(IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_LINEARISE V0.3 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;

  imageops_values& v = imageops_state();
  // The lower limit above zero matters because every density is found by dividing by this value.
  ask_film_value("VALUE FOR UNIT OPTICAL DENSITY", 0.001f, 1.0e6f,
                 {"Enter the data value corresponding to an optical density of one (usually 128)"},
                 v.film_unit_density, status);
  // The granularity questions serve the variances alone. Without variances the stored values are
  // still passed on below, but linearise_film makes the same test and does not read them.
  if (holds_variances(current)) {
    // Each question waits for a good status, so a failure or escape skips the remaining ones and
    // reaches the return before the conversion.
    if (status == STATUS_GOOD)
      ask_film_value("SELWYN GRANULARITY", 0.1f, 10.0f,
                     {"Enter the Selwyn granularity for the film being used:",
                      "e.g. 3.7 for scanned CEA film,", "     2.5 for other CEA film (earlier 2.3),",
                      "     Kodirex 3.2, Kodak No Screen 2.7", "(the default is the value of the previous use)"},
                     v.film_granularity, status);
    if (status == STATUS_GOOD)
      ask_film_value("FILM FOG LEVEL (OD UNITS)", 0.001f, 2.0f,
                     {"Enter fog level in optical density units of the film being used:",
                      "e.g. 0.16 for fresh CEA film, 0.30 for Kodirex, 0.20 for Kodak No Screen"},
                     v.film_fog, status);
    if (status == STATUS_GOOD)
      ask_film_value("DATA SATURATION VALUE", 0.001f, 1.0e9f,
                     {"Enter saturation value for data:",
                      "e.g. highest reliable value, 254.0 for 0-255 microdensitometers"},
                     v.film_saturation, status);
    if (status == STATUS_GOOD)
      ask_film_value("GRANULARITY POWER EXPONENT", 0.001f, 2.0f,
                     {"Enter exponent for power law of Selwyn granularity as a function", "of optical density:",
                      "Theoretically it should be 0.5, but empirically 0.6 is found.",
                      "(0.61, for Ilford Industrial G film)"},
                     v.film_power, status);
    if (status == STATUS_GOOD)
      ask_film_value("APERATURE AREA", 1.0f, 1.0e6f,
                     {"Enter area of digitilisation aperature in square microns",
                      "e.g. enter 2500 for a 50*50 micron aperature"},
                     v.film_aperture, status);
  }
  if (status == STATUS_GOOD)
    ask_film_value("FILM CORRECTION CONSTANT", 0.001f, 0.1f,
                   {"Enter correction constant (0.06 Kodak no-screen C, 0.055 Kodirex, 0.07 CEA)"},
                   v.film_correction, status);
  if (status != STATUS_GOOD) return;
  // The values are matched to film_parameters by position and are all reals, so a changed field
  // order would compile and silently mix them up.
  linearise_film({v.film_unit_density, v.film_granularity, v.film_fog, v.film_saturation, v.film_power,
                  v.film_aperture, v.film_correction},
                 current);
}
