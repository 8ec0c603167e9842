// One-dimensional peak and background shapes. Each vector routine adds one
// feature into elements first to last of a profile vector of n elements;
// element i is sampled at its centre i - 0.5. Intensities are heights.
// Modes of the table-driven shapes: 0 nearest table value, 1 linear
// interpolation in the table, 9 exact formula.
#pragma once

#include <cstdint>

// exp(-x*x/2) of a distance x >= 0 in standard deviations; modes 0 and 1
// read the table (0 beyond 5), 9 evaluates the formula, 2 gives 0.0.
float MA_GAUSSIAN(float x, int32_t mode, int32_t& status);

void MA_1DGAUSSIAN(int32_t n, int32_t first, int32_t last, float intensity, float centre, float sigma,
                   float cut_off, int32_t mode, float* profile, int32_t& status);

void MA_1DLORENTZIAN(int32_t n, int32_t first, int32_t last, float intensity, float centre, float half_width,
                     int32_t mode, float* profile, int32_t& status);

// Voigt profile of Gaussian sigma and Lorentzian half-width gamma, scaled so
// that its maximum is the intensity. The reserved argument is not read.
void MA_1DVOIGTIAN(int32_t n, int32_t first, int32_t last, float intensity, float centre, float sigma, float gamma,
                   int32_t reserved, float* profile, int32_t& status);

// intensity * 2^(-(x - position)/decay_length).
void MA_1DEXPDECAY(int32_t n, int32_t first, int32_t last, float intensity, float position, float decay_length,
                   int32_t reserved, float* profile, int32_t& status);

// amplitude * cos(2 pi (x - position)/period).
void MA_1DSINUSOIDAL(int32_t n, int32_t first, int32_t last, float amplitude, float position, float period,
                     int32_t reserved, float* profile, int32_t& status);

// The complex error function w(x + iy) = exp(-z*z) erfc(-iz) in the upper
// half-plane (a negative y is taken as |y|). The status is neither read nor
// set.
void MA_COMPLEX_ERRFUN(double x, double y, double& real_part, double& imaginary_part, int32_t& status);
