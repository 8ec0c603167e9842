// The KR19 Cartesian transform: a polar image of radial columns and azimuth
// rows becomes an ordinary image whose powder rings are circles about the
// array centre.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Maps each pixel of the polar region of interest onto the output cell below
// its Cartesian position and sums the values there; cells no pixel reaches
// stay 0. Row j of the n defined polar rows lies at azimuth
// start + (j - 0.5)(end - start)/n (radians); column i lies at radius
// (i - 0.5) - x_beam pixels. The output keeps its own allocated size, and
// takes the polar record's texts, data kind, overload value, axis values
// and experiment record.
void TVO_KR19_CARTESIAN(const talvo::IMAGE_RECORD& polar, const talvo::EXPERIMENT_RECORD& polar_experiment,
                        float start_azimuth, float end_azimuth, talvo::IMAGE_RECORD& output,
                        talvo::EXPERIMENT_RECORD& output_experiment, int32_t& status);
