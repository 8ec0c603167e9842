/*
 * Bridges the detected format of a file to its reader. FIO_GUI_INPUT finds the format's row, sets
 * the title to the bare file name and result to 0, then calls one of these functions with a
 * graphical_call. The function unpacks the call for its FIO_IN_ routine, which reports through
 * result and status. The caller takes the data only if result is 0, status is good and both sizes
 * are at least 1. The argument order differs between the routines, and result and status are both
 * int32_t, so swapping them would still compile.
 */
#include "fileio/commands/graphical_readers.h"

#include "fileio/detector/adsc_input.h"
#include "fileio/detector/binary_input.h"
#include "fileio/detector/bruker_input.h"
#include "fileio/detector/bsl_format.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/detector/fuji_input.h"
#include "fileio/detector/gas2d_input.h"
#include "fileio/detector/hamamatsu_input.h"
#include "fileio/detector/mar_input.h"
#include "fileio/detector/pilatus_input.h"
#include "fileio/detector/princeton_input.h"
#include "fileio/detector/tiff_input.h"
#include "fileio/detector/vasko_format.h"
#include "fileio/native/native_format.h"
#include "fileio/text/ascii_2d.h"
#include "fileio/text/curvo.h"
#include "fileio/text/powder_cif.h"

namespace talvo::graphical_input {

void read_2d_ascii(graphical_call& c) { FIO_IN_2DASCII(true, c.file_name, c.result, c.data, c.status); }
// Shares FIO_IN_IQ with read_tiff: both flags after the first are true here and false there, so a
// change to that routine affects both formats.
void read_imagequant(graphical_call& c) { FIO_IN_IQ(true, true, true, c.file_name, c.result, c.data, c.status); }
// The binary reader asks for the layout of a file chosen now, and keeps the
// layout it had for a file stepped to in a sequence.
void read_binary(graphical_call& c) {
  // chosen_now is true only in the file selection mode, so a file named by the caller is read with
  // false too, like a sequence step.
  FIO_IN_BINARY(true, c.chosen_now, c.file_name, c.result, c.data, c.experiment, c.status);
}
void read_adsc(graphical_call& c) { FIO_IN_ADSC(true, c.file_name, c.data, c.experiment, c.result, c.status); }
void read_bruker(graphical_call& c) { FIO_IN_BRUKER(true, c.file_name, c.data, c.experiment, c.result, c.status); }
void read_bsl(graphical_call& c) { FIO_IN_BSL(true, c.file_name, c.result, c.data, c.status); }
void read_cbf(graphical_call& c) { FIO_IN_CBF(true, c.file_name, c.data, c.experiment, c.result, c.status); }
void read_curvo(graphical_call& c) { FIO_IN_CURVO(true, c.file_name, c.data, c.experiment, c.result, c.status); }
void read_native(graphical_call& c) { FIO_IN_TALVO(true, c.file_name, c.data, c.experiment, c.result, c.status); }
void read_vasko(graphical_call& c) { FIO_IN_VASKO(true, c.file_name, c.data, c.experiment, c.result, c.status); }
// The third argument alone separates this reader from read_mar_pck, which passes true for the
// packed files. These two are the only readers here that need c.options.
void read_mar(graphical_call& c) {
  FIO_IN_MAR(c.options, true, false, c.file_name, c.result, c.data, c.experiment, c.status);
}
void read_mar_pck(graphical_call& c) {
  FIO_IN_MAR(c.options, true, true, c.file_name, c.result, c.data, c.experiment, c.status);
}
void read_pilatus(graphical_call& c) {
  FIO_IN_PILATUS(true, c.file_name, c.data, c.experiment, c.result, c.status);
}
void read_powder_cif(graphical_call& c) {
  FIO_IN_POWDERCIF(true, c.file_name, c.data, c.experiment, c.result, c.status);
}
// The experiment record is not passed, so the reader cannot set pixel sizes through it. Those the
// caller stores in the database afterwards are what the record held before, unless auxiliary
// values or overrides change them.
void read_princeton(graphical_call& c) { FIO_IN_PRINCETON(true, c.file_name, c.result, c.data, c.status); }
void read_tiff(graphical_call& c) { FIO_IN_IQ(true, false, false, c.file_name, c.result, c.data, c.status); }
void read_gas2d(graphical_call& c) { FIO_IN_GAS2D(true, c.file_name, c.data, c.result, c.status); }
void read_fuji(graphical_call& c) { FIO_IN_BAS2000(true, c.file_name, c.data, c.experiment, c.result, c.status); }
void read_hamamatsu(graphical_call& c) { FIO_IN_HAMAMATSU(true, c.file_name, c.data, c.result, c.status); }

}  // namespace talvo::graphical_input
