// The readers of the keyboard input, one a choice of its menu: each asks
// for its file (where it reads one) and reads it with the format's reader.
#include "fileio/commands/keyboard_readers.h"

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "fileio/commands/input_command.h"
#include "fileio/detector/adsc_input.h"
#include "fileio/detector/binary_input.h"
#include "fileio/detector/bruker_input.h"
#include "fileio/detector/bsl_format.h"
#include "fileio/detector/dip2000_input.h"
#include "fileio/detector/fuji_input.h"
#include "fileio/detector/gas2d_input.h"
#include "fileio/detector/hamamatsu_input.h"
#include "fileio/detector/mar_input.h"
#include "fileio/detector/princeton_input.h"
#include "fileio/detector/tiff_input.h"
#include "fileio/detector/vasko_format.h"
#include "fileio/fileio_state.h"
#include "fileio/native/compressed_data.h"
#include "fileio/native/native_format.h"
#include "fileio/text/ascii_2d.h"
#include "fileio/text/curvo.h"
#include "fileio/text/text_1d_input.h"

namespace talvo::keyboard_input {

// Works on the record alone: the current file name in the call is not passed on, and the helper's
// return value becomes the result code.
void read_free_format(input_call& c) { c.result = read_free_format_curve(c.data, c.status); }

void read_2d_ascii(input_call& c) { FIO_IN_2DASCII(false, c.file_name, c.result, c.data, c.status); }

void read_adsc(input_call& c) { FIO_IN_ADSC(false, c.file_name, c.data, c.experiment, c.result, c.status); }

// The binary reader asks for its file and keeps the name in the title.
void read_binary(input_call& c) {
  FIO_IN_BINARY(false, true, c.file_name, c.result, c.data, c.experiment, c.status);
  // Both codes must be good before the title is taken as the file name. After a failed read the
  // title may still belong to the earlier data, and copying it would put a wrong name into the
  // call.
  if (c.status == STATUS_GOOD && c.result == 0) c.file_name = c.data.title;
}

void read_bruker(input_call& c) { FIO_IN_BRUKER(false, c.file_name, c.data, c.experiment, c.result, c.status); }
void read_bsl(input_call& c) { FIO_IN_BSL(false, c.file_name, c.result, c.data, c.status); }

void read_curvo(input_call& c) { FIO_IN_CURVO(false, c.file_name, c.data, c.experiment, c.result, c.status); }

// The reader reports through status alone, so result is made from it here. Without this step a
// failed read could keep a result of 0, which stands for a read.
void read_dip2000(input_call& c) {
  FIO_IN_DIP2000(c.data, c.status);
  c.result = c.status == STATUS_GOOD ? 0 : 1;
}

void read_native(input_call& c) { FIO_IN_TALVO(false, c.file_name, c.data, c.experiment, c.result, c.status); }
void read_fuji(input_call& c) { FIO_IN_BAS2000(false, c.file_name, c.data, c.experiment, c.result, c.status); }
void read_gas2d(input_call& c) { FIO_IN_GAS2D(false, c.file_name, c.data, c.result, c.status); }
void read_hamamatsu(input_call& c) { FIO_IN_HAMAMATSU(false, c.file_name, c.data, c.result, c.status); }
// Shares its reader with read_tiff; the two flags after the first tell the choices apart, both
// true here and both false there.
void read_imagequant(input_call& c) { FIO_IN_IQ(false, true, true, c.file_name, c.result, c.data, c.status); }

void read_tiff(input_call& c) { FIO_IN_IQ(false, false, false, c.file_name, c.result, c.data, c.status); }

// The flag before the file name is false here and true in read_mar_pck, which otherwise makes the
// same call. The input options travel with both.
void read_mar(input_call& c) {
  FIO_IN_MAR(c.options, false, false, c.file_name, c.result, c.data, c.experiment, c.status);
}

// Differs from read_mar by the note alone, so a change to read_mar changes this choice as well.
void read_mar_research(input_call& c) {
  say("NOTE: USING NEW INPUT CODE");
  read_mar(c);
}

void read_mar_pck(input_call& c) {
  FIO_IN_MAR(c.options, false, true, c.file_name, c.result, c.data, c.experiment, c.status);
}

void read_princeton(input_call& c) { FIO_IN_PRINCETON(false, c.file_name, c.result, c.data, c.status); }

namespace {

// The note shown the first time in a run that the MDF sub-set is chosen.
void vasko_note() {
  static const char* const lines[] = {
      " ",
      "INFO: Problems caused by  the  \"MIRN data format\"  are unfortunately far too",
      "      common. The format is defined so loosely that two programs which both",
      "      claim to write it seldom write the same thing: keywords, their order,",
      "      the data types and the layout of the header all vary between the",
      "      programs and the beam-lines that produce the files.",
      "      Only a small subset of the format is read here: a header of keyword =",
      "      value pairs between braces, followed directly by the image data of",
      "      the types and sizes that the header declares.",
      "      Files outside this subset cannot be read, and no attempt is made to",
      "      guess what a missing or unknown keyword might mean, since the",
      "      result would be one of the many incompatible interpretations",
      "      which could be produced.  In particular all header information must be",
      "      found before the image data, and data compression is not supported.",
      " ",
      "INFO: imgCIF/CBF is a format developed with support of the IUCr,",
      "      to try to end this sort of problem.",
  };
  // One call for each line, so the blank entries in the table come out as separating lines.
  for (const char* line : lines) say(line);
}

}  // namespace

void read_vasko(input_call& c) {
  // A reference, not a copy: setting it below changes the shared state, which is what keeps the
  // note from appearing again at the next call.
  bool& shown = fileio_state().vasko_note_shown;
  if (!shown) {
    vasko_note();
    // Set before the reader runs, so a read that fails or is abandoned does not bring the note
    // back.
    shown = true;
  }
  say(" ");
  FIO_IN_VASKO(false, c.file_name, c.data, c.experiment, c.result, c.status);
}

// Help reads no data, so result is set to 1 even when the text was shown without trouble. A 0
// would tell the caller that the record holds a new image.
void show_help(input_call& c) {
  FIO_HELP_LINES(false, c.status);
  c.result = 1;
}

// Status is left alone: the refusal is a message and a result of 1, not an error of the session.
// The same holds for not_supported.
void support_removed(input_call& c) {
  say("WARNING: Format support removed");
  c.result = 1;
}

void not_supported(input_call& c) {
  say("WARNING: Format not supported");
  c.result = 1;
}

// The helper's outcome is turned round: true, for success, becomes result 0, and false becomes 1.
void compressed_data(input_call& c) { c.result = read_compressed_data(c.data, c.status) ? 0 : 1; }

}  // namespace talvo::keyboard_input
