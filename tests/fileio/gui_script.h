// A graphics binding for the graphical input and format detection tests:
// the file selection chooses a scripted name (empty: cancelled), the menu
// answers with scripted choices (none left: nothing chosen), and the page
// has the given shape. It keeps the boxes, menus and layouts it was shown.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "graphics/system/session/macro_graphics.h"

namespace talvo::test {

// Stands in for the window system so that graphical code can run unattended. Constructing one
// installs it as the macro graphics binding and destroying it clears that binding, so the code
// under test reaches these overrides without being handed the object. A test sets the answer
// fields first, runs the code, then reads the recorded calls back from the same object. The
// unnamed status arguments stay as the caller passed them, so no override here reports an error.
class GuiScript : public MacroGraphics {
 public:
  GuiScript() { set_macro_graphics(this); }
  // Clears the binding instead of putting back an earlier one, so two scripts must not overlap:
  // once the inner one ends, the outer one is no longer installed.
  ~GuiScript() override { set_macro_graphics(nullptr); }
  // A copy would not install itself, yet its destructor would still clear the binding of the
  // original.
  GuiScript(const GuiScript&) = delete;
  GuiScript& operator=(const GuiScript&) = delete;

  void GS_INQ_WINDOWFORMAT(int32_t& format, float& w, float& h, int32_t&) override {
    format = 1;
    w = width;
    h = height;
  }
  void GS_SET_MENULAYOUT(int fill_order, int columns, int title_chars, int item_chars, int32_t&) override {
    layouts.push_back({fill_order, columns, title_chars, item_chars});
  }
  void GS_FMENU(const std::vector<std::string>& title, const std::vector<std::string>& items, int32_t&) override {
    menu_titles.push_back(title);
    menu_items = items;
  }
  void GS_INP_MENUCHOICE(const std::vector<std::string>&, int, int& input_type, std::string& command, float&, float&,
                         int32_t&) override {
    if (choices.empty()) {
      input_type = GS_INPUT_NOTHING;
      command = " ";
      return;
    }
    input_type = GS_INPUT_CHOICE;
    // Choices are used up in order, one per call.
    command = choices.front();
    choices.pop_front();
  }
  void GS_MESSAGE(const std::vector<std::string>& lines, int32_t&) override { messages.push_back(lines); }
  void GS_FWARNING(const std::vector<std::string>& lines, int32_t&) override { warnings.push_back(lines); }
  void GS_FPROMPT(const std::vector<std::string>& lines, int32_t&) override { prompts.push_back(lines); }
  void GS_PPROMPT(const std::vector<std::string>& lines, int32_t&) override { prompts.push_back(lines); }
  void GS_UPDATE(int32_t&) override {}
  void GS_BACKGROUND(int32_t&) override { ++backgrounds; }
  void GS_FILESELECTION(const std::vector<std::string>& prompt, const std::vector<std::string>& help, int kind,
                        bool& cancelled, std::string& file_name, int32_t&) override {
    selection_prompt = prompt;
    selection_help = help;
    selection_kind = kind;
    // Must come before file_name is overwritten below: it keeps the default the caller proposed.
    offered = file_name;
    cancelled = chosen.empty();
    // On cancel the caller's name stays untouched. The chosen name is not used up, so repeated
    // selections get the same answer.
    if (!cancelled) file_name = chosen;
  }

  struct layout {
    int fill_order, columns, title_chars, item_chars;
  };

  float width = 1.0f;
  float height = 1.0f;
  std::string chosen;
  std::deque<std::string> choices;

  std::vector<layout> layouts;
  std::vector<std::vector<std::string>> menu_titles;
  std::vector<std::string> menu_items;
  std::vector<std::vector<std::string>> messages;
  std::vector<std::vector<std::string>> warnings;
  std::vector<std::vector<std::string>> prompts;
  int backgrounds = 0;
  std::vector<std::string> selection_prompt;
  std::vector<std::string> selection_help;
  int selection_kind = 0;
  std::string offered;
};

}  // namespace talvo::test
