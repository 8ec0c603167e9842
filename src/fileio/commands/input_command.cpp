#include "fileio/commands/input_command.h"

#include <string_view>
#include <vector>

#include "dialogue/database.h"
#include "dialogue/menus.h"
#include "dialogue/messages.h"
#include "dialogue/not_yet.h"
#include "dialogue/io_state.h"
#include "dialogue/pager.h"
#include "dialogue/paths.h"
#include "dialogue/status.h"
#include "fileio/fileio_state.h"
#include "fileio/commands/input_readers.h"
#include "fileio/native/native_format.h"
#include "fileio/commands/override_input.h"
#include "macro/macro_files.h"

namespace {

struct InputChoice {
  const char* name;
  const char* help;
};

// The menu, in its order, with one help line per choice.
constexpr InputChoice kChoices[] = {
    {"?", "?: List of available formats and commands"},
    {"1-D ASCII FREE FORMAT", "1-D ASCII FREE FORMAT: Flexible input of 1-D text data"},
    {"2-D ASCII FREE FORMAT", "2-D ASCII FREE FORMAT: Flexible input of 2-D text data"},
    {"ADSC DETECTOR FORMAT", "ADSC DETECTOR FORMAT: Keyword-value header and binary data"},
    {"BINARY (UNFORMATTED)", "BINARY (UNFORMATTED): Flexible interactive input of data"},
    {"BRUKER FORMAT", "BRUKER FORMAT: Bruker Area Detector Frame Data format"},
    {"BSL FORMAT", "BSL FORMAT: Daresbury SAXS format, based on Hamburg format"},
    {"CURVO FORMAT", "CURVO FORMAT: Simple ASCII X/Y column format data"},
    {"COMPRESSED DIFFRACTION DATA", "COMPRESSED DIFFRACTION DATA: Compacted diffraction data"},
    {"DIP-2000 (MAC SCIENCE)", "DIP-2000 (MAC SCIENCE): 2500*2500 Integer*2 special format"},
    {"MIRN DATA FORMAT", "MIRN DATA FORMAT: MIRN binary, self describing format"},
    {"TALVO STANDARD FORMAT", "TALVO STANDARD FORMAT: Self describing readable binary"},
    {"FUJI BAS-2000", "FUJI BAS-2000: Fuji image plate scanners (also BAS-1500)"},
    {"GAS 2-D DETECTOR (MIRN)", "GAS 2-D DETECTOR (MIRN): Raw format used on the beam-lines"},
    {"HAMAMATSU PHOTONICS", "HAMAMATSU PHOTONICS: C4880 CCD detector format"},
    {"HELP", "HELP: Information on the usage of the various formats"},
    {"HUFFMAN", "HUFFMAN: TEST ROUTINE FOR TESTING HUFFMAN CODING"},
    {"IMAGEQUANT", "IMAGEQUANT: IMAGEQUANT TIFF based format (Molecular Dynamics)"},
    {"VASKO", "VASKO: Simplified sub-set of \"MDF\""},
    {"MAR RESEARCH FORMAT", "MAR RESEARCH FORMAT: \"image\" format for on-line IP systems"},
    {"MAR-PCK FORMAT", "MAR-PCK FORMAT: Compressed old Mar format"},
    {"NEW MAR CODE", "NEW MAR CODE: Same as \"MAR RESEARCH FORMAT\""},
    {"PDS FORMAT", "PDS FORMAT: \"Powder Diffraction Standard\" format file"},
    {"PHOTOMETRICS CCD FORMAT", "PHOTOMETRICS CCD FORMAT: X-ray Image intensifier system"},
    {"PMC FORMAT", "PMC FORMAT: PhotoMetrics Compressed XRII/CCD data"},
    {"PRINCETON CCD FORMAT", "PRINCETON CCD FORMAT: X-ray Image intensifier system"},
    {"RIGAKU R-AXIS", "RIGAKU R-AXIS: Riguka image plate scanner format"},
    {"TIFF", "TIFF: Limited TIFF input (compressed data not supported)"},
    {"UNKNOWN", "UNKNOWN: Try to deduce format (not on compressed image data)"},
    {"USER INTENSITIES", "USER INTENSITIES: Keyboard input of data values"},
    {"WESS FORMAT", "WESS FORMAT: Simple byte format"},
};
constexpr int kNumChoices = static_cast<int>(sizeof(kChoices) / sizeof(kChoices[0]));

// The readers of the formats that are not part of this version yet: one
// interim per menu choice. False when the choice has no such reader.
bool pending_reader(const std::string& which) {
  if (which == "COMPRESSED DIFFRACTION DATA") TVO_NOT_YET("Compressed diffraction data input (FIO_IN_CDD)");
  else return false;
  return true;
}

// Choices that name no reader at all.
constexpr const char* kNoReader[] = {"HUFFMAN",       "PDS FORMAT", "PHOTOMETRICS CCD FORMAT",
                                     "RIGAKU R-AXIS", "UNKNOWN",    "USER INTENSITIES",
                                     "WESS FORMAT"};

std::string default_choice(const talvo::IMAGE_RECORD& data) {
  switch (data.dim.x) {
    case 512: return "GAS 2-D DETECTOR (MIRN)";
    case 1024: return "PHOTOMETRICS CCD FORMAT";
    case 1152: return "IMAGEQUANT";
    case 1200: return "NEW MAR CODE";
    case 1242: return "PRINCETON CCD FORMAT";
    case 2000: return "NEW MAR CODE";
    case 2048: return "FUJI BAS-2000";
    case 2304: return "IMAGEQUANT";
    case 3000: return "RIGAKU R-AXIS";
    default: return data.dim.y == 1 ? "1-D ASCII FREE FORMAT" : "TALVO STANDARD FORMAT";
  }
}

void say(std::string_view text) {
  int32_t s = talvo::STATUS_GOOD;
  IO_WRITE(text, s);
}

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
  for (const char* line : lines) say(line);
}

// Ends a running input macro and a running sequence after a failed input.
void abandon_macro_and_sequence() {
  constexpr std::string_view frame =
      "WARNING---WARNING---WARNING---WARNING---WARNING---WARNING---WARNING--WARNING";
  talvo::IO_STATE& io = talvo::io_state();
  if (io.INPUT_MACRO) {
    say(frame);
    say(" ");
    say("WARNING: File input failed during a macro. Macro automatically terminated.");
    say(" ");
    say(frame);
    int32_t s = talvo::STATUS_GOOD;
    IO_CLOSE_INMACRO(s);
    io.INPUT_MACRO = false;
  }
  if (io.SEQUENCE_MODE) {
    say(frame);
    say(" ");
    say("WARNING: File input failed during a sequence. Sequence terminated.");
    say(" ");
    say(frame);
    io.SEQUENCE_MODE = false;
  }
}

// The database entries that tell the rest of the program about the input.
void record_input(const std::string& choice, const std::string& file_name,
                  const talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  int rc = 0;
  std::string_view format = talvo::trim_blanks(choice);
  IO_SET_KEYVALUE("#INPUT_FORMAT", static_cast<int>(format.size()), format, rc, status);
  IO_SET_RKEYVALUE("X_PIXEL_SIZE", experiment.x_pixel_size, rc, status);
  IO_SET_RKEYVALUE("Y_PIXEL_SIZE", experiment.y_pixel_size, rc, status);
  std::string directory;
  IO_DIRPATH(file_name, directory, status);
  std::string_view d = talvo::trim_blanks(directory);
  if (d.size() > talvo::FILE_NAME_LENGTH) d = d.substr(0, talvo::FILE_NAME_LENGTH);
  IO_SET_KEYVALUE("DEFAULT_OUTPUT_DIRECTORY", static_cast<int>(d.size()), d, rc, status);
}

}  // namespace

void FIO_INPUT(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, talvo::IMAGE_RECORD& data,
               talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_INPUT V0.1 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_DIMCHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, position);

  talvo::fileio_state_block& state = talvo::fileio_state();
  if (state.input_first_call) {
    state.input_choice = default_choice(data);
    state.input_first_call = false;
  }
  std::vector<std::string> choices;
  std::vector<std::string> help;
  for (const InputChoice& c : kChoices) {
    choices.emplace_back(c.name);
    help.emplace_back(c.help);
  }
  for (;;) {
    std::string before = state.input_choice;
    IO_MENU(true, "FILE FORMAT", kNumChoices, help, 1, {"Enter one of available choices"}, kNumChoices,
            kNumChoices, choices, state.input_choice, status);
    if (status != talvo::STATUS_GOOD) {
      data.defined = false;
      return;
    }
    if (state.input_choice != "?") break;
    IO_TEXT(kNumChoices, help, status);
    state.input_choice = before;
    if (status != talvo::STATUS_GOOD) {
      data.defined = false;
      return;
    }
  }

  const std::string& choice = state.input_choice;
  // A file that fails to read never gives its name to the data in memory.
  const std::string previous_name = file_name;
  int32_t result = 0;
  if (choice == "TALVO STANDARD FORMAT") {
    FIO_IN_TALVO(false, file_name, data, experiment, result, status);
  } else if (choice == "HELP") {
    FIO_HELP_LINES(false, status);
    result = 1;
  } else if (choice == "PMC FORMAT") {
    say("WARNING: Format support removed");
    result = 1;
  } else if (choice == "null") {
    // The reply went to the operating system: nothing was asked of the
    // data, which stay as they were.
    return;
  } else {
    bool handled = false;
    for (const char* name : kNoReader) {
      if (choice == name) {
        say("WARNING: Format not supported");
        result = 1;
        handled = true;
      }
    }
    if (!handled) {
      std::string which = choice;
      if (choice == "MAR RESEARCH FORMAT") {
        say("NOTE: USING NEW INPUT CODE");
        which = "NEW MAR CODE";
      }
      if (choice == "VASKO" || choice == "MIRN DATA FORMAT") {
        if (!state.vasko_note_shown) {
          vasko_note();
          state.vasko_note_shown = true;
        }
        say(" ");
        which = "VASKO";
      }
      if (!talvo::read_by_choice(which, input_options, file_name, data, experiment, result, status)) {
        pending_reader(which);
        result = 1;
      }
    }
  }

  if (status == talvo::STATUS_GOOD && result == 0 && data.size.x >= 1 && data.size.y >= 1) {
    data.defined = true;
    // The whole of the new data is the region of interest: a region left
    // from earlier data may lie outside the new defined size.
    IO_IMAGE_ROIFULL(data, status);
    FIO_OVERRIDE_INPUT(experiment, status);
    record_input(choice, file_name, experiment, status);
    return;
  }
  data.defined = false;
  file_name = previous_name;
  abandon_macro_and_sequence();
}
