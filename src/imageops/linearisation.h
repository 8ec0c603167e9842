// Conversion of raw scanner values into values proportional to the X-ray
// dose, in place over the region of interest: image plates stored with
// logarithmic compression, and microdensitometer readings of film.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

namespace talvo {

// The dose of the stored integer n of a b-bit image plate with sensitivity
// S and latitude L: (4000 / S) * 100 * 10**(L (n / 2**b - 0.5)).
float image_plate_dose(int32_t sensitivity, float latitude, int32_t bits, float n);

// Replaces each element of the region by the dose of its rounded value. The
// look-up table covers 0 to min(2**b, 65536) - 1; rounded values beyond the
// table (larger b, or values outside 0 .. 2**b - 1) are clamped to 0 .. 2**b - 1
// and computed from the formula; a NaN element is left as it is.
void linearise_image_plate(int32_t sensitivity, float latitude, int32_t bits, IMAGE_RECORD& image);

// Film: parameters of the correction and of the granularity variances.
struct film_parameters {
  float unit_density;  // data value of optical density 1 (V)
  float granularity;   // Selwyn granularity (G)
  float fog;           // fog level in optical density units (F)
  float saturation;    // data saturation value (M)
  float power;         // granularity power exponent (p)
  float aperture;      // aperture area in square microns (A)
  float correction;    // film correction constant (C)
};

// Fills the variances from the unchanged data (when the record has them),
// then corrects every element d of the region to (D + C D**2) V, D = d / V.
void linearise_film(const film_parameters& film, IMAGE_RECORD& image);

}  // namespace talvo

void TVO_FUJI(talvo::IMAGE_RECORD& current, int32_t& status);
void TVO_LINEARISE(talvo::IMAGE_RECORD& current, int32_t& status);
