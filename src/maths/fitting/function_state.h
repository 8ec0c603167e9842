// State that the profile and random-number routines keep for the run: the
// lazily built shape tables and the generator of uniform deviates.
#pragma once

#include <array>
#include <cstdint>

namespace talvo {

struct MFIT_FUNCTION_STATE {
  // exp(-x*x/2) at x = 0.02 j, j = 0 to 250.
  bool gaussian_built = false;
  std::array<float, 251> gaussian{};
  // 1/(1 + x*x) at x = 0.02 j, j = 0 to 750.
  bool lorentzian_built = false;
  std::array<float, 751> lorentzian{};
  // exp(-j/40), j = 0 to 720: exp(-s/2) of the squared normalised distance s.
  bool polar_built = false;
  std::array<float, 721> polar{};

  // Uniform generator: three congruential generators and a shuffle table.
  bool rand_initialised = false;
  int32_t ix1 = 0;
  int32_t ix2 = 0;
  int32_t ix3 = 0;
  std::array<float, 97> rand_table{};
  // Seed handed by the Poisson routine to the uniform generator on every
  // call; it stays 1, so every run draws the same sequence.
  int32_t poisson_seed = 1;
};

MFIT_FUNCTION_STATE& mfit_function_state();

// For tests: tables unbuilt and the generator back to the start of a run.
void mfit_function_state_reset_for_tests();

}  // namespace talvo
