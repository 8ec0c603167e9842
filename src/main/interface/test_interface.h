// The "TEST" interface of the graphical top menu: simulated data made in the
// current data record (a Gaussian peak, a raised triangle, Poisson counts)
// for trying out the other interfaces.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// file_name is accepted and not used. GAUSSIAN and TRIANGLE on undefined
// data first make an empty image of the whole array.
void TVO_GUI_TEST(const std::string& file_name, talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment,
                  int32_t& status);
