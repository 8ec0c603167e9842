// Interim stand-ins for routines of subsystems that are not built yet.
#pragma once

#include <string_view>

// Writes "WARNING: <what> is not available in this version"; the status of
// the caller stays good. Every interim calls it, so they are easy to find.
void TVO_NOT_YET(std::string_view what);
