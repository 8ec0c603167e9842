/*
 * Changes a rectangular region of an array in place, row by row, alone or with a second array as
 * operand. Each routine first runs a check helper, or the same checks written out, and returns
 * before touching array data when the entry status or a check is bad. The row helpers, or an
 * equivalent loop, then turn the region into row pointers and a count. Masks are read through bit
 * 0 alone, and a set bit leaves the element as it was. A zero divisor or a value too low for a
 * logarithm gets a substitute, and the status is raised only after the last row.
 */
#include "maths/arrays/arithmetic.h"

#include <cmath>

#include "dialogue/status.h"
#include "maths/arrays/region_frame.h"

using namespace talvo;

namespace {

// Checks the region against one array: true when the routine must return.
bool one_array_checks_fail(const DIM_RECORD& dim, const REGION_RECORD& region, int32_t& status,
                           std::string_view position) {
  if (status_bad_on_entry(status, position)) return true;
  IO_REGION_CHECK(dim, region, status);
  return ma_checks_failed(status, position);
}

// Both checks are made before the status is looked at, so a failure of the
// first decides the class and the second records its own position.
bool two_array_checks_fail(const DIM_RECORD& first, const DIM_RECORD& second, const REGION_RECORD& region,
                           int32_t& status, std::string_view position) {
  if (status_bad_on_entry(status, position)) return true;
  IO_REGION_CHECK(first, region, status);
  IO_REGION_CHECK(second, region, status);
  return ma_checks_failed(status, position);
}

// Applies op(row pointer, count) to each row of the region of one array.
template <typename T, typename Op>
void each_row(const DIM_RECORD& dim, const REGION_RECORD& r, T* array, Op op) {
  // Both region bounds are inclusive: x from 3 to 7 gives n = 5. The step from row to row is left
  // to element(), so op sees one contiguous run and must not go past n.
  const int64_t n = r.x_end - r.x_start + 1;
  for (int64_t y = r.y_start; y <= r.y_end; ++y) op(array + element(dim, r.x_start, y), n);
}

// Applies op(row of array1, row of array2, count) to each row of the region.
template <typename T1, typename T2, typename Op>
void each_row_pair(const DIM_RECORD& dim1, const T1* a1, const DIM_RECORD& dim2, T2* a2, const REGION_RECORD& r,
                   Op op) {
  // One count serves both arrays, while each start address uses its own dimensions, so their row
  // lengths may differ. The two element types let MA_MTHRESHOLD pair a byte mask with a float
  // array.
  const int64_t n = r.x_end - r.x_start + 1;
  for (int64_t y = r.y_start; y <= r.y_end; ++y)
    op(a1 + element(dim1, r.x_start, y), a2 + element(dim2, r.x_start, y), n);
}

}  // namespace

void MA_RVALUE(const DIM_RECORD& dim, const REGION_RECORD& region, float value, float* array, int32_t& status) {
  if (one_array_checks_fail(dim, region, status, "Subroutine MA_RVALUE V0.2 ")) return;
  each_row(dim, region, array, [value](float* a, int64_t n) {
    for (int64_t i = 0; i < n; ++i) a[i] = value;
  });
}

void MA_L1VALUE(const DIM_RECORD& dim, const REGION_RECORD& region, uint8_t value, uint8_t* mask,
                int32_t& status) {
  if (one_array_checks_fail(dim, region, status, "Subroutine MA_L1VALUE V0.2 ")) return;
  // memset counts bytes, which here equals elements. The value is stored whole, but the masked
  // routines look at bit 0 only: a mask filled with 2 would count as clear, one filled with 1 or 3
  // as set.
  each_row(dim, region, mask, [value](uint8_t* m, int64_t n) { std::memset(m, value, static_cast<std::size_t>(n)); });
}

void MA_RCADD(const DIM_RECORD& dim, const REGION_RECORD& region, float constant, float* array, int32_t& status) {
  if (one_array_checks_fail(dim, region, status, "Subroutine MA_RCADD V0.1 ")) return;
  each_row(dim, region, array, [constant](float* a, int64_t n) {
    for (int64_t i = 0; i < n; ++i) a[i] += constant;
  });
}

void MA_RCMULT(const DIM_RECORD& dim, const REGION_RECORD& region, float constant, float* array, int32_t& status) {
  if (one_array_checks_fail(dim, region, status, "Subroutine MA_RCMULT V0.2 ")) return;
  each_row(dim, region, array, [constant](float* a, int64_t n) {
    for (int64_t i = 0; i < n; ++i) a[i] *= constant;
  });
}

void MA_RADD(const DIM_RECORD& dim1, const REGION_RECORD& region, const float* array1, const DIM_RECORD& dim2,
             float* array2, int32_t& status) {
  if (two_array_checks_fail(dim1, dim2, region, status, "Subroutine MA_RADD V0.2 ")) return;
  each_row_pair(dim1, array1, dim2, array2, region, [](const float* a, float* b, int64_t n) {
    for (int64_t i = 0; i < n; ++i) b[i] += a[i];
  });
}

void MA_RSUBTRACT(const DIM_RECORD& dim1, const REGION_RECORD& region, const float* array1, const DIM_RECORD& dim2,
                  float* array2, int32_t& status) {
  // The receiving array is checked first, unlike in MA_RADD, so when the region fits neither array
  // the failure found for dim2 comes first. The operands of the loop keep their order: array1 = 3
  // and array2 = 10 leave 7 in array2.
  if (two_array_checks_fail(dim2, dim1, region, status, "Subroutine MA_RSUBTRACT V0.2 ")) return;
  each_row_pair(dim1, array1, dim2, array2, region, [](const float* a, float* b, int64_t n) {
    for (int64_t i = 0; i < n; ++i) b[i] -= a[i];
  });
}

void MA_RMULTIPLY(const DIM_RECORD& dim1, const REGION_RECORD& region, const float* array1, const DIM_RECORD& dim2,
                  float* array2, int32_t& status) {
  if (two_array_checks_fail(dim2, dim1, region, status, "Subroutine MA_RMULTIPLY V0.2 ")) return;
  each_row_pair(dim1, array1, dim2, array2, region, [](const float* a, float* b, int64_t n) {
    for (int64_t i = 0; i < n; ++i) b[i] *= a[i];
  });
}

void MA_RDIVIDE(const DIM_RECORD& dim1, const REGION_RECORD& region, const float* divisor, const DIM_RECORD& dim2,
                float* array2, int32_t& status) {
  const char* position = "Subroutine MA_RDIVIDE V0.2 ";
  if (two_array_checks_fail(dim2, dim1, region, status, position)) return;
  // Copied to a local once, as is the flag of each row below, so that the inner loop works on
  // plain local values.
  const float special = MA_DIVIDE_BY_ZERO;
  int zero_met = 0;
  each_row_pair(dim1, divisor, dim2, array2, region, [&](const float* d, float* b, int64_t n) {
    int met = 0;
    // Branch-free so that the row is vectorised: a zero divisor selects the
    // special value in place of the quotient.
    for (int64_t i = 0; i < n; ++i) {
      const bool zero = d[i] == 0.0f;
      // The quotient is computed even where it is thrown away, so a zero divisor is replaced by 1
      // to keep the division itself harmless. With b = 6, d = 2 gives 3, while d = 0 computes 6 /
      // 1 and then stores the special value. A divisor of -0.0 compares equal to zero and is
      // treated alike.
      const float q = b[i] / (zero ? 1.0f : d[i]);
      b[i] = zero ? special : q;
      met |= zero;
    }
    zero_met |= met;
  });
  // Raised after the loop, so on this status array2 is complete: good quotients everywhere except
  // at the zero divisors. A caller may therefore go on using the result, unlike after a failed
  // region check.
  if (zero_met) status_fail(status, MA_BASE + 1003, position);
}

void MA_MRDIVIDE(const DIM_RECORD& dim1, const REGION_RECORD& region, const float* divisor, const uint8_t* mask,
                 const DIM_RECORD& dim2, float* array2, int32_t& status) {
  const char* position = "Subroutine MA_RDIVIDE V0.2 ";
  if (status_bad_on_entry(status, position)) return;
  IO_REGION_CHECK(dim1, region, status);
  // The dimensions of the second array are tested whatever the first check found, and their code
  // replaces an earlier one. The region is compared with dim2 only when nothing has failed so far,
  // so a failure from dim1 is otherwise kept.
  if (dim2.x < 1) {
    status = 1;
  } else if (dim2.y < 1) {
    status = 2;
  } else if (status == STATUS_GOOD) {
    IO_REGION_CHECK(dim2, region, status);
  }
  if (ma_checks_failed(status, position)) return;
  const float special = MA_DIVIDE_BY_ZERO;
  const int64_t n = region.x_end - region.x_start + 1;
  int zero_met = 0;
  for (int64_t y = region.y_start; y <= region.y_end; ++y) {
    const float* d = divisor + element(dim1, region.x_start, y);
    // The mask is addressed with dim1, like the divisor, so its rows follow the divisor's row
    // length and not that of array2.
    const uint8_t* m = mask + element(dim1, region.x_start, y);
    float* b = array2 + element(dim2, region.x_start, y);
    int met = 0;
    // A masked position keeps its value and its divisor counts for nothing;
    // the selects keep the loop free of branches.
    for (int64_t i = 0; i < n; ++i) {
      const int keep = m[i] & 1;
      const float divisor_value = d[i];
      const int zero = divisor_value == 0.0f;
      const float old = b[i];
      const float q = old / (zero ? 1.0f : divisor_value);
      const float r = zero ? special : q;
      b[i] = keep ? old : r;
      // Only an unmasked zero counts. With zero = 1 and keep = 1 the term is 1 & 0 = 0, so a
      // masked zero divisor raises no status; with keep = 0 it is 1.
      met |= zero & (keep ^ 1);
    }
    zero_met |= met;
  }
  if (zero_met) status_fail(status, MA_BASE + 1003, position);
}

void MA_LOGARITHM(const DIM_RECORD& dim, const REGION_RECORD& region, float* array, int32_t& status) {
  const char* position = "Subroutine MA_LOGARITHM V0.1 ";
  if (one_array_checks_fail(dim, region, status, position)) return;
  const float floor_value = MA_LOG_FLOOR;
  bool low_met = false;
  each_row(dim, region, array, [&](float* a, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
      // Written as "above the floor" so that zeros, negative values and NaNs all fall to the other
      // branch and never reach log10. A value of 1000 becomes 3.
      if (a[i] > floor_value) {
        a[i] = std::log10(a[i]);
      } else {
        a[i] = MA_LOG_OF_FLOOR;
        low_met = true;
      }
    }
  });
  if (low_met) status_fail(status, MA_BASE + 1004, position);
}

void MA_POWER(const DIM_RECORD& dim, const REGION_RECORD& region, float power, float* array, int32_t& problem,
              int32_t& status) {
  if (one_array_checks_fail(dim, region, status, "Subroutine MA_POWER V0.2 ")) return;
  // Set only once the checks have passed: after a failed check problem keeps the caller's old
  // value, so status must be looked at first. Numerical trouble is reported through problem alone
  // and leaves status good.
  problem = 0;
  // The powers below are compared exactly; a value merely close to one of them takes the general
  // pow path. A power of 1 needs no pass over the data.
  if (power == 1.0f) return;
  if (power == 2.0f) {
    each_row(dim, region, array, [](float* a, int64_t n) {
      for (int64_t i = 0; i < n; ++i) a[i] = a[i] * a[i];
    });
  } else if (power == 0.5f) {
    each_row(dim, region, array, [&](float* a, int64_t n) {
      for (int64_t i = 0; i < n; ++i) {
        if (a[i] < 0.0f) {
          a[i] = 0.0f;
          problem = 1;
        } else {
          a[i] = std::sqrt(a[i]);
        }
      }
    });
  } else if (power == 0.0f) {
    // Every element becomes 1 without being read, including zeros and NaNs, which agrees with pow
    // for a zero exponent.
    each_row(dim, region, array, [](float* a, int64_t n) {
      for (int64_t i = 0; i < n; ++i) a[i] = 1.0f;
    });
  } else if (power == -1.0f) {
    const float huge = MA_HUGE;
    each_row(dim, region, array, [&](float* a, int64_t n) {
      for (int64_t i = 0; i < n; ++i) {
        if (a[i] == 0.0f) {
          a[i] = huge;
          problem = 2;
        } else {
          a[i] = 1.0f / a[i];
        }
      }
    });
  } else {
    each_row(dim, region, array, [power](float* a, int64_t n) {
      // This path substitutes nothing and leaves problem at 0, so the results are those of
      // std::pow: a negative base with a fractional power gives NaN.
      for (int64_t i = 0; i < n; ++i) a[i] = std::pow(a[i], power);
    });
  }
}

namespace {

// The order of the thresholds matters only when both are used.
bool threshold_checks_fail(const DIM_RECORD& dim, const REGION_RECORD& region, bool use_lower, bool use_upper,
                           float lower, float upper, int32_t& status, std::string_view position) {
  if (status_bad_on_entry(status, position)) return true;
  IO_REGION_CHECK(dim, region, status);
  // Crossed limits are an error only when both are in use, so a caller may leave an unused limit
  // at any value. Equal limits are accepted and set every unmasked value, NaNs apart, to that
  // limit. The code replaces whatever the region check left in status.
  if (use_lower && use_upper && lower > upper) status = 13;
  return ma_checks_failed(status, position);
}

}  // namespace

void MA_THRESHOLD(const DIM_RECORD& dim, const REGION_RECORD& region, bool use_lower, bool use_upper, float lower,
                  float upper, float* array, int32_t& status) {
  if (threshold_checks_fail(dim, region, use_lower, use_upper, lower, upper, status,
                            "Subroutine MA_THRESHOLD V0.2 "))
    return;
  each_row(dim, region, array, [&](float* a, int64_t n) {
    // The switches are tested once per row, outside the element loops. With limits 0 and 10, -3
    // becomes 0, 12 becomes 10 and 5 stays. A NaN fails both comparisons and is kept. As lower is
    // not above upper, the second pass cannot undo the first.
    if (use_lower)
      for (int64_t i = 0; i < n; ++i) a[i] = a[i] < lower ? lower : a[i];
    if (use_upper)
      for (int64_t i = 0; i < n; ++i) a[i] = a[i] > upper ? upper : a[i];
  });
}

void MA_MTHRESHOLD(const DIM_RECORD& dim, const REGION_RECORD& region, bool use_lower, bool use_upper, float lower,
                   float upper, const uint8_t* mask, float* array, int32_t& status) {
  if (threshold_checks_fail(dim, region, use_lower, use_upper, lower, upper, status,
                            "Subroutine MA_MTHRESHOLD V0.2 "))
    return;
  // The same dim is passed twice because the mask shares the dimensions of the array.
  each_row_pair(dim, mask, dim, array, region, [&](const uint8_t* m, float* a, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
      if (m[i] & 1u) continue;
      float v = a[i];
      if (use_lower && v < lower) v = lower;
      if (use_upper && v > upper) v = upper;
      a[i] = v;
    }
  });
}

void MA_RVARMULT(const DIM_RECORD& dim1, const REGION_RECORD& region, const float* data1, const float* variance1,
                 const DIM_RECORD& dim2, const float* data2, float* variance2, int32_t& status) {
  if (two_array_checks_fail(dim1, dim2, region, status, "Subroutine MA_RVARMULT V0.1 ")) return;
  const int64_t n = region.x_end - region.x_start + 1;
  for (int64_t y = region.y_start; y <= region.y_end; ++y) {
    const float* d1 = data1 + element(dim1, region.x_start, y);
    const float* v1 = variance1 + element(dim1, region.x_start, y);
    const float* d2 = data2 + element(dim2, region.x_start, y);
    float* v2 = variance2 + element(dim2, region.x_start, y);
    // data2 must still be the factor from before the multiplication: calling MA_RMULTIPLY on it
    // first would put the product into the formula. With d1 = 2, v1 = 0.5, d2 = 3 and v2 = 1 the
    // result is 9 * 0.5 + 4 * 1 = 8.5.
    for (int64_t i = 0; i < n; ++i) v2[i] = d2[i] * d2[i] * v1[i] + d1[i] * d1[i] * v2[i];
  }
}

void MA_MRVARMULT(const DIM_RECORD& dim1, const DIM_RECORD& dim2, const REGION_RECORD& region, const float* data1,
                  const float* variance1, const uint8_t* mask, const float* data2, float* variance2,
                  int32_t& status) {
  if (two_array_checks_fail(dim1, dim2, region, status, "Subroutine MA_MRVARMULT V0.2 ")) return;
  const int64_t n = region.x_end - region.x_start + 1;
  for (int64_t y = region.y_start; y <= region.y_end; ++y) {
    const float* d1 = data1 + element(dim1, region.x_start, y);
    const float* v1 = variance1 + element(dim1, region.x_start, y);
    const uint8_t* m = mask + element(dim2, region.x_start, y);
    const float* d2 = data2 + element(dim2, region.x_start, y);
    float* v2 = variance2 + element(dim2, region.x_start, y);
    for (int64_t i = 0; i < n; ++i) {
      const float old = v2[i];
      const float product = d2[i] * d2[i] * v1[i] + d1[i] * d1[i] * old;
      // The old variance was saved before the store, so a masked element gets back exactly what it
      // had, whatever the discarded product came to.
      v2[i] = (m[i] & 1u) ? old : product;
    }
  }
}

void MA_WAVERAGE(const DIM_RECORD& dim1, const REGION_RECORD& region, const float* data1, const float* variance1,
                 const DIM_RECORD& dim2, float* data2, float* variance2, int32_t& status) {
  if (two_array_checks_fail(dim1, dim2, region, status, "Subroutine MA_WAVERAGE V0.2 ")) return;
  const int64_t n = region.x_end - region.x_start + 1;
  for (int64_t y = region.y_start; y <= region.y_end; ++y) {
    const float* d1 = data1 + element(dim1, region.x_start, y);
    const float* v1 = variance1 + element(dim1, region.x_start, y);
    float* d2 = data2 + element(dim2, region.x_start, y);
    float* v2 = variance2 + element(dim2, region.x_start, y);
    for (int64_t i = 0; i < n; ++i) {
      const float sum = v1[i] + v2[i];
      if (sum > 0.0f) {
        // Each value is multiplied by the other's variance, which equals weighting by 1/v but
        // never divides by a single variance that may be 0. With d1 = 10, v1 = 1, d2 = 20 and v2 =
        // 3 the mean is (20 + 30) / 4 = 12.5 and the variance 3 / 4 = 0.75. The mean must be
        // stored first, because it needs the old v2.
        d2[i] = (d2[i] * v1[i] + d1[i] * v2[i]) / sum;
        v2[i] = v1[i] * v2[i] / sum;
      } else {
        // Without a positive sum there are no usable weights, as when both variances are 0, so the
        // plain mean is taken.
        d2[i] = (d1[i] + d2[i]) * 0.5f;
        v2[i] = 0.0f;
      }
    }
  }
}
