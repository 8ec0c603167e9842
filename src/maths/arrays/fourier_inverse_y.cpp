/*
 * Transforms every column of complex pairs along y with the negative exponent, unnormalised and in
 * place. Rows are first put into bit-reversed order; butterflies then join them over growing
 * spans, radix 8 as long as three factors of 2 remain and radix 4 or 2 for the rest. The pair loop
 * is innermost, so one set of roots serves a whole row and memory is read along rows.
 */
#include "maths/arrays/fourier_inverse_y.h"

#include <algorithm>

#include "dialogue/status.h"
#include "maths/arrays/fourier_common.h"

using namespace talvo;

namespace {

constexpr float P_INVERSE_Y = 0.70710677f;  // 1/sqrt(2)

struct Complex {
  float re, im;
};

inline Complex operator+(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
inline Complex operator-(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
// Times -i.
inline Complex minus_i(Complex a) { return {a.im, -a.re}; }

// Four-point transform with the negative exponent, results in order.
inline void dft4(Complex u0, Complex u1, Complex u2, Complex u3, Complex out[4]) {
  const Complex s02 = u0 + u2, d02 = u0 - u2, s13 = u1 + u3, d13 = minus_i(u1 - u3);
  out[0] = s02 + s13;
  out[2] = s02 - s13;
  out[1] = d02 + d13;
  out[3] = d02 - d13;
}

// Eight-point transform with the negative exponent of u[0 .. 7], results in
// order: the transforms of the even and odd halves, joined with
// exp(-2 pi i j / 8).
inline void dft8(const Complex u[8], Complex out[8]) {
  Complex e[4], o[4];
  dft4(u[0], u[2], u[4], u[6], e);
  dft4(u[1], u[3], u[5], u[7], o);
  // w1 and w3 are o[1] and o[3] times (1 - i)/sqrt(2) and (-1 - i)/sqrt(2), written out to save
  // multiplications.
  const Complex w1{P_INVERSE_Y * (o[1].re + o[1].im), P_INVERSE_Y * (o[1].im - o[1].re)};
  const Complex w2 = minus_i(o[2]);
  const Complex w3{P_INVERSE_Y * (o[3].im - o[3].re), -P_INVERSE_Y * (o[3].re + o[3].im)};
  const Complex w[4] = {o[0], w1, w2, w3};
  for (int j = 0; j < 4; ++j) {
    out[j] = e[j] + w[j];
    out[j + 4] = e[j] - w[j];
  }
}

inline Complex twiddled(const float* pair, const Twiddle& w, bool unit) {
  // For the root 1 the three-multiplication product would form (x + y) - y, which can round;
  // returning the pair keeps it exact.
  if (unit) return {pair[0], pair[1]};
  Complex z;
  w.apply(pair[0], pair[1], z.re, z.im);
  return z;
}

}  // namespace

void MA_IROWFFT(const DIM_RECORD& dim, const DIM_RECORD& size, bool natural_order, const float* y_table,
                float* array, int32_t& status) {
  const int64_t ny = size.y;
  if (!fft_length_ok(ny)) return status_fail(status, MA_BASE + 26, "Subroutine MA_IROWFFT V0.2 ");
  const int32_t m = halvings(ny);
  const int64_t pairs = size.x / 2;
  const int64_t reals = 2 * pairs;
  const int64_t stride = dim.x;
  auto row = [&](int64_t r) { return array + r * stride; };

  // Rows into bit-reversed order.
  const int64_t width = natural_order ? reals : std::min<int64_t>(2, reals);
  // j is i with its bits reversed, stepped by a carry that runs from the top bit down: for ny = 8
  // it goes 0, 4, 2, 6, 1, 5, 3. The test i < j swaps each two rows once. The last index is its
  // own reverse and must stay out of the loop, since h would fall to 0 there and the while would
  // never end.
  int64_t j = 0;
  for (int64_t i = 0; i < ny - 1; ++i) {
    if (i < j) std::swap_ranges(row(i), row(i) + width, row(j));
    int64_t h = ny / 2;
    while (h <= j) {
      j -= h;
      h /= 2;
    }
    j += h;
  }

  // The rev(q) of three bits: input slot q of a butterfly holds the value of
  // logical index rev(q).
  constexpr int REV3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int64_t span = 1;
  for (int32_t pass = 0; pass < m / 3; ++pass, span *= 8) {
    for (int64_t k = 0; k < span; ++k) {
      // The roots of a block of 8 span rows, expressed in the table for ny: with ny = 64, span = 8
      // and k = 3, t is 3. q t stays below ny.
      const int64_t t = k * (ny / (8 * span));
      Twiddle w[8];
      for (int q = 1; q < 8; ++q) w[q] = table_root_conj(y_table, q * t);
      for (int64_t g = 0; g < ny; g += 8 * span) {
        float* x[8];
        for (int q = 0; q < 8; ++q) x[q] = row(g + k + q * span);
        for (int64_t p = 0; p < pairs; ++p) {
          Complex u[8], out[8];
          u[0] = {x[0][2 * p], x[0][2 * p + 1]};
          // The root belongs to the logical index q, not to the row it is read from. All eight
          // inputs are in u before the results, already in order, overwrite the rows.
          for (int q = 1; q < 8; ++q) u[q] = twiddled(x[REV3[q]] + 2 * p, w[q], k == 0);
          dft8(u, out);
          for (int q = 0; q < 8; ++q) {
            x[q][2 * p] = out[q].re;
            x[q][2 * p + 1] = out[q].im;
          }
        }
      }
    }
  }

  // Here the blocks already joined have ny / 4 rows, 8 for ny = 32. Logical inputs 1 and 2 sit in
  // rows a2 and a1, the two-bit reversal, so w1 goes with a2 and w2 with a1.
  if (m % 3 == 2) {
    const int64_t l = ny / 4;
    for (int64_t k = 0; k < l; ++k) {
      const Twiddle w1 = table_root_conj(y_table, k), w2 = table_root_conj(y_table, 2 * k),
                    w3 = table_root_conj(y_table, 3 * k);
      float *a0 = row(k), *a1 = row(k + l), *a2 = row(k + 2 * l), *a3 = row(k + 3 * l);
      for (int64_t p = 0; p < pairs; ++p) {
        const int64_t i = 2 * p;
        Complex out[4];
        dft4({a0[i], a0[i + 1]}, twiddled(a2 + i, w1, k == 0), twiddled(a1 + i, w2, k == 0),
             twiddled(a3 + i, w3, k == 0), out);
        float* dst[4] = {a0, a1, a2, a3};
        for (int q = 0; q < 4; ++q) {
          dst[q][i] = out[q].re;
          dst[q][i + 1] = out[q].im;
        }
      }
    }
  } else if (m % 3 == 1) {
    // Two halves are left to join; with ny = 2 this is the only pass and its root is 1.
    const int64_t l = ny / 2;
    for (int64_t k = 0; k < l; ++k) {
      const Twiddle w = table_root_conj(y_table, k);
      float *a0 = row(k), *a1 = row(k + l);
      for (int64_t p = 0; p < pairs; ++p) {
        const int64_t i = 2 * p;
        const Complex b = twiddled(a1 + i, w, k == 0);
        const Complex a{a0[i], a0[i + 1]};
        a0[i] = a.re + b.re;
        a0[i + 1] = a.im + b.im;
        a1[i] = a.re - b.re;
        a1[i + 1] = a.im - b.im;
      }
    }
  }
}
