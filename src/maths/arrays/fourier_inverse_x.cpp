/*
 * Synthesises each row in place and independently of the others. Once the slots are in order,
 * radix-8 passes run with spans 1, 8, 64 and so on, and one smaller pass takes up the factor 4 or
 * 2 that is left. Within a radix-8 pass group 0 and group 1 have routines of their own, while the
 * remaining groups are worked in pairs, one holding real and the other imaginary parts.
 */
#include "maths/arrays/fourier_inverse_x.h"

#include "dialogue/status.h"
#include "maths/arrays/fourier_common.h"
#include "maths/arrays/fourier_x.h"

using namespace talvo;

namespace {

constexpr float P_INVERSE_X = 0.70710677f;  // 1/sqrt(2)
constexpr float C_INVERSE_X = 0.9238795f;   // cos(pi/8)
constexpr float S = 0.38268343f;            // sin(pi/8)
constexpr float SQRT2 = 1.4142135f;         // sqrt(2)

// Real synthesis of eight points from group 0. Slots 0 and 1 hold the real frequencies 0 and 4,
// slots 2 and 3 the parts of frequency 2, slots 4 and 7 those of frequency 1, and slots 6 and 5
// those of frequency 3. The factors 2 stand for the conjugate frequencies, which are not stored.
void inverse_first_group(int64_t len, float* const b[8]) {
  for (int64_t k = 0; k < len; ++k) {
    const float r0 = b[0][k], r1 = b[1][k], r2 = b[2][k], r3 = b[3][k];
    const float r4 = b[4][k], r5 = b[5][k], r6 = b[6][k], r7 = b[7][k];
    const float t0 = r0 + r1, t1 = r0 - r1, t2 = 2.0f * r2, t3 = 2.0f * r3;
    const float t4 = 2.0f * (r4 + r6), t6 = 2.0f * (r7 - r5);
    const float t5 = 2.0f * P_INVERSE_X * ((r7 + r5) + (r4 - r6));
    const float t7 = 2.0f * P_INVERSE_X * ((r7 + r5) - (r4 - r6));
    b[0][k] = (t0 + t2) + t4;
    b[4][k] = (t0 + t2) - t4;
    b[1][k] = (t1 + t3) + t5;
    b[5][k] = (t1 + t3) - t5;
    b[2][k] = (t0 - t2) + t6;
    b[6][k] = (t0 - t2) - t6;
    b[3][k] = (t1 - t3) + t7;
    b[7][k] = (t1 - t3) - t7;
  }
}

// Group 1 starts 8 len reals into the row and is complete in itself: eight reals go in and eight
// come out for each k.
void inverse_second_group(int64_t len, float* const b[8]) {
  const int64_t o = 8 * len;
  for (int64_t k = o; k < o + len; ++k) {
    const float i0 = b[0][k], i1 = b[1][k], i2 = b[2][k], i3 = b[3][k];
    const float i4 = b[4][k], i5 = b[5][k], i6 = b[6][k], i7 = b[7][k];
    const float t1 = i0 + i6, t2 = i7 - i1, t3 = i0 - i6, t4 = i7 + i1;
    const float t5 = i2 + i4, t6 = i5 - i3, t7 = i2 - i4, t8 = i5 + i3;
    // (pr, pi) is t3 + i t4 turned by -pi/8. The results in slots 2 and 6 need a turn by -pi/4,
    // whose 1/sqrt(2) joins the doubling to give SQRT2.
    const float pr = t3 * C_INVERSE_X + t4 * S, pi = t4 * C_INVERSE_X - t3 * S;
    const float rr = t8 * C_INVERSE_X - t7 * S, ri = -t8 * S - t7 * C_INVERSE_X;
    b[0][k] = 2.0f * (t1 + t5);
    b[4][k] = 2.0f * (t2 + t6);
    b[1][k] = 2.0f * (pr + rr);
    b[5][k] = 2.0f * (pi + ri);
    b[2][k] = SQRT2 * ((t2 - t6) + (t1 - t5));
    b[6][k] = SQRT2 * ((t2 - t6) - (t1 - t5));
    b[3][k] = SQRT2 * ((pi - ri) + (pr - rr));
    b[7][k] = SQRT2 * ((pi - ri) - (pr - rr));
  }
}

void inverse_general_groups(int64_t len, int64_t jr, int64_t ji, const Twiddle w[8], float* const b[8]) {
  const int64_t xo = jr * 8 * len;
  const int64_t yo = ji * 8 * len;
  for (int64_t k = 0; k < len; ++k) {
    float r[8], i[8];
    // All sixteen values are copied before anything is stored, because the results go back into
    // the same slots.
    for (int q = 0; q < 8; ++q) {
      r[q] = b[q][xo + k];
      i[q] = b[q][yo + k];
    }
    const float a1 = r[0] + i[6], a2 = r[0] - i[6], b1 = r[1] + i[7], b2 = i[7] - r[1];
    const float f1 = r[2] + i[4], f2 = i[4] - r[2], d1 = r[3] + i[5], d2 = i[5] - r[3];
    const float e1 = r[4] + i[2], e2 = r[4] - i[2], g1 = r[5] + i[3], g2 = i[3] - r[5];
    const float h1 = r[6] + i[0], h2 = r[6] - i[0], k1 = r[7] + i[1], k2 = i[1] - r[7];
    const float p1 = P_INVERSE_X * (e2 + g1), p2 = P_INVERSE_X * (g1 - e2);
    const float q1 = -P_INVERSE_X * (h2 - k1), q2 = -P_INVERSE_X * (h2 + k1);
    const float s1 = a1 + f1, s2 = a1 - f1, s3 = a2 + d1, s4 = a2 - d1;
    const float s5 = b2 + d2, s6 = b2 - d2, s7 = e1 + h1, s8 = b1 + f2;
    const float s9 = b1 - f2, s10 = h1 - e1, s11 = g2 + k2, s12 = g2 - k2;
    const float u1 = p1 + q1, u2 = q1 - p1, u3 = p2 + q2, u4 = p2 - q2;
    const float zr[8] = {s1 + s7, s3 + u1, s2 + s12, s4 + u4, s1 - s7, s3 - u1, s2 - s12, s4 - u4};
    const float zi[8] = {s5 + s11, s8 + u3, s6 + s10, s9 + u2, s5 - s11, s8 - u3, s6 - s10, s9 - u2};
    // Result 0 has the root 1 and is stored as it is; results 1 to 7 are multiplied by their roots
    // after the butterfly.
    b[0][xo + k] = zr[0];
    b[0][yo + k] = zi[0];
    for (int q = 1; q < 8; ++q) w[q].apply(zr[q], zi[q], b[q][xo + k], b[q][yo + k]);
  }
}

}  // namespace

void MA_FFT_IRADIX8(int64_t len, int64_t nn, float* b0, float* b1, float* b2, float* b3, float* b4, float* b5,
                    float* b6, float* b7, const float* x_table, const DIM_RECORD& size) {
  float* const b[8] = {b0, b1, b2, b3, b4, b5, b6, b7};
  const int64_t nx = size.x;
  inverse_first_group(len, b);
  // With nn = 8 the row is a single group, and group 1 would lie beyond its end.
  if (nn <= 8) return;
  inverse_second_group(len, b);
  // Group pairs (2t, 3 2^(e+1) - 1 - 2t), 2^e <= t < 2^(e+1), with the
  // twiddle number t reversed in its lowest log2(nn / 16) bits; the
  // conjugate roots give the negative exponent.
  const int64_t count = nn / 16;
  const int32_t bits = halvings(count);
  // The pairs (jr, ji) run (2, 3), (4, 7), (6, 5), (8, 15): jr climbs by 2 while ji falls by 2,
  // and once ji has come down to jl the next block starts with ji = 2 jr - 1.
  int64_t jr = 2, ji = 3, jl = 2;
  for (int64_t t = 1; t < count; ++t) {
    const int64_t j = reverse_bits(t, bits);
    Twiddle w[8];
    // nx / nn equals len, which stretches the exponent to the table for nx. As j < nn / 16, the
    // entry stays below 7 nx / 16 and needs no reduction.
    for (int64_t q = 1; q < 8; ++q) w[q] = table_root_conj(x_table, q * j * (nx / nn));
    inverse_general_groups(len, jr, ji, w, b);
    jr += 2;
    ji -= 2;
    if (ji <= jl) {
      ji = 2 * jr - 1;
      jl = jr;
    }
  }
}

void MA_FFT_IRADIX4(int64_t q, float* b0, float* b1, float* b2, float* b3) {
  for (int64_t k = 0; k < q; ++k) {
    // As in group 0 of the radix-8 pass, b0 and b1 are real terms, and b2 and b3 are the parts of
    // one frequency, doubled for its conjugate.
    const float t0 = b0[k] + b1[k], t1 = b0[k] - b1[k];
    const float t2 = 2.0f * b2[k], t3 = 2.0f * b3[k];
    b0[k] = t0 + t2;
    b2[k] = t0 - t2;
    b1[k] = t1 + t3;
    b3[k] = t1 - t3;
  }
}

void MA_IHCLFFT(const DIM_RECORD& dim, const DIM_RECORD& size, bool natural_order, const float* x_table,
                float* array, int32_t& status) {
  const int64_t nx = size.x;
  if (!fft_length_ok(nx)) return status_fail(status, MA_BASE + 25, "Subroutine MA_IHCLFFT V0.3 ");
  const int32_t m = halvings(nx);
  for (int64_t r = 0; r < size.y; ++r) {
    float* b = array + r * static_cast<int64_t>(dim.x);
    if (natural_order) MA_FFT_BITREVERSE(size, m, b);
    MA_FFT_SLOTSWAP(size, b);
    // len times the group size nn stays nx through the passes. For nx = 32, m = 5 gives one
    // radix-8 pass with len 1, then the radix-4 pass over quarters of 8 reals; nx = 4 has only the
    // radix-4 pass.
    for (int64_t len = 1, pass = 0; pass < m / 3; ++pass, len *= 8) {
      MA_FFT_IRADIX8(len, nx / len, b, b + len, b + 2 * len, b + 3 * len, b + 4 * len, b + 5 * len, b + 6 * len,
                     b + 7 * len, x_table, size);
    }
    if (m % 3 == 2) {
      MA_FFT_IRADIX4(nx / 4, b, b + nx / 4, b + nx / 2, b + 3 * nx / 4);
    } else if (m % 3 == 1) {
      MA_FFT_RADIX2(nx / 2, b, b + nx / 2);
    }
  }
}
