// Output of pages to a PostScript file.
#pragma once

#include <cstdint>

// Ends an open PostScript file at the close of the graphics; does nothing
// when no file is open.
void GS_CLOSE_PS(int32_t& status);
