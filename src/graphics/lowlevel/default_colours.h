// The default colour table: eight fixed colours at the start of the device
// range and a ramp from black through blue, green, yellow and violet to
// white over the image range.
#pragma once

#include <cstdint>

void PG_DEF_COLOURS(int32_t& status);
