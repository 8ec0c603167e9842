// The registry of image formats: one row per format (or per variant of a
// format that a menu offers as a choice of its own, and per menu command
// such as "?" or CANCEL), holding everything the program knows about it:
// its name and help line in each of the four menus (keyboard and graphical
// input, keyboard and graphical output) with its place in that menu, the
// readers and writers those menus call, the overload value set after a
// read, the extensions that detection maps to it and their lines in the
// file selection's help, and the image widths for which the keyboard input
// offers it first. The menus, the detection and the help texts are views
// of this one table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/commands/format_calls.h"

namespace talvo {

struct image_format;

// What detection knows about a file while a hook looks at it.
struct detection {
  const image_format& row;     // the row whose extension the file has
  const std::string& name;     // the file name, without surrounding blanks
  std::string_view extension;  // the name's extension, in lower case
  std::string& file_name;      // the caller's name: a hook may name a paired file instead
  std::string& format;         // the decided format, left empty when nothing is decided
  int32_t& status;
};

// A detection hook for an extension that does not fix the format by itself:
// true when detection ends with the hook (a format decided or not), false
// when detection goes on as if the extension were unknown.
using detection_hook = bool (*)(detection& d);

// The extension text that stands for a numbered frame: any extension that
// starts with three digits.
inline constexpr std::string_view kNumberedFrame = "###";

struct extension_entry {
  const char* extension = nullptr;  // lower case, "" for none; nullptr ends the list
  detection_hook hook = nullptr;    // nullptr: the extension fixes the row's format
  const char* help = nullptr;       // its line in the file selection's help, if any
  int help_order = 0;               // place of that line
};

// One menu's choice: nullptr name when the row is not in that menu.
struct menu_entry {
  const char* name = nullptr;
  const char* help = nullptr;
  int order = 0;  // place in the menu, from 1
};

enum class format_menu { keyboard_input, graphical_input, keyboard_output, graphical_output };

struct image_format {
  // The name by which detection and the graphical input know the format and
  // that the graphical input records as the input format; nullptr for rows
  // the graphical input neither detects nor reads (and for menu commands).
  const char* format = nullptr;

  menu_entry keyboard_input;
  keyboard_reader read_keyboard = nullptr;
  // Set after a keyboard read whose reader gives result 0.
  std::optional<float> keyboard_overload;
  // Image widths for which the keyboard input offers this choice first.
  std::array<int32_t, 2> default_widths{};

  menu_entry graphical_input;
  // nullptr for a format that detection knows but nothing reads: the
  // graphical input says that it cannot be read.
  graphical_reader read_graphical = nullptr;
  // Set after a complete graphical read, replacing the reader's own.
  std::optional<float> graphical_overload;
  content_test test = nullptr;
  std::array<extension_entry, 8> extensions{};

  menu_entry keyboard_output;
  writer write_keyboard = nullptr;
  menu_entry graphical_output;
  writer write_graphical = nullptr;
  // For a graphical writer whose text can be made before it writes.
  text_preparer prepare_graphical = nullptr;
};

// Every row of the registry.
std::span<const image_format> image_formats();

// The row's choice in a menu.
const menu_entry& menu_choice(const image_format& row, format_menu menu);

// The rows a menu offers, in the menu's order.
const std::vector<const image_format*>& menu_rows(format_menu menu);

// A menu's choices and their help lines, in the menu's order.
std::vector<std::string> menu_names(format_menu menu);
std::vector<std::string> menu_help(format_menu menu);

// The row of a menu's choice (names compared exactly), or nullptr.
const image_format* find_in_menu(format_menu menu, std::string_view name);

// The row of a format name as detection gives it, or nullptr.
const image_format* find_format(std::string_view format);

// The extensions with a line in the file selection's help, in the order of
// those lines, with the row each belongs to.
struct extension_help {
  const extension_entry* entry;
  const image_format* row;
};
const std::vector<extension_help>& extensions_with_help();

}  // namespace talvo
