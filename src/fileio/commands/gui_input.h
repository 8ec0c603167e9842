// The graphical input of a data array: the file chosen in the file
// selection, named by the caller, or the next file of a numbered sequence;
// its format found by detection; the reader of that format; and the same
// completion for every format (data defined, whole region of interest,
// optional CIF values, fixed experiment settings, image display region and
// the database entries that tell the rest of the program what was read).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "records/input_options.h"

namespace talvo {
// The input modes: the user chooses the file in the file selection, or the
// file name argument names it. Any other mode steps through a numbered
// sequence of files by that increment (1 the next file, -1 the previous).
inline constexpr int32_t FIO_INPUT_SELECTION = 0;
inline constexpr int32_t FIO_INPUT_NAMED_FILE = STATUS_GOOD;

// The lines of the file selection's help text: the formats by extension.
const std::vector<std::string>& gui_input_help_text();
}  // namespace talvo

// prompt: the caller's instruction lines for the file selection. file_name
// names the file read on return (detection may swap a header file and its
// data file; a sequence step gives the new name). The caller learns the
// outcome from the record's defined flag: set only by an input that
// completed; cleared when the user cancels; otherwise left as it was, and a
// failed read leaves the record's title and overload value as they were. A
// file whose image a caller watching its size does not take (see
// fileio/stream/image_size_watch.h) is not read, and nothing is shown.
void FIO_GUI_INPUT(const std::vector<std::string>& prompt, int32_t mode, const talvo::INPUT_OPTIONS_BLOCK& options,
                   std::string& file_name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment,
                   int32_t& status);
