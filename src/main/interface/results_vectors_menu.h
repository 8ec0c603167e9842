// The results vectors in the graphics window: one vector at a time as an
// x/y graph, the choice of the current vector, a vector input from a file,
// one vector or all of them written to files, the current vector moved
// into the data, and the record re-sized.
#pragma once

#include <cstdint>
#include <span>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "records/input_options.h"
#include "records/results_vectors.h"

void TVO_GUI_VECTORS(const talvo::INPUT_OPTIONS_BLOCK& input_options, talvo::EXPERIMENT_RECORD& experiment,
                     talvo::RESULTS_VECTORS_RECORD& vectors, talvo::IMAGE_RECORD& data, int32_t& status);

// Lists the vectors in use and asks for the current one, proposing the one
// after it (or the first). A vector that holds no proper range of values
// is warned about, and chosen all the same.
void TVO_INP_NUMVECTOR(const talvo::RESULTS_VECTORS_RECORD& vectors, int32_t& current, int32_t& status);

// Vector vec_num into row 1 of the data record, as many values as fit,
// with the X values of the same positions as its axis. A vector without a
// proper range of values is refused with a warning and the data left as
// they were.
void TVO_VECTOR2DATA(const talvo::RESULTS_VECTORS_RECORD& vectors, std::span<const float> x_values, int32_t vec_num,
                     talvo::IMAGE_RECORD& data, int32_t& status);

namespace talvo {
// Whether vector n (from 1) holds a proper range of values.
bool vector_well_defined(const RESULTS_VECTORS_RECORD& vectors, int32_t n);
}  // namespace talvo
