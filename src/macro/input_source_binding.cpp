/*
 * Assigns five macro routines to members of the dialogue's shared input source, so that the
 * dialogue reaches the macro language through that one object.
 */
#include "macro/input_source_binding.h"

#include "dialogue/console/input_source.h"
#include "macro/macro_files.h"
#include "macro/macro_reader.h"
#include "macro/translate.h"
#include "macro/variables.h"

namespace talvo {

void install_macro_input_source() {
  IO_INPUT_SOURCE& source = io_input_source();
  source.read_macro = IO_READ_MACRO;
  source.open_inmacro = IO_OPEN_INMACRO;
  source.close_inmacro = IO_CLOSE_INMACRO;
  source.translate = IO_TRANSLATE;
  source.set_variable = IO_SET_VARIABLE;
}

}  // namespace talvo
