#include "maths/arrays/fourier_x.h"

#include <utility>

#include "dialogue/status.h"
#include "maths/arrays/fourier_common.h"

using namespace talvo;

namespace {

constexpr float P = 0.70710677f;          // 1/sqrt(2)
constexpr float C = 0.9238795f;           // cos(pi/8)
constexpr float C_PLUS_S = 1.3065629f;    // cos(pi/8) + sin(pi/8)
constexpr float S_MINUS_C = -0.5411961f;  // sin(pi/8) - cos(pi/8)

// The first group of a pass: the eight-point transform of real data,
// Y(m) = sum a_j exp(+2 pi i j m / 8), stored as b0 = Y(0), b1 = Y(4),
// (b2, b3) = Y(2), (b4, b7) = Y(1), (b6, b5) = Y(3).
void first_group(int64_t len, float* const b[8]) {
  for (int64_t k = 0; k < len; ++k) {
    const float t0 = b[0][k] + b[4][k], t4 = b[0][k] - b[4][k];
    const float t1 = b[1][k] + b[5][k], t5 = b[1][k] - b[5][k];
    const float t2 = b[2][k] + b[6][k], t6 = b[2][k] - b[6][k];
    const float t3 = b[3][k] + b[7][k], t7 = b[3][k] - b[7][k];
    b[2][k] = t0 - t2;
    b[3][k] = t1 - t3;
    b[0][k] = (t0 + t2) + (t1 + t3);
    b[1][k] = (t0 + t2) - (t1 + t3);
    const float pr = P * (t5 - t7);
    const float pi = P * (t5 + t7);
    b[4][k] = t4 + pr;
    b[7][k] = t6 + pi;
    b[6][k] = t4 - pr;
    b[5][k] = pi - t6;
  }
}

// The second group of a pass: its inputs carry the fixed twiddles of the
// angle pi/8, which the constants C, C + S and S - C apply.
void second_group(int64_t len, float* const b[8]) {
  const int64_t o = 8 * len;
  for (int64_t k = o; k < o + len; ++k) {
    const float a0 = b[0][k], a1 = b[1][k], a2 = b[2][k], a3 = b[3][k];
    const float a4 = b[4][k], a5 = b[5][k], a6 = b[6][k], a7 = b[7][k];
    float pi = P * (a2 + a6);
    float pr = P * (a2 - a6);
    const float ti2 = a4 - pi, ti0 = a4 + pi, tr0 = a0 + pr, tr2 = a0 - pr;
    const float pr1 = P * (a3 - a7);
    const float pi1 = P * (a3 + a7);
    const float tr1 = a1 + pr1, tr3 = a1 - pr1, ti1 = a5 + pi1, ti3 = a5 - pi1;
    const float k1 = C * (tr1 + ti1);
    pr = k1 - ti1 * C_PLUS_S;
    pi = k1 + tr1 * S_MINUS_C;
    const float k2 = C * (tr3 + ti3);
    const float pr2 = k2 - ti3 * C_PLUS_S;
    const float pi2 = -(k2 + tr3 * S_MINUS_C);
    b[0][k] = tr0 + pr;
    b[6][k] = tr0 - pr;
    b[7][k] = pi + ti0;
    b[1][k] = pi - ti0;
    b[5][k] = pr2 + ti2;
    b[3][k] = pr2 - ti2;
    b[2][k] = tr2 + pi2;
    b[4][k] = tr2 - pi2;
  }
}

// A general pair of groups (jr, ji) whose inputs are twiddled by w_j,
// j = 1 .. 7, before the eight-point transform.
void general_groups(int64_t len, int64_t jr, int64_t ji, const Twiddle w[8], float* const b[8]) {
  const int64_t xo = jr * 8 * len;
  const int64_t yo = ji * 8 * len;
  for (int64_t k = 0; k < len; ++k) {
    float zr[8], zi[8];
    zr[0] = b[0][xo + k];
    zi[0] = b[0][yo + k];
    for (int j = 1; j < 8; ++j) w[j].apply(b[j][xo + k], b[j][yo + k], zr[j], zi[j]);
    const float ar = zr[0] + zr[4], ai = zi[0] + zi[4], a1r = zr[0] - zr[4], a1i = zi[0] - zi[4];
    const float br = zr[2] + zr[6], bi = zi[2] + zi[6], b1r = zr[2] - zr[6], b1i = zi[2] - zi[6];
    const float er = zr[1] + zr[5], ei = zi[1] + zi[5], e1r = zr[1] - zr[5], e1i = zi[1] - zi[5];
    const float gr = zr[3] + zr[7], gi = zi[3] + zi[7], g1r = zr[3] - zr[7], g1i = zi[3] - zi[7];

    const float y0r = (ar + br) + (er + gr), y0i = (ai + bi) + (ei + gi);
    const float y4r = (ar + br) - (er + gr), y4i = (ai + bi) - (ei + gi);
    const float y2r = (ar - br) - (ei - gi), y2i = (ai - bi) + (er - gr);
    const float y6r = (ar - br) + (ei - gi), y6i = (ai - bi) - (er - gr);

    const float e1 = e1r - g1i, g1 = e1i + g1r, e2 = e1r + g1i, g2 = e1i - g1r;
    const float y1r = (a1r - b1i) + P * (e1 - g1), y1i = (a1i + b1r) + P * (e1 + g1);
    const float y5r = (a1r - b1i) - P * (e1 - g1), y5i = (a1i + b1r) - P * (e1 + g1);
    const float y3r = (a1r + b1i) - P * (e2 + g2), y3i = (a1i - b1r) + P * (e2 - g2);
    const float y7r = (a1r + b1i) + P * (e2 + g2), y7i = (a1i - b1r) - P * (e2 - g2);

    // Frequencies 0 .. 3 go to the first group (real parts) and the second
    // (imaginary parts); 4 .. 7 the other way round, imaginary parts negated.
    b[0][xo + k] = y0r;
    b[7][yo + k] = y0i;
    b[4][xo + k] = y1r;
    b[3][yo + k] = y1i;
    b[2][xo + k] = y2r;
    b[5][yo + k] = y2i;
    b[6][xo + k] = y3r;
    b[1][yo + k] = y3i;
    b[6][yo + k] = y4r;
    b[1][xo + k] = -y4i;
    b[2][yo + k] = y5r;
    b[5][xo + k] = -y5i;
    b[4][yo + k] = y6r;
    b[3][xo + k] = -y6i;
    b[0][yo + k] = y7r;
    b[7][xo + k] = -y7i;
  }
}

}  // namespace

void MA_FFT_RADIX2(int64_t h, float* b0, float* b1) {
  for (int64_t k = 0; k < h; ++k) {
    const float t = b0[k];
    const float u = b1[k];
    b1[k] = t - u;
    b0[k] = t + u;
  }
}

void MA_FFT_RADIX4(int64_t q, float* b0, float* b1, float* b2, float* b3) {
  for (int64_t k = 0; k < q; ++k) {
    const float a0 = b0[k], a1 = b1[k], a2 = b2[k], a3 = b3[k];
    b2[k] = a0 - a2;
    b3[k] = a1 - a3;
    b0[k] = (a0 + a2) + (a1 + a3);
    b1[k] = (a0 + a2) - (a1 + a3);
  }
}

void MA_FFT_RADIX8(int64_t len, int64_t nn, float* b0, float* b1, float* b2, float* b3, float* b4, float* b5,
                   float* b6, float* b7, const float* table, const DIM_RECORD& size) {
  float* const b[8] = {b0, b1, b2, b3, b4, b5, b6, b7};
  const int64_t n = size.x;
  first_group(len, b);
  if (nn <= 8) return;
  second_group(len, b);

  // The other groups come in pairs (jr, ji): (2, 3), (4, 7), (6, 5), (8, 15),
  // ...; the i-th pair takes the twiddle angle pi * d / nn with
  // d = 2 * rev(i), rev reversing log2(nn / 16) bits.
  const int64_t count = nn / 16;
  const int32_t bits = halvings(count);
  int64_t jr = 2, ji = 3, jl = 2;
  for (int64_t i = 1; i < count; ++i) {
    const int64_t half_d = reverse_bits(i, bits);
    Twiddle w[8];
    for (int64_t j = 1; j < 8; ++j) w[j] = table_root(table, j * half_d * (n / nn));
    general_groups(len, jr, ji, w, b);
    jr += 2;
    ji -= 2;
    if (ji <= jl) {
      ji = 2 * jr - 1;
      jl = jr;
    }
  }
}

void MA_FFT_SLOTSWAP(const DIM_RECORD& size, float* row) {
  const int64_t n = size.x;
  // Positions counted from 1, as the exchanges are generated.
  int64_t k = 4, kl = 2;
  for (int64_t j = 4; j <= n; j += 2) {
    if (k > j) std::swap(row[j - 1], row[k - 1]);
    k -= 2;
    if (k <= kl) {
      k = 2 * j;
      kl = j;
    }
  }
}

void MA_FFT_BITREVERSE(const DIM_RECORD& size, int32_t m, float* row) {
  const int64_t pairs = size.x / 2;
  const int32_t bits = m - 1;
  if (bits < 1) return;
  for (int64_t p = 1; p < pairs; ++p) {
    const int64_t r = reverse_bits(p, bits);
    if (p < r) {
      std::swap(row[2 * p], row[2 * r]);
      std::swap(row[2 * p + 1], row[2 * r + 1]);
    }
  }
}

void MA_FRCLFFT(const DIM_RECORD& dim, const DIM_RECORD& size, bool natural_order, const float* table,
                float* array, int32_t& status) {
  const int64_t n = size.x;
  const int32_t m = halvings(n);
  if (!fft_length_ok(n)) return status_fail(status, MA_BASE + 25, "Subroutine MA_FRCLFFT V0.3 ");
  const int64_t rows = size.y;
  for (int64_t r = 0; r < rows; ++r) {
    float* b = array + r * static_cast<int64_t>(dim.x);
    int64_t nn = 1;
    if (m % 3 == 2) {
      MA_FFT_RADIX4(n / 4, b, b + n / 4, b + n / 2, b + 3 * n / 4);
      nn = 4;
    } else if (m % 3 == 1) {
      MA_FFT_RADIX2(n / 2, b, b + n / 2);
      nn = 2;
    }
    for (int32_t pass = 0; pass < m / 3; ++pass) {
      nn *= 8;
      const int64_t len = n / nn;
      MA_FFT_RADIX8(len, nn, b, b + len, b + 2 * len, b + 3 * len, b + 4 * len, b + 5 * len, b + 6 * len,
                    b + 7 * len, table, size);
    }
    MA_FFT_SLOTSWAP(size, b);
    if (natural_order) MA_FFT_BITREVERSE(size, m, b);
  }
}
