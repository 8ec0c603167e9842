#include "fileio/commands/file_type.h"

#include <algorithm>
#include <cctype>

#include "dialogue/console/messages.h"
#include "dialogue/files/regular_file_check.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "fileio/commands/format_registry.h"
#include "graphics/system/session/macro_graphics.h"

namespace talvo {

const std::vector<format_menu_item>& format_menu_items() {
  static const std::vector<format_menu_item> items = [] {
    std::vector<format_menu_item> l;
    for (const image_format* row : menu_rows(format_menu::graphical_input))
      l.push_back({row->graphical_input.name, row->graphical_input.help, row->format == nullptr ? "" : row->format});
    return l;
  }();
  return items;
}

}  // namespace talvo

namespace {

using talvo::macro_graphics;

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

// The text after the last full stop of the file's own name (a full stop in
// a folder of its path is none), in lower case; empty when there is none or
// the name ends in it.
std::string lower_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot)) return {};
  return talvo::to_lower(name.substr(dot + 1));
}

bool matches(std::string_view entry, std::string_view extension) {
  if (entry == talvo::kNumberedFrame)
    return extension.size() >= 3 && std::all_of(extension.begin(), extension.begin() + 3, [](char c) {
             return std::isdigit(static_cast<unsigned char>(c)) != 0;
           });
  return entry == extension;
}

// The format menu: the chosen format's name, or empty with cancelled set
// when the user chose CANCEL, or empty when the menu was left otherwise.
std::string format_menu(float page_ratio, bool& cancelled, int32_t& status) {
  const std::vector<std::string> items = talvo::menu_names(talvo::format_menu::graphical_input);
  const std::vector<std::string> help = talvo::menu_help(talvo::format_menu::graphical_input);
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
        const talvo::image_format* row = talvo::find_in_menu(talvo::format_menu::graphical_input, choice);
        if (row != nullptr && row->format != nullptr) decided = row->format;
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
  // A name that is not a regular file decides no format: nothing in it is
  // read, and no menu of formats is offered for it.
  if (talvo::refused_as_not_regular(name)) return;
  const std::string extension = lower_extension(name);

  // The extensions that need a closer look go first: a numbered frame that
  // is not a Bruker frame, or a name without extension that pairs with no
  // gas detector file, goes on to the plain extensions and the menu.
  for (const bool hooked : {true, false}) {
    for (const talvo::image_format& row : talvo::image_formats()) {
      for (const talvo::extension_entry& entry : row.extensions) {
        if (entry.extension == nullptr || (entry.hook != nullptr) != hooked) continue;
        if (!matches(entry.extension, extension)) continue;
        if (!hooked) {
          format_name = row.format;
          return;
        }
        std::string decided;
        talvo::detection d{row, name, extension, file_name, decided, status};
        if (!entry.hook(d)) continue;
        if (!decided.empty()) format_name = decided;
        return;
      }
    }
  }

  bool cancelled = false;
  const std::string chosen = format_menu(page_ratio, cancelled, status);
  if (cancelled) {
    return_code = 1;
  } else if (!chosen.empty()) {
    format_name = chosen;
  }
}
