#include "fileio/commands/gui_input.h"

#include <string_view>

#include "dialogue/database/database.h"
#include "dialogue/files/file_series.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/pager.h"
#include "dialogue/files/paths.h"
#include "dialogue/text/strings.h"
#include "fileio/commands/file_type.h"
#include "fileio/commands/format_registry.h"
#include "fileio/commands/override_input.h"
#include "fileio/detector/cbf_auxiliary.h"
#include "fileio/fileio_state.h"
#include "fileio/stream/image_size_watch.h"
#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/graphs/page_regions.h"

namespace talvo {

const std::vector<std::string>& gui_input_help_text() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> l = {
        "Data for the program main data array is required, normally",
        "input a file stored on disk. The file selection tool will",
        "help you to search directories and find the required file.",
        " ",
        "The following file formats are presently supported:",
        " ",
    };
    // The help of an extension shared by several formats goes on in lines
    // of its own.
    for (const extension_help& e : extensions_with_help()) {
      const std::string_view extension = e.entry->extension;
      std::string_view help = e.entry->help;
      std::string start = "  " + (extension.empty() ? std::string(".   ") : "." + std::string(extension)) + ": ";
      for (;;) {
        const std::size_t end = help.find('\n');
        l.push_back(start + std::string(help.substr(0, end)));
        if (end == std::string_view::npos) break;
        help.remove_prefix(end + 1);
        start.clear();
      }
    }
    for (const char* line : {" ", "  Files with numerical extensions e.g. .001",
                             "  will be tested to see if they appear to be", "  Bruker area detector frame data file",
                             " ", "Files with unknown extensions will invoke", "a menu containing the available choices."})
      l.emplace_back(line);
    return l;
  }();
  return lines;
}

}  // namespace talvo

namespace {

using talvo::macro_graphics;

void warn_problem(const std::string& file_name, int32_t& status) {
  macro_graphics().GS_FWARNING({"WARNING: PROBLEM INPUTTING DATA FROM FILE:", file_name}, status);
}

// Finds the format of the file, by detection; false when the input ends
// here (the user cancelled: the data are then no longer defined).
bool detect(std::string& file_name, std::string& format_name, talvo::IMAGE_RECORD& data, int32_t& status) {
  int32_t cancelled = 0;
  std::string detected;
  FIO_FILE_TYPE(file_name, cancelled, detected, status);
  if (status != talvo::STATUS_GOOD) return false;
  if (cancelled == 1) {
    data.defined = false;
    return false;
  }
  // Detection that decides nothing (a file it cannot open, a header without
  // its data file, a menu left without a choice) is a failed input: the
  // previous input's format may well not suit this file.
  if (detected.empty()) {
    warn_problem(file_name, status);
    return false;
  }
  format_name = detected;
  return true;
}

// Steps to the next file of the sequence; false when there is none.
bool step_sequence(int32_t increment, std::string& file_name, int32_t& status) {
  talvo::gui_input_state_block& kept = talvo::fileio_state().gui_input;
  if (!kept.sequence_ready) {
    macro_graphics().GS_FWARNING({"CAN'T INPUT ANOTHER FILE IN AN UNDEFINED SEQUENCE"}, status);
    return false;
  }
  int rc = 0;
  std::string next;
  IO_NEWFILENAME(file_name, increment, 1, rc, next, status);
  if (status != talvo::STATUS_GOOD) return false;
  // A name without a number to step keeps the file name; the warning names
  // the file the step started from.
  if (rc == 0 || rc == 7) file_name = next;
  if (rc != 0) {
    macro_graphics().GS_FWARNING({"FAILED TO FIND NEW \"SEQUENCE\" FILE:", file_name}, status);
    return false;
  }
  return true;
}

void write_database(const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment,
                    std::string_view format_name, std::string_view file_name, int32_t& status) {
  int rc = 0;
  IO_SET_RKEYVALUE("#OVERLOAD_VALUE", data.overload_value, rc, status);
  talvo::store_trimmed_text("#INPUT_FORMAT", format_name, status);
  IO_SET_RKEYVALUE("X_PIXEL_SIZE", experiment.x_pixel_size, rc, status);
  IO_SET_RKEYVALUE("Y_PIXEL_SIZE", experiment.y_pixel_size, rc, status);
  std::string directory;
  IO_DIRPATH(file_name, directory, status);
  if (directory.size() > 256) directory.resize(256);
  talvo::store_trimmed_text("DEFAULT_OUTPUT_DIRECTORY", directory, status);
}

}  // namespace

void FIO_GUI_INPUT(const std::vector<std::string>& prompt, int32_t mode, const talvo::INPUT_OPTIONS_BLOCK& options,
                   std::string& file_name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment,
                   int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_GUI_INPUT V0.27";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::FIO_BASE + check, position);

  talvo::gui_input_state_block& kept = talvo::fileio_state().gui_input;
  bool chosen_now = false;
  if (mode == talvo::FIO_INPUT_SELECTION) {
    chosen_now = true;
    bool cancelled = false;
    macro_graphics().GS_FILESELECTION(prompt, talvo::gui_input_help_text(), talvo::GS_FILE_INPUT, cancelled,
                                      file_name, status);
    if (status != talvo::STATUS_GOOD) return;
    // A cancel, or a directory that could not be listed: nothing chosen.
    if (cancelled) {
      data.defined = false;
      return;
    }
    if (!detect(file_name, kept.last_format, data, status)) return;
    macro_graphics().GS_FPROMPT({"INPUTTING DATA FROM FILE"}, status);
    macro_graphics().GS_UPDATE(status);
  } else if (mode == talvo::FIO_INPUT_NAMED_FILE) {
    if (!detect(file_name, kept.last_format, data, status)) return;
  } else if (!step_sequence(mode, file_name, status)) {
    return;
  }

  const std::string& format = kept.last_format;
  const talvo::image_format* reader = talvo::find_format(format);
  if (reader == nullptr) {
    talvo::say("WARNING: Unknown file format");
    return;
  }
  if (reader->read_graphical == nullptr) {
    macro_graphics().GS_FWARNING({"FILES OF FORMAT \"" + format + "\"", "CANNOT BE READ BY THIS PROGRAM"}, status);
    return;
  }

  // The title is the file name without its directory before the reader
  // starts, so that readers whose files carry a title replace it; a read
  // that fails gives the record its old title back.
  const std::string old_title = data.title;
  IO_NODIRPATH(file_name, data.title, status);
  int32_t result = 0;
  talvo::graphical_call call{options, chosen_now, file_name, data, experiment, result, status};
  reader->read_graphical(call);
  // A file whose image a watching caller does not take is not read; the
  // caller says why.
  const bool refused = talvo::image_size_refused();
  const bool read =
      !refused && result == 0 && status == talvo::STATUS_GOOD && data.size.x >= 1 && data.size.y >= 1;
  if (!read) data.title = old_title;
  if (refused) return;
  if (result == -1) return;
  if (result != 0) {
    warn_problem(file_name, status);
    return;
  }
  if (!read) return;
  if (reader->graphical_overload) data.overload_value = *reader->graphical_overload;

  data.defined = true;
  kept.sequence_ready = true;
  IO_IMAGE_ROIFULL(data, status);

  if (options.automatic_input_from_cif) {
    int rc = 0;
    std::string auxiliary;
    IO_FILEEXTENSION(file_name, "cif", rc, auxiliary, status);
    int32_t retstat = 0;
    FIO_IN_AUXILIARY(options, auxiliary, retstat, experiment, status);
    if (retstat != 0)
      IO_TEXT(2, {"WARNING: Problem inputting auxiliary data from", "         " + auxiliary}, status);
  }
  FIO_OVERRIDE_INPUT(experiment, status);
  GS_SET_IDR(0.0f, 0.0f, static_cast<float>(data.size.x), static_cast<float>(data.size.y), status);
  write_database(data, experiment, format, file_name, status);
}
