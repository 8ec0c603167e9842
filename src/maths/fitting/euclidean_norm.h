// Euclidean norm of a vector of 4-byte reals without overflow or
// destructive underflow.
#pragma once

#include <cstdint>

// The norm of the first n elements of a vector declared with length
// `declared`. Status 20001 for a declared length below 1, 20005 for n below 1
// or above the declared length; the norm is then left as it was.
void MA_EUCLIDEANNORM(int64_t declared, int64_t n, const float* x, float& norm, int32_t& status);

namespace talvo {

// The same sum for the engine's own kernels: 0 for an empty vector.
float fit_norm(int64_t n, const float* x, int32_t& status);

}  // namespace talvo
