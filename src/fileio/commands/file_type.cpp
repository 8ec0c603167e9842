#include "fileio/commands/file_type.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "dialogue/files.h"
#include "dialogue/messages.h"
#include "dialogue/status.h"
#include "dialogue/strings.h"
#include "fileio/commands/content_tests.h"
#include "graphics/system/session/macro_graphics.h"

namespace talvo {

const std::vector<format_menu_item>& format_menu_items() {
  static const std::vector<format_menu_item> items = {
      {"CANCEL", "CANCEL: Exit without inputting data from a file", ""},
      {"?", "?: List of available formats and commands", ""},
      {"HELP", "HELP: Help text on menu and available choices", ""},
      {"2-D ASCII", "2-D ASCII: Free format ASCII text input", "2-D ASCII"},
      {"ADSC", "ADSC: ADSC detector data format e.g. Quantum 4", "ADSC"},
      {"BINARY", "BINARY: Flexible interactive input of unformatted data", "BINARY"},
      {"BRUKER", "BRUKER: Bruker Area Detector Frame Data Format, e.g. SMART CCD", "BRUKER"},
      {"BSL/OTOKO", "BSL/OTOKO: Daresbury BSL / Hamburg OTOKO:KOHALA format", "BSL/OTOKO"},
      {"CBF", "CBF: IUCr Crystallographic Binary File format", "CBF"},
      {"CURVO", "CURVO: Simple ASCII X/Y column format data", "CURVO"},
      {"TALVO", "TALVO: Self describing readable TALVO standard format", "TALVO STANDARD FORMAT"},
      {"FUJI (BAS)", "FUJI (BAS): FUJI BAS-2000, BAS-1500 image plate scanners", "FUJI BAS-2000"},
      {"HAMAMATSU", "HAMAMATSU: (PHOTONICS) C4880 CCD detector format", "HAMAMATSU PHOTONICS"},
      {"IMAGEQUANT", "IMAGEQUANT: IMAGEQUANT TIFF based format (Molecular Dynamics)", "IMAGEQUANT"},
      {"VASKO", "VASKO: Simplified sub-set of \"MDF\"", "VASKO"},
      {"MAR", "MAR: MarResearch \"image\" format for on-line IP systems", "MAR FORMAT"},
      {"MAR-PCK", "MAR-PCK: Compressed old MarResearch \"image\" format", "MAR-PCK"},
      {"PHOTOMETRICS", "PHOTOMETRICS: CCD Format (MIRN X-ray Image intensifier system)", "PHOTOMETRICS CCD FORMAT"},
      {"PowderCIF", "PowderCIF: IUCR Powder CIF 1-D 2-theta scan format", "PowderCIF"},
      {"PRINCETON", "PRINCETON: CCD Format (MIRN X-ray Image intensifier system)", "PRINCETON CCD FORMAT"},
      {"RIGAKU R-AXIS", "RIGAKU R-AXIS: Riguka image plate scanner format", "RIGAKU R-AXIS"},
      {"TIFF", "TIFF: Limited TIFF input (compressed data not supported)", "TIFF"},
      {"PILATUS", "PILATUS: Dectris Pilatus pixel detector image", "PILATUS"},
  };
  return items;
}

}  // namespace talvo

namespace {

using talvo::macro_graphics;

// Extensions that fix the format by themselves.
struct extension_format {
  std::string_view extension;
  std::string_view format_name;
};

constexpr std::array<extension_format, 27> kByExtension = {{
    {"_dk", "BRUKER"},         {"_ff", "BRUKER"},         {"gadd", "BRUKER"},
    {"sfrm", "BRUKER"},        {"gel", "IMAGEQUANT"},     {"bin", "BINARY"},
    {"cor", "BINARY"},         {"cor2", "BINARY"},        {"corr", "BINARY"},
    {"final", "BINARY"},       {"bsl", "BSL/OTOKO"},      {"cvo", "CURVO"},
    {"cif", "PowderCIF"},      {"image", "MAR FORMAT"},   {"inf", "FUJI BAS-2000"},
    {"tvo", "TALVO STANDARD FORMAT"},
    {"mar1200", "MAR FORMAT"}, {"mar1600", "MAR FORMAT"}, {"mar1800", "MAR FORMAT"},
    {"mar2000", "MAR FORMAT"}, {"mar2300", "MAR FORMAT"}, {"mar2560", "MAR FORMAT"},
    {"mar3450", "MAR FORMAT"}, {"osc", "RIGAKU R-AXIS"},  {"pck", "MAR-PCK"},
    {"pmi", "PHOTOMETRICS CCD FORMAT"},                   {"spe", "PRINCETON CCD FORMAT"},
}};

const std::vector<std::string> kMenuHelp = {
    "The file format of the file that you have specified",
    "is not known from it's file extension type. You can",
    "choose one of the available input formats. If the",
    "format you need is not available press the \"CANCEL\"",
    "button.",
    " ",
    "(In the \"INPUT\" command of the \"KEYBOARD\" interface",
    "there may be more input file formats available.)",
};

bool exists_as_file(const std::string& name, int32_t& status) {
  bool exists = false;
  int kind = 0;
  int rc = 0;
  IO_FILEEXIST(name, exists, kind, rc, status);
  return exists && kind == 1;
}

bool exists_at_all(const std::string& name, int32_t& status) {
  bool exists = false;
  int kind = 0;
  int rc = 0;
  IO_FILEEXIST(name, exists, kind, rc, status);
  return exists;
}

// The text after the last full stop of the whole name, in lower case; empty
// when there is none or the name ends in it.
std::string lower_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return talvo::to_lower(name.substr(dot + 1));
}

// The gas detector keeps its header in a file without extension and its
// data in the same name with "hm" added: either name pairs with the other.
bool gas_detector_pair(std::string& name, int32_t& status) {
  if (name.size() > 2 && name.ends_with("hm")) {
    const std::string header = name.substr(0, name.size() - 2);
    if (exists_at_all(header, status)) {
      name = header;
      return true;
    }
    return false;
  }
  return !name.empty() && exists_at_all(name + "hm", status);
}

bool three_digits(std::string_view extension) {
  return extension.size() >= 3 && std::all_of(extension.begin(), extension.begin() + 3, [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) != 0;
         });
}

// The format menu: the chosen format's name, or empty with cancelled set
// when the user chose CANCEL, or empty when the menu was left otherwise.
std::string format_menu(float page_ratio, bool& cancelled, int32_t& status) {
  const auto& table = talvo::format_menu_items();
  std::vector<std::string> items;
  std::vector<std::string> help;
  for (const auto& t : table) {
    items.emplace_back(t.item);
    help.emplace_back(t.help);
  }
  macro_graphics().GS_BACKGROUND(status);
  bool redraw = true;
  while (redraw) {
    if (page_ratio > 1.2f)
      macro_graphics().GS_SET_MENULAYOUT(1, 1, 20, 12, status);
    else
      macro_graphics().GS_SET_MENULAYOUT(0, 4, 20, 12, status);
    macro_graphics().GS_FMENU({"SELECT FILE FORMAT:"}, items, status);
    int input_type = talvo::GS_INPUT_NOTHING;
    std::string chosen;
    float x = 0.0f;
    float y = 0.0f;
    redraw = false;
    std::string decided;
    macro_graphics().GS_INP_MENUCHOICE(items, talvo::GS_WAIT, input_type, chosen, x, y, status);
    if (input_type == talvo::GS_INPUT_REDRAW) {
      redraw = true;
    } else if (input_type == talvo::GS_INPUT_CHOICE) {
      const std::string_view choice = talvo::trim_blanks(chosen);
      if (choice == "CANCEL") {
        cancelled = true;
      } else if (choice == "?") {
        macro_graphics().GS_MESSAGE(help, status);
        redraw = true;
      } else if (choice == "HELP") {
        macro_graphics().GS_MESSAGE(kMenuHelp, status);
        redraw = true;
      } else {
        for (const auto& t : table)
          if (!t.format_name.empty() && choice == t.item) decided = std::string(t.format_name);
      }
    }
    if (status == talvo::STATUS_USER_ESCAPE) {
      IO_STATUS_RESET(status);
    } else if (status != talvo::STATUS_GOOD) {
      return {};
    }
    if (!redraw) return decided;
  }
  return {};
}

}  // namespace

void FIO_FILE_TYPE(std::string& file_name, int32_t& return_code, std::string& format_name, int32_t& status) {
  return_code = 0;
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_FILE_TYPE V0.12")) return;

  int32_t window_format = 0;
  float width = 1.0f;
  float height = 1.0f;
  macro_graphics().GS_INQ_WINDOWFORMAT(window_format, width, height, status);
  const float page_ratio = height > 0.0f ? width / height : 1.0f;

  std::string name(talvo::trim_blanks(file_name));
  const std::string extension = lower_extension(name);

  if (extension.empty() && gas_detector_pair(name, status)) {
    file_name = name;
    format_name = "GAS 2-D DETECTOR (MIRN)";
    return;
  }
  if (three_digits(extension)) {
    int32_t rc = 1;
    FIO_IS_BRUKER(name, rc, status);
    if (status != talvo::STATUS_GOOD) return;
    if (rc == 0) {
      format_name = "BRUKER";
      return;
    }
  }

  for (const auto& row : kByExtension) {
    if (extension == row.extension) {
      format_name = row.format_name;
      return;
    }
  }
  if (extension == "tif" || extension == "tiff" || extension == "mccd") {
    format_name = "TIFF";
    return;
  }
  if (extension == "cbf") {
    int32_t rc = 1;
    FIO_IS_CBF(name, rc, status);
    if (status != talvo::STATUS_GOOD) return;
    format_name = rc == 0 ? "CBF" : "PILATUS";
    return;
  }
  if (extension == "mdf") {
    int32_t rc = 1;
    FIO_IS_VASKO(name, rc, status);
    if (status != talvo::STATUS_GOOD) return;
    if (rc == 0) {
      format_name = "VASKO";
    } else if (rc == 1 || rc == -3) {
      // Opened, but not headed by "{" (or too short to be).
      macro_graphics().GS_FWARNING({"The file has an extension \"mdf\", but is not a",
                                    "properly written \"mdf\" file (the first character is",
                                    "not open curly bracket \"{\").",
                                    "TALVO will try to input the file as a binary file"},
                                   status);
      format_name = "BINARY";
    } else {
      macro_graphics().GS_FWARNING({"The file does not exist !"}, status);
    }
    return;
  }
  if (extension == "info") {
    const std::string data_file = name.substr(0, name.size() - 5);
    if (exists_as_file(data_file, status)) {
      file_name = data_file;
      format_name = "BINARY";
    }
    return;
  }
  if (extension == "img") {
    const std::string stem = name.substr(0, name.size() - 3);
    for (const char* header_extension : {"inf", "INF"}) {
      if (exists_as_file(stem + header_extension, status)) {
        file_name = stem + header_extension;
        format_name = "FUJI BAS-2000";
        return;
      }
    }
    int32_t rc = 1;
    FIO_IS_ADSC(name, rc, status);
    if (status != talvo::STATUS_GOOD) return;
    format_name = rc == 0 ? "ADSC" : "HAMAMATSU PHOTONICS";
    return;
  }

  bool cancelled = false;
  const std::string chosen = format_menu(page_ratio, cancelled, status);
  if (cancelled) {
    return_code = 1;
  } else if (!chosen.empty()) {
    format_name = chosen;
  }
}
