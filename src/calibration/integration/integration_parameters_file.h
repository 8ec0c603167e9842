// The integration parameters file: 22 text lines that record how an image
// was integrated (input file, region, geometry in the units people read,
// options). Written only; nothing reads it back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The outer limit, Lorentz type, bin width and range end are taken for the
// call's completeness but not written.
void TVO_SAVE_INTEGRATION_PARAMETERS(std::string_view input_file, const talvo::EXPERIMENT_RECORD& experiment,
                                     const talvo::REGION_RECORD& roi, float outer_limit, int32_t scan_type,
                                     float maximum_d, bool conserve_intensity, bool geometrical_correction,
                                     float maximum_2theta, int32_t bins, int32_t lorentz_type, float bin_width,
                                     float range_end, std::string_view file_name, int32_t& status);
