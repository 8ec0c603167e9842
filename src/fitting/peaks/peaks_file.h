// The peaks file: a text file of the normal peaks of a list, one header line
// and one line per peak.
#pragma once

#include <cstdint>
#include <string>

#include "fitting/peaks/peak_types.h"

// The header line of the file.
inline constexpr const char* PEAKS_FILE_HEADER = "      X         Y       INTENSITY      SIGMA    D (Angstroms) ";

// The file's line for one peak: X and Y as F10.1, intensity and sigma as
// F12.1, d-spacing as F9.3.
std::string TVO_PEAKS_FILE_LINE(const talvo::TVO_PEAK_RECORD& peak);

// Writes the header and a line for every peak of status 0 with an intensity
// of 0.0 or more, in list order, to a new file (an existing one is
// replaced). Opened is false, and the status stays good, when the file
// cannot be opened.
void TVO_PEAKS_FILE(const std::string& file_name, int32_t number, const talvo::TVO_PEAK_RECORD* peaks,
                    bool& opened, int32_t& status);
