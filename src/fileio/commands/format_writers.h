// The writers of the keyboard and the graphical output menus' choices,
// called through the format registry, and the routines of the menus'
// commands (header files on or off, help, cancel).
#pragma once

#include "fileio/commands/format_calls.h"

namespace talvo::output {

void write_native(output_call& c);
void write_3cam(output_call& c);
void write_mca(output_call& c);
void write_2d_ascii(output_call& c);
void write_binary_2(output_call& c);
void write_binary_4(output_call& c);
void write_bsl(output_call& c);
void write_cbf_integers(output_call& c);
void write_cbf_reals(output_call& c);
void write_curvo(output_call& c);
void write_multi_curvo(output_call& c);
void write_gsas(output_call& c);
void write_fullprof(output_call& c);
void write_powder_cif(output_call& c);
void write_spread(output_call& c);
void write_vasko(output_call& c);
void write_denzo(output_call& c);
void write_tiff_8(output_call& c);
void write_tiff_16(output_call& c);
void write_tiff_floats(output_call& c);
void cbf_not_available(output_call& c);
void with_header_files(output_call& c);
void without_header_files(output_call& c);
void compressed_data(output_call& c);
void huffman(output_call& c);
void message_box(output_call& c);
void show_help(output_call& c);
void cancel(output_call& c);

}  // namespace talvo::output
