// Rewrites a scan of intensity against q, in place, into
// [Log] I(q)**a * q**b versus [Log] q**c.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

namespace talvo {
struct ONE_D_TRANSFORM {
  int32_t a = 1;  // power of the intensity
  int32_t b = 0;  // power of q multiplying the intensity
  bool log_intensity = false;
  int32_t c = 1;  // power of q for the X axis
  bool log_x = false;
};

// The settings of the form, kept for the whole run.
ONE_D_TRANSFORM& one_d_transform_settings();

// Applies the transform to the columns of the region of interest of its
// row (data and X axis values). A logarithm of an intensity up to 1.0E-30,
// or of a product that is not positive, gives -30; of |q| up to 1.0E-10
// gives -10.
void apply_one_d_transform(const ONE_D_TRANSFORM& transform, IMAGE_RECORD& record);
}  // namespace talvo

// The "1-D TRANSFORMS" command: the form, then the transform of the current
// scan. Data of more than one row give the warning "THE DATA IS NOT 1-D !"
// and no change; CANCEL gives the user-escape status.
void TVO_1DTRANSFORMS(talvo::IMAGE_RECORD& record, int32_t& status);
