// Sorting of vectors of single-precision values into increasing order.
#pragma once

#include <cstdint>

// Selection sort of values(1..n) that applies every exchange also to the
// companion vector, so (value, companion) pairs stay together; of equal
// smallest values the first is taken. For short lists. An n above the
// declared size is refused (20005).
void MA_SORT(int32_t declared, int32_t n, float* values, float* companion, int32_t& status);

// Bottom-up merge sort of values(1..n) with a work vector of at least n
// elements, whose contents are undefined on return. On equal values the
// element of the later run goes first.
void MA_VECTOR_SORT(int32_t declared, int32_t n, float* values, float* work, int32_t& status);
