// "INTEGRATE": the current image becomes a one-dimensional scan over the
// full circle of azimuth, built in the memory and then exchanged with the
// current data, so the image stays in the memory.
#pragma once

#include <cstdint>
#include <string_view>

// The Lorentz type is the calling interface's: 1 applies the geometrical
// correction, 0 does not; the form writes the user's choice back.
void TVO_INTEGRATE(std::string_view input_file, int32_t& lorentz_type, int32_t& status);
