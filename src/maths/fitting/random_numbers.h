// Random deviates for the simulation of counting noise. The uniform
// generator is the portable one of three linear congruential generators
// with a shuffle table of 97 entries; its state lives in the function state
// of this library and continues through the run, so every run draws the
// same sequence.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// A uniform deviate in [0, 1). The generator initialises itself on its
// first call and again whenever the seed is negative.
float MA_RAND1(int32_t seed, int32_t& status);

// A Poisson deviate of the given mean: the multiplication method below 30,
// rejection from a Cauchy envelope below 500 (exact, so the counts have the
// mean's average), a plain normal approximation above. A negative mean (or
// one that is not a number) sets 20021 and gives -1.
int32_t MA_POISSON(float mean, int32_t& status);

// With a negative mode, replaces every element of the region by a Poisson
// deviate of that mean (row by row). A region holding a negative element
// sets 20021 and is left unchanged. A mode of zero or above is not
// available ("NOT IMPLEMENTED YET").
void MA_2DPOISSON(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, float mode, float* array,
                  int32_t& status);
