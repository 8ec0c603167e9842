// Fixed experiment settings that replace the values a file gave: the
// wavelength, the sample-to-detector distance and the pixel sizes, each when
// its OVERRIDE_ switch in the internal database is true.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"

void FIO_OVERRIDE_INPUT(talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
