/*
 * Bridges the output menus to the routines that write the formats. A menu row is called with a
 * single output_call, and the functions here unpack it into the differing argument lists of the
 * FIO_OUT_ routines. The outcome travels back through the references the call carries: result,
 * status and, for some formats, output_name. The rows that turn header files on or off write
 * nothing themselves: they set a flag in fileio_state() that a later binary output from the
 * keyboard menu reads, so they have to be chosen before it.
 */
#include "fileio/commands/format_writers.h"

#include <string>
#include <vector>

#include "graphics/system/widgets/message_boxes.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/strings.h"
#include "fileio/commands/format_registry.h"
#include "fileio/commands/output_command.h"
#include "fileio/detector/binary_output.h"
#include "fileio/detector/bsl_format.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/detector/mar_style_output.h"
#include "fileio/detector/tiff_output.h"
#include "fileio/detector/vasko_format.h"
#include "fileio/fileio_state.h"
#include "fileio/native/compressed_data.h"
#include "fileio/native/huffman_output.h"
#include "fileio/native/native_format.h"
#include "fileio/text/ascii_2d.h"
#include "fileio/text/curvo.h"
#include "fileio/text/fullprof_output.h"
#include "fileio/text/gsas_output.h"
#include "fileio/text/powder_cif.h"
#include "fileio/text/text_scan_output.h"

namespace talvo::output {

namespace {

// Binary output asks for its header file only from the keyboard menu, where
// HEADER FILES and NO HEADER FILES choose it.
bool header_files(const output_call& c) { return c.graphical || fileio_state().header_files; }

// The data type is 8 or 16 for the integer rows and -32 for floating point. No result is passed
// on, so c.result keeps the value the caller gave it and a failure can show only in c.status.
void write_tiff(output_call& c, int32_t data_type) {
  FIO_OUT_TIFF(c.graphical, c.file_name, c.data, c.experiment, data_type, c.status);
}

}  // namespace

void write_native(output_call& c) {
  FIO_OUT_TALVO(c.graphical, c.file_name, c.data, c.experiment, c.result, c.status);
}
void write_3cam(output_call& c) { FIO_OUT_3CAM(c.data, c.status); }
void write_mca(output_call& c) { FIO_OUT_MCA(c.data, c.status); }
void write_2d_ascii(output_call& c) {
  FIO_OUT_2DASCII(c.graphical, c.file_name, c.data, c.experiment, c.result, c.status);
}
// header_files() is evaluated at the call. After without_header_files() a keyboard call passes
// false here, while a graphical call still passes true.
void write_binary_2(output_call& c) {
  FIO_OUT_BINARY(c.graphical, c.file_name, c.data, c.experiment, header_files(c), 2, c.result, c.status);
}
void write_binary_4(output_call& c) {
  FIO_OUT_BINARY(c.graphical, c.file_name, c.data, c.experiment, header_files(c), 4, c.result, c.status);
}
void write_bsl(output_call& c) { FIO_OUT_BSL(c.graphical, c.file_name, c.data, c.result, c.status); }
// The 1 here against the 0 in write_cbf_reals is the only difference between the two rows. Neither
// hands on c.file_name.
void write_cbf_integers(output_call& c) { FIO_OUT_CBF(c.graphical, 1, c.data, c.experiment, c.result, c.status); }
void write_cbf_reals(output_call& c) { FIO_OUT_CBF(c.graphical, 0, c.data, c.experiment, c.result, c.status); }
// Besides the name arguments this writer hands on c.prepared, which no other writer here does.
void write_curvo(output_call& c) {
  FIO_OUT_CURVO(c.graphical, c.file_name, c.name_given, c.data, c.experiment, c.output_name, c.result, c.status,
                c.prepared);
}
// Neither graphical nor name_given is passed, so the arguments do not tell the routine which menu
// called it.
void write_multi_curvo(output_call& c) {
  FIO_OUT_MULTICURVO(c.file_name, c.data, c.experiment, c.output_name, c.result, c.status);
}
void write_gsas(output_call& c) {
  FIO_OUT_GSAS(c.graphical, c.file_name, c.name_given, c.data, c.output_name, c.result, c.status);
}
void write_fullprof(output_call& c) {
  FIO_OUT_FULLPROF(c.graphical, c.file_name, c.name_given, c.data, c.output_name, c.result, c.status);
}
void write_powder_cif(output_call& c) {
  FIO_OUT_POWDERCIF(c.graphical, c.file_name, c.name_given, c.data, c.output_name, c.result, c.status);
}
void write_spread(output_call& c) {
  FIO_OUT_SPREAD(c.graphical, c.file_name, c.name_given, c.data, c.output_name, c.result, c.status);
}
void write_vasko(output_call& c) {
  FIO_OUT_VASKO(c.graphical, c.file_name, c.data, c.experiment, c.output_name, c.result, c.status);
}
// The DENZO choice is served by the MAR writer, so a change to FIO_OUT_MAR changes this row too.
void write_denzo(output_call& c) { FIO_OUT_MAR(c.graphical, c.file_name, c.data, c.result, c.status); }

void write_tiff_8(output_call& c) { write_tiff(c, 8); }
void write_tiff_16(output_call& c) { write_tiff(c, 16); }
// The note is given before the writer starts, so the user sees it even when the output then fails.
void write_tiff_floats(output_call& c) {
  say("NOTE: Support for floating point image data is not part of \"baseline ");
  say("      TIFF\", many programs may input this data incorrectly !");
  write_tiff(c, -32);
}

// Leaves result and status as they were, so the caller sees no error from this choice.
void cbf_not_available(output_call&) { say("WARNING: NOT PRESENTLY AVAILABLE"); }
void with_header_files(output_call&) { fileio_state().header_files = true; }
void without_header_files(output_call&) { fileio_state().header_files = false; }
void compressed_data(output_call& c) { FIO_OUT_CDD(c.data, c.status); }
void huffman(output_call& c) { FIO_OUT_HUFFMAN(c.graphical, c.file_name, c.data, c.result, c.status); }
// The help lines of the graphical output menu, in a message box.
void message_box(output_call& c) {
  GS_MESSAGE(menu_help(format_menu::graphical_output), c.status);
}
// Passes true whatever c.graphical holds, so the long help text goes to a message box, not to the
// console.
void show_help(output_call& c) { FIO_HELP_LINES_OUTPUT(true, c.status); }
void cancel(output_call&) {}

}  // namespace talvo::output
