// Moving data between a data record and the results vectors: one vector
// made into a one-row record, so that it can be displayed and processed
// like any data, and the region of a record stored as a vector.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "dialogue/records.h"
#include "records/results_vectors.h"

// Values 1 to the vector's last index into row 1 of a new record of that
// many columns; x_values (max_axis of them) become its X axis. A vector
// number or a last index outside the record's sizes gives 10017 with the
// record empty.
void IO_IMAGE_VECTOR(int32_t vec_num, const talvo::RESULTS_VECTORS_RECORD& vectors, int32_t max_axis,
                     std::span<const float> x_values, const std::string& x_label, const std::string& y_label,
                     const std::string& z_label, talvo::IMAGE_RECORD& image, int32_t& status);

// The region of interest into vector vec_num from value 1 (a region of
// several rows fills the following vectors as well), its X axis values
// into x_values from position 1; the vector then runs from 1 to the width
// of the region. Copies that do not fit give the array routines' statuses
// and leave the vector's indices and title as they were.
void IO_IMAGE2VECTOR(const talvo::IMAGE_RECORD& image, int32_t vec_num, int32_t max_axis, std::span<float> x_values,
                     talvo::RESULTS_VECTORS_RECORD& vectors, std::string& x_label, std::string& y_label,
                     std::string& z_label, int32_t& status);
