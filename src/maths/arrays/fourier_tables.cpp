#include "maths/arrays/fourier_tables.h"

#include <cmath>

#include "dialogue/status.h"

using namespace talvo;

void MA_EXPNT(int64_t declared_length, int64_t used_length, int64_t step, float* table, int32_t& status) {
  constexpr std::string_view position = "Subroutine MA_EXPNT V0.1 ";
  if (status_bad_on_entry(status, position)) return;
  if (declared_length < 1) return status_fail(status, MA_BASE + 1, position);
  if (declared_length < used_length) return status_fail(status, MA_BASE + 5, position);
  if (step < 1) return status_fail(status, MA_BASE + 17, position);

  const int64_t n = used_length / 2;
  if (n < 1) return;
  const float delta = 6.2831855f / static_cast<float>(n);
  const int64_t half = n / 2;
  const int64_t quarter = half / 2;

  table[0] = 1.0f;
  table[1] = 0.0f;

  // Rotation by delta with three multiplications.
  const float c = std::cos(delta);
  const float s = std::sin(delta);
  const float c_plus_s = c + s;
  const float s_minus_c = s - c;

  // First quarter: a directly evaluated entry starts each block of step
  // entries, so the recurrence's rounding never runs over more than step - 1
  // rotations.
  for (int64_t i = 1; i <= quarter; i += step) {
    const float angle = static_cast<float>(i) * delta;
    table[2 * i] = std::cos(angle);
    table[2 * i + 1] = std::sin(angle);
    for (int64_t e = i + 1; e < i + step && e <= quarter; ++e) {
      const float x = table[2 * e - 2];
      const float y = table[2 * e - 1];
      const float k = (x + y) * c;
      table[2 * e] = k - y * c_plus_s;
      table[2 * e + 1] = k + x * s_minus_c;
    }
  }
  // Second quarter by reflection: cos(pi - a) = -cos a, sin(pi - a) = sin a.
  for (int64_t e = quarter + 1; e <= half - 1; ++e) {
    table[2 * e] = -table[2 * (half - e)];
    table[2 * e + 1] = table[2 * (half - e) + 1];
  }
  // Second half: both parts negated. A table of length 1 has entry 0 only,
  // which stays 1.
  for (int64_t e = half > 0 ? half : 1; e < n; ++e) {
    table[2 * e] = -table[2 * (e - half)];
    table[2 * e + 1] = -table[2 * (e - half) + 1];
  }
}
