// The program arrays: building and releasing the two data records and the
// results vectors, the exchange of current and memory, and axis values.
#pragma once

#include <cstdint>
#include <span>

#include "dialogue/records.h"
#include "records/axis_values.h"
#include "records/record_exchange.h"
#include "records/results_vectors.h"

// Builds the program arrays. The three records are emptied first, whatever
// the status, so dimensions and flags must be held outside them.
void TVO_ARRAYS(int32_t x_dimension, int32_t y_dimension, bool create_memory, bool variances, bool shared_memory,
                int32_t memory_id, talvo::IMAGE_RECORD& current, talvo::IMAGE_RECORD& memory,
                talvo::RESULTS_VECTORS_RECORD& results, int32_t& status);

// Releases the program arrays.
void TVO_FREEARRAYS(bool shared_memory, int32_t memory_id, talvo::IMAGE_RECORD& current, talvo::IMAGE_RECORD& memory,
                    talvo::RESULTS_VECTORS_RECORD& results, int32_t& status);

