// The readers of the graphical input, one a format that detection decides,
// called through the format registry. The file is already named; result 0
// is a read, -1 a read the user gave up without a warning.
#pragma once

#include "fileio/commands/format_calls.h"

namespace talvo::graphical_input {

void read_2d_ascii(graphical_call& c);
void read_imagequant(graphical_call& c);
void read_binary(graphical_call& c);
void read_adsc(graphical_call& c);
void read_bruker(graphical_call& c);
void read_bsl(graphical_call& c);
void read_cbf(graphical_call& c);
void read_curvo(graphical_call& c);
void read_native(graphical_call& c);
void read_vasko(graphical_call& c);
void read_mar(graphical_call& c);
void read_mar_pck(graphical_call& c);
void read_pilatus(graphical_call& c);
void read_powder_cif(graphical_call& c);
void read_princeton(graphical_call& c);
void read_tiff(graphical_call& c);
void read_gas2d(graphical_call& c);
void read_fuji(graphical_call& c);
void read_hamamatsu(graphical_call& c);

}  // namespace talvo::graphical_input
