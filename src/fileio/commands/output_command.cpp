#include "fileio/commands/output_command.h"

#include "dialogue/menus.h"
#include "dialogue/messages.h"
#include "dialogue/not_yet.h"
#include "dialogue/status.h"
#include "dialogue/strings.h"
#include "fileio/fileio_state.h"
#include "fileio/commands/output_writers.h"
#include "fileio/native/native_format.h"

namespace {

struct OutputChoice {
  const char* name;
  const char* help;
};

constexpr OutputChoice kKeyboard[] = {
    {"3CAM", "3CAM: 1-D powder diffraction format for input to CERIUS"},
    {"4-BYTE INTEGERS", "4-BYTE INTEGERS: Binary integer*4 output of active data region"},
    {"BINARY (UNFORMATTED)", "BINARY (UNFORMATTED): Simple dump of active data region"},
    {"BSL FORMAT", "BSL FORMAT: Daresbury SAXS format, based on Hamburg format"},
    {"CBF", "CBF: Crystallographic Binary Format"},
    {"CURVO", "CURVO: 1-D row or column output for X/Y graph plotting"},
    {"COMPRESSED DIFFRACTION DATA", "COMPRESSED DIFFRACTION DATA: Compacted diffraction data"},
    {"DENZO MAR FORMAT", "DENZO MAR FORMAT: Experimental output format for DENZO"},
    {"DUMP", "DUMP: (Same as \"BINARY (UNFORMATTED)\"; backwards compatibility)"},
    {"TALVO STANDARD FORMAT", "TALVO STANDARD FORMAT: Self describing readable binary"},
    {"GSAS", "GSAS: GSAS powder diffraction format"},
    {"HEADER FILES", "HEADER FILES: Output ASCII header file with \"BINARY\" file"},
    {"HUFFMAN", "HUFFMAN: TEST ROUTINE FOR TESTING HUFFMAN CODING"},
    {"\"VASKO\" FORMAT", "\"VASKO\" FORMAT: MDF subset format file"},
    {"MCA FORMAT", "MCA FORMAT: ASCII 8 columns per line g10.3 data only"},
    {"NO HEADER FILES", "NO HEADER FILES: No ASCII header files with \"BINARY\" files"},
    {"PowderCIF", "PowderCIF: ASCII CIF output using Powder CIF dictionary"},
    {"SPREAD SHEET", "SPREAD SHEET: ASCII, one line of ADR in one record"},
    {"TIFF INTEGERS", "TIFF INTEGERS: Simple 1 or 2-byte output (no compression)"},
};

constexpr OutputChoice kGraphical[] = {
    {"CANCEL", "CANCEL: Exit without saving data"},
    {"2-D ASCII", "2-D ASCII: Text output of numbers in ROI in ASCII format"},
    {"BINARY", "BINARY: Simple dump of active data region"},
    {"BSL/OTOKO", "BSL/OTOKO: Daresbury BSL / Hamburg OTOKO: KOHALA format"},
    {"?", "?: This help text explaining the choices"},
    {"CBF INTEGERS", "CBF INTEGERS: Crystallographic Binary format (converted INTEGERS)"},
    {"CBF REALS", "CBF REALS: Crystallographic Binary File format (REAL values)"},
    {"CURVO", "CURVO: 1-D row or column output for X/Y graph plotting"},
    {"HELP", "HELP: Help text on the output choices"},
    {"DENZO MAR", "DENZO MAR: Experimental output format for DENZO"},
    {"TALVO FORMAT", "TALVO FORMAT: Self describing readable binary"},
    {"GSAS", "GSAS: GSAS powder diffraction format"},
    {"VASKO", "VASKO: Limited sub-set of MDF"},
    {"PowderCIF", "PowderCIF: ASCII CIF output using Powder CIF dictionary"},
    {"SPREAD SHEET", "SPREAD SHEET: ASCII, one line of ROI in one record"},
    {"TIFF 8 BIT", "TIFF 8 BIT: TIFF integer pixel storage with 1 byte per pixel"},
    {"TIFF 16 BIT", "TIFF 16 BIT: TIFF integer pixel storage with 2 bytes per pixel"},
    {"TIFF FLOATS", "TIFF FLOATS: TIFF storing 4-byte IEEE floating point reals"},
    {"FULLPROF", "FULLPROF: FULLPROF powder diffraction format"},
    {"MULTI-CURVO", "MULTI-CURVO: Series of CURVO format files"},
};

constexpr int kNumKeyboard = static_cast<int>(sizeof(kKeyboard) / sizeof(kKeyboard[0]));

// The keyboard menu's writers that are not part of this version yet: one
// interim per choice.
void pending_keyboard_writer(const std::string& choice) {
  if (choice == "COMPRESSED DIFFRACTION DATA") TVO_NOT_YET("Compressed diffraction data output (FIO_OUT_CDD)");
  else if (choice == "HUFFMAN") TVO_NOT_YET("Huffman test output (FIO_OUT_HUFFMAN)");
}


void say(std::string_view text) {
  int32_t s = talvo::STATUS_GOOD;
  IO_WRITE(text, s);
}

bool image_fails_check(const talvo::IMAGE_RECORD& data, int32_t& status, std::string_view position) {
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check == talvo::STATUS_GOOD) return false;
  talvo::status_fail(status, talvo::FIO_BASE + check, position);
  return true;
}

}  // namespace

void FIO_OUTPUT(std::string_view file_name, const talvo::IMAGE_RECORD& data,
                const talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUTPUT V0.1 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (image_fails_check(data, status, position)) return;

  talvo::fileio_state_block& state = talvo::fileio_state();
  std::vector<std::string> choices;
  std::vector<std::string> help;
  for (const OutputChoice& c : kKeyboard) {
    choices.emplace_back(c.name);
    help.emplace_back(c.help);
  }
  IO_MENU(true, "FILE FORMAT", kNumKeyboard, help, 1, {"Enter one of available choices"}, kNumKeyboard,
          kNumKeyboard, choices, state.output_choice, status);
  if (status != talvo::STATUS_GOOD) return;
  const std::string& choice = state.output_choice;
  int32_t result = 0;
  if (choice == "TALVO STANDARD FORMAT") {
    FIO_OUT_TALVO(false, file_name, data, experiment, result, status);
  } else if (choice == "CBF") {
    say("WARNING: NOT PRESENTLY AVAILABLE");
  } else if (choice == "HEADER FILES") {
    state.header_files = true;
  } else if (choice == "NO HEADER FILES") {
    state.header_files = false;
  } else if (!talvo::write_by_keyboard_choice(choice, file_name, data, experiment, state.header_files, result,
                                              status)) {
    pending_keyboard_writer(choice);
  }
}

void FIO_GUI_OUTPUT(std::string_view file_name, const talvo::IMAGE_RECORD& data,
                    const talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_GUI_OUTPUT V0.1 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (image_fails_check(data, status, position)) return;
  std::string format;
  FIO_INP_OUTPUT(format, status);
  if (status == talvo::STATUS_USER_ESCAPE) {
    status = talvo::STATUS_GOOD;
    return;
  }
  if (status != talvo::STATUS_GOOD) return;
  int32_t result = 0;
  FIO_GUI_OUT(file_name, format, false, data, experiment, talvo::fileio_state().gui_output_name, result, status);
}

void FIO_INP_OUTPUT(std::string& format_name, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_INP_OUTPUT V0.1 ")) return;
  TVO_NOT_YET("Graphical output menu");
  format_name = "null";
}

void FIO_GUI_OUT(std::string_view file_name, std::string_view format_name, bool name_given,
                 const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment,
                 std::string& output_name, int32_t& result, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_GUI_OUT V0.1 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (image_fails_check(data, status, position)) return;
  result = 0;
  for (const OutputChoice& c : kGraphical) {
    if (!IO_SAMENAME(format_name, c.name)) continue;
    if (IO_SAMENAME(c.name, "TALVO FORMAT"))
      FIO_OUT_TALVO(true, file_name, data, experiment, result, status);
    else if (IO_SAMENAME(c.name, "?"))
      TVO_NOT_YET("Graphical message box");
    else if (IO_SAMENAME(c.name, "HELP"))
      FIO_HELP_LINES_OUTPUT(true, status);
    else if (IO_SAMENAME(c.name, "TIFF FLOATS")) {
      say("NOTE: Support for floating point image data is not part of \"baseline ");
      say("      TIFF\", many programs may input this data incorrectly !");
      talvo::write_by_graphical_item(c.name, file_name, name_given, data, experiment, output_name, result, status);
    } else {
      talvo::write_by_graphical_item(c.name, file_name, name_given, data, experiment, output_name, result, status);
    }
    break;
  }
  // The warning boxes of the graphical interface stand on the console until
  // the graphics system is built.
  if (result == 1) say("OUTPUT FILE COULD NOT BE OPENED");
  if (result == 2) say("ERROR OCCURRED DURING FILE OUTPUT");
}
