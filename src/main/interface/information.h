// Information, internal memory and stop-watch commands.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Reports the sizes, regions of interest and variance state of the current
// and the memory data records.
void TVO_INFORMATION(const talvo::IMAGE_RECORD& current, const talvo::IMAGE_RECORD& memory, int32_t& status);

// Checks the current data arrays and says that the command is not
// implemented.
void TVO_INTERNALMEMORY(const talvo::IMAGE_RECORD& current, int32_t& status);

// Times the interval between two presses of Return.
void TVO_STOP_WATCH(int32_t& status);

namespace talvo {
// The line of the stop watch for an elapsed time in seconds.
std::string stop_watch_line(float seconds);
}  // namespace talvo
