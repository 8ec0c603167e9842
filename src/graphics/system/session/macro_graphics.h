// The graphics-window services that the macro commands, the macros menu and
// the file readers call: menus, boxes, graphical prompts, file selection,
// coordinate input and marks. Callers below the graphical interfaces reach
// them through this one binding, which hands each service to the graphics
// system's routine; tests put recording bindings in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/records.h"
#include "graphics/system/widgets/menu_choice.h"

namespace talvo {

// Input types of a graphical menu choice: those of the menu choice itself.
inline constexpr int GS_INPUT_NOTHING = GS_TYPE_NOTHING;
inline constexpr int GS_INPUT_OFF_BOXES = GS_TYPE_OFF_BOXES;
inline constexpr int GS_INPUT_CHOICE = GS_TYPE_CHOICE;
inline constexpr int GS_INPUT_REDRAW = GS_TYPE_REDRAW;

// File kinds of the file selection.
inline constexpr int GS_FILE_INPUT = 1;
inline constexpr int GS_FILE_OUTPUT = 3;

class MacroGraphics {
 public:
  virtual ~MacroGraphics() = default;

  // Window format code and page width and height.
  virtual void GS_INQ_WINDOWFORMAT(int32_t& format, float& width, float& height, int32_t& status);
  virtual void GS_SET_MENULAYOUT(int fill_order, int columns, int title_chars, int item_chars, int32_t& status);
  virtual void GS_FMENU(const std::vector<std::string>& title, const std::vector<std::string>& items,
                        int32_t& status);
  // Waits for a choice: input type (GS_INPUT_*), the chosen item's text and
  // the position of a click.
  virtual void GS_INP_MENUCHOICE(const std::vector<std::string>& items, int mode, int& input_type,
                                 std::string& command, float& x, float& y, int32_t& status);
  virtual void GS_MESSAGE(const std::vector<std::string>& lines, int32_t& status);
  virtual void GS_FWARNING(const std::vector<std::string>& lines, int32_t& status);
  virtual void GS_FPROMPT(const std::vector<std::string>& lines, int32_t& status);
  virtual void GS_PPROMPT(const std::vector<std::string>& lines, int32_t& status);
  virtual void GS_UPDATE(int32_t& status);
  virtual void GS_BACKGROUND(int32_t& status);

  // Typed input in the graphics window, with the arguments of the console
  // prompts.
  virtual void GS_INPI(bool range, int32_t lower, int32_t upper, bool with_default, std::string_view prompt,
                       const std::vector<std::string>& help, const std::vector<std::string>& error, int32_t& value,
                       int32_t& status);
  virtual void GS_INPR(bool range, float lower, float upper, bool with_default, std::string_view prompt,
                       const std::vector<std::string>& help, const std::vector<std::string>& error, float& value,
                       int32_t& status);
  // YES/NO buttons under the first prompt line; the further prompt lines
  // are shown before the help lines when HELP is chosen. CANCEL gives the
  // user escape.
  virtual void GS_INPL(const std::vector<std::string>& prompt, const std::vector<std::string>& help, bool& value,
                       int32_t& status);
  virtual void GS_INPS(bool with_default, std::string_view prompt, const std::vector<std::string>& help,
                       const std::vector<std::string>& error, int mode, int& length, std::string& text,
                       int32_t& status);
  virtual void GS_INPC(bool with_default, std::string_view prompt, const std::vector<std::string>& help,
                       const std::vector<std::string>& error, std::string& text, int32_t& status);
  // Up to max_points clicked positions in data coordinates.
  virtual void GS_INPS_FCOORDINATES(const IMAGE_RECORD& data, std::string_view prompt,
                                    const std::vector<std::string>& help, int max_points, int& num_points,
                                    std::vector<float>& x, std::vector<float>& y, int32_t& status);
  // Chooses a file of a kind (GS_FILE_*); the given name is the default.
  // Cancelled when no name was chosen: the user cancelled, or the directory
  // could not be listed.
  virtual void GS_FILESELECTION(const std::vector<std::string>& prompt, const std::vector<std::string>& help,
                                int file_kind, bool& cancelled, std::string& file_name, int32_t& status);
  virtual void GS_MARK(float x, float y, float size, int32_t& status);

  virtual void PG_CLEAR(int32_t& status);
  virtual void PG_INQ_TEXTFONT(int32_t& font, int32_t& status);
  virtual void PG_TEXTFONT(int32_t font, int32_t& status);
};

// The binding in use.
MacroGraphics& macro_graphics();

// Installs a binding (nullptr: back to the graphics system's own). The
// binding must live as long as it is installed.
void set_macro_graphics(MacroGraphics* binding);

// Puts the graphics system's own binding back in place; the program calls it
// at start-up and the test environment before each test.
void install_graphics_services();

}  // namespace talvo
