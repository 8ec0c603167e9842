// The readers of the keyboard input's choices, called through the format
// registry. Each asks for its file where it reads one; result 0 is a read.
#pragma once

#include "fileio/commands/format_calls.h"

namespace talvo::keyboard_input {

void read_free_format(input_call& c);
void read_2d_ascii(input_call& c);
void read_adsc(input_call& c);
void read_binary(input_call& c);
void read_bruker(input_call& c);
void read_bsl(input_call& c);
void read_curvo(input_call& c);
void read_dip2000(input_call& c);
void read_native(input_call& c);
void read_fuji(input_call& c);
void read_gas2d(input_call& c);
void read_hamamatsu(input_call& c);
void read_imagequant(input_call& c);
void read_tiff(input_call& c);
void read_mar(input_call& c);
void read_mar_research(input_call& c);
void read_mar_pck(input_call& c);
void read_princeton(input_call& c);
void read_vasko(input_call& c);
void show_help(input_call& c);
void support_removed(input_call& c);
void not_supported(input_call& c);
void compressed_data(input_call& c);

}  // namespace talvo::keyboard_input
