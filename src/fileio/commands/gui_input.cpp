#include "fileio/commands/gui_input.h"

#include <array>
#include <string_view>

#include "dialogue/database.h"
#include "dialogue/file_series.h"
#include "dialogue/messages.h"
#include "dialogue/pager.h"
#include "dialogue/paths.h"
#include "dialogue/strings.h"
#include "fileio/commands/file_type.h"
#include "fileio/commands/override_input.h"
#include "fileio/detector/adsc_input.h"
#include "fileio/detector/binary_input.h"
#include "fileio/detector/bruker_input.h"
#include "fileio/detector/bsl_format.h"
#include "fileio/detector/cbf_auxiliary.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/detector/fuji_input.h"
#include "fileio/detector/gas2d_input.h"
#include "fileio/detector/hamamatsu_input.h"
#include "fileio/detector/mar_input.h"
#include "fileio/detector/pilatus_input.h"
#include "fileio/detector/princeton_input.h"
#include "fileio/detector/tiff_input.h"
#include "fileio/detector/vasko_format.h"
#include "fileio/fileio_state.h"
#include "fileio/native/native_format.h"
#include "fileio/text/ascii_2d.h"
#include "fileio/text/curvo.h"
#include "fileio/text/powder_cif.h"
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
    const std::array<std::pair<const char*, const char*>, 29> formats = {{
        {".   ", "(no extension) MIRN Gas detector format"},
        {".bin", "BINARY user specified format"},
        {".bsl", "BSL (Daresbury) / OTOKO (Hamburg) format"},
        {".cvo", "CURVO ASCII 1-D X/Y graph format"},
        {".cif", "Powder CIF 1-d scan data format"},
        {".cor", "BINARY user specified format"},
        {".cor2", "BINARY user specified format"},
        {".corr", "BINARY user specified format"},
        {".mdf", "\"VASKO\" or BINARY format"},
        {".tvo", "TALVO format"},
        {".final", "BINARY user specified format"},
        {".gel", "Molecular Dynamics IMAGEQUANT (tiff) format"},
        {".inf", "FUJI BAS-2000 (BAS-1500) format"},
        {".info", "BINARY user specified format"},
        {".image", "MarResearch IP scanner format"},
        {".img", "FUJI BAS-2000 (BAS-1500) format OR"},
        {nullptr, "       HAMAMATSU CCD format OR ADSC format"},
        {".mar1200", "MarResearch IP scanner format"},
        {".mar1600", "MarResearch IP scanner format"},
        {".mar2000", "MarResearch IP scanner format"},
        {".mar2300", "MarResearch IP scanner format"},
        {".mar3450", "MarResearch IP scanner format"},
        {".mccd", "TIFF format from MAR CCD camera"},
        {".osc", "Rigaku R-AXIS IV format"},
        {".pck", "Old compressed MarResearch format"},
        {".pmi", "PHOTOMETRICS CCD format"},
        {".spe", "PRINCETON INSTRUMENTS CCD format"},
        {".tif", "Adobe TIFF format"},
        {".tiff", "Adobe TIFF format"},
    }};
    for (const auto& [extension, description] : formats)
      l.push_back(extension == nullptr ? std::string(description)
                                       : "  " + std::string(extension) + ": " + description);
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

// Overload values that the input sets after some readers, replacing the
// reader's own.
constexpr float kNoOverload = 1.7e38f;
constexpr float kImageQuantOverload = 99999.5f;
constexpr float kPrincetonOverload = 65534.5f;
constexpr float kTiffOverload = 65334.5f;

// What one reader is given.
struct reader_call {
  const talvo::INPUT_OPTIONS_BLOCK& options;
  bool chosen_now;
  std::string& file_name;
  talvo::IMAGE_RECORD& data;
  talvo::EXPERIMENT_RECORD& experiment;
  int32_t& result;
  int32_t& status;
};

struct format_reader {
  std::string_view format_name;
  void (*read)(reader_call& c);
  bool sets_overload;
  float overload;
};

constexpr std::array<format_reader, 19> kReaders = {{
    {"2-D ASCII", [](reader_call& c) { FIO_IN_2DASCII(true, c.file_name, c.result, c.data, c.status); }, true,
     kNoOverload},
    {"IMAGEQUANT", [](reader_call& c) { FIO_IN_IQ(true, true, true, c.file_name, c.result, c.data, c.status); },
     true, kImageQuantOverload},
    {"BINARY",
     [](reader_call& c) {
       FIO_IN_BINARY(true, c.chosen_now, c.file_name, c.result, c.data, c.experiment, c.status);
     },
     false, 0.0f},
    {"ADSC", [](reader_call& c) { FIO_IN_ADSC(true, c.file_name, c.data, c.experiment, c.result, c.status); }, false,
     0.0f},
    {"BRUKER", [](reader_call& c) { FIO_IN_BRUKER(true, c.file_name, c.data, c.experiment, c.result, c.status); },
     false, 0.0f},
    {"BSL/OTOKO", [](reader_call& c) { FIO_IN_BSL(true, c.file_name, c.result, c.data, c.status); }, false, 0.0f},
    {"CBF", [](reader_call& c) { FIO_IN_CBF(true, c.file_name, c.data, c.experiment, c.result, c.status); }, false,
     0.0f},
    {"CURVO", [](reader_call& c) { FIO_IN_CURVO(true, c.file_name, c.data, c.experiment, c.result, c.status); },
     false, 0.0f},
    {"TALVO STANDARD FORMAT",
     [](reader_call& c) { FIO_IN_TALVO(true, c.file_name, c.data, c.experiment, c.result, c.status); }, false, 0.0f},
    {"VASKO", [](reader_call& c) { FIO_IN_VASKO(true, c.file_name, c.data, c.experiment, c.result, c.status); },
     false, 0.0f},
    {"MAR FORMAT",
     [](reader_call& c) {
       FIO_IN_MAR(c.options, true, false, c.file_name, c.result, c.data, c.experiment, c.status);
     },
     false, 0.0f},
    {"MAR-PCK",
     [](reader_call& c) { FIO_IN_MAR(c.options, true, true, c.file_name, c.result, c.data, c.experiment, c.status); },
     false, 0.0f},
    {"PILATUS",
     [](reader_call& c) { FIO_IN_PILATUS(true, c.file_name, c.data, c.experiment, c.result, c.status); }, false,
     0.0f},
    {"PowderCIF",
     [](reader_call& c) { FIO_IN_POWDERCIF(true, c.file_name, c.data, c.experiment, c.result, c.status); }, false,
     0.0f},
    {"PRINCETON CCD FORMAT",
     [](reader_call& c) { FIO_IN_PRINCETON(true, c.file_name, c.result, c.data, c.status); }, true,
     kPrincetonOverload},
    {"TIFF", [](reader_call& c) { FIO_IN_IQ(true, false, false, c.file_name, c.result, c.data, c.status); }, true,
     kTiffOverload},
    {"GAS 2-D DETECTOR (MIRN)", [](reader_call& c) { FIO_IN_GAS2D(true, c.file_name, c.data, c.result, c.status); },
     false, 0.0f},
    {"FUJI BAS-2000",
     [](reader_call& c) { FIO_IN_BAS2000(true, c.file_name, c.data, c.experiment, c.result, c.status); }, false,
     0.0f},
    {"HAMAMATSU PHOTONICS",
     [](reader_call& c) { FIO_IN_HAMAMATSU(true, c.file_name, c.data, c.result, c.status); }, false, 0.0f},
}};

// Formats that detection recognises but that no reader of the program reads.
constexpr std::array<std::string_view, 2> kCannotBeRead = {"PHOTOMETRICS CCD FORMAT", "RIGAKU R-AXIS"};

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
  const std::string_view format = talvo::trim_blanks(format_name);
  IO_SET_KEYVALUE("#INPUT_FORMAT", static_cast<int>(format.size()), format, rc, status);
  IO_SET_RKEYVALUE("X_PIXEL_SIZE", experiment.x_pixel_size, rc, status);
  IO_SET_RKEYVALUE("Y_PIXEL_SIZE", experiment.y_pixel_size, rc, status);
  std::string directory;
  IO_DIRPATH(file_name, directory, status);
  if (directory.size() > 256) directory.resize(256);
  const std::string_view trimmed = talvo::trim_blanks(directory);
  IO_SET_KEYVALUE("DEFAULT_OUTPUT_DIRECTORY", static_cast<int>(trimmed.size()), trimmed, rc, status);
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
  for (const std::string_view unreadable : kCannotBeRead) {
    if (format == unreadable) {
      macro_graphics().GS_FWARNING({"FILES OF FORMAT \"" + format + "\"", "CANNOT BE READ BY THIS PROGRAM"},
                                   status);
      return;
    }
  }
  const format_reader* reader = nullptr;
  for (const auto& r : kReaders)
    if (format == r.format_name) reader = &r;
  if (reader == nullptr) {
    talvo::say("WARNING: Unknown file format");
    return;
  }

  // The title is the file name without its directory before the reader
  // starts, so that readers whose files carry a title replace it; a read
  // that fails gives the record its old title back.
  const std::string old_title = data.title;
  IO_NODIRPATH(file_name, data.title, status);
  int32_t result = 0;
  reader_call call{options, chosen_now, file_name, data, experiment, result, status};
  reader->read(call);
  const bool read = result == 0 && status == talvo::STATUS_GOOD && data.size.x >= 1 && data.size.y >= 1;
  if (!read) data.title = old_title;
  if (result == -1) return;
  if (result != 0) {
    warn_problem(file_name, status);
    return;
  }
  if (!read) return;
  if (reader->sets_overload) data.overload_value = reader->overload;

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
