#include "graphics/system/macro_graphics.h"

#include "dialogue/not_yet.h"
#include "dialogue/status.h"

namespace talvo {

// Without a graphics system every service is an interim: it says so and
// leaves the status good. Outputs stay as they were, except where the caller
// needs an answer to go on: the menu choice is "EXIT" (so a menu loop ends),
// the file selection is cancelled and no point is clicked.

void MacroGraphics::GS_INQ_WINDOWFORMAT(int32_t& format, float& width, float& height, int32_t& status) {
  if (status != STATUS_GOOD) return;
  TVO_NOT_YET("GS_INQ_WINDOWFORMAT (window format, graphics system)");
  format = 0;
  width = 0.7071f;
  height = 1.0f;
}

void MacroGraphics::GS_SET_MENULAYOUT(int, int, int, int, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_SET_MENULAYOUT (menu layout, graphics system)");
}

void MacroGraphics::GS_FMENU(const std::vector<std::string>&, const std::vector<std::string>&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_FMENU (graphical menu, graphics system)");
}

void MacroGraphics::GS_INP_MENUCHOICE(const std::vector<std::string>&, int, int& input_type, std::string& command,
                                      float&, float&, int32_t& status) {
  if (status != STATUS_GOOD) return;
  TVO_NOT_YET("GS_INP_MENUCHOICE (graphical menu choice, graphics system)");
  input_type = GS_INPUT_CHOICE;
  command = "EXIT";
}

void MacroGraphics::GS_MESSAGE(const std::vector<std::string>&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_MESSAGE (message box, graphics system)");
}

void MacroGraphics::GS_FWARNING(const std::vector<std::string>&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_FWARNING (warning box, graphics system)");
}

void MacroGraphics::GS_FPROMPT(const std::vector<std::string>&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_FPROMPT (prompt box, graphics system)");
}

void MacroGraphics::GS_PPROMPT(const std::vector<std::string>&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_PPROMPT (page prompt box, graphics system)");
}

void MacroGraphics::GS_UPDATE(int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_UPDATE (window update, graphics system)");
}

void MacroGraphics::GS_BACKGROUND(int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_BACKGROUND (page background, graphics system)");
}

void MacroGraphics::GS_INPI(bool, int32_t, int32_t, bool, std::string_view, const std::vector<std::string>&,
                            const std::vector<std::string>&, int32_t&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_INPI (graphical integer input, graphics system)");
}

void MacroGraphics::GS_INPR(bool, float, float, bool, std::string_view, const std::vector<std::string>&,
                            const std::vector<std::string>&, float&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_INPR (graphical real input, graphics system)");
}

void MacroGraphics::GS_INPL(const std::vector<std::string>&, const std::vector<std::string>&, bool&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_INPL (graphical YES/NO input, graphics system)");
}

void MacroGraphics::GS_INPS(bool, std::string_view, const std::vector<std::string>&, const std::vector<std::string>&,
                            int, int&, std::string&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_INPS (graphical text input, graphics system)");
}

void MacroGraphics::GS_INPC(bool, std::string_view, const std::vector<std::string>&, const std::vector<std::string>&,
                            std::string&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_INPC (graphical text input, graphics system)");
}

void MacroGraphics::GS_INPS_FCOORDINATES(const IMAGE_RECORD&, std::string_view, const std::vector<std::string>&, int,
                                         int& num_points, std::vector<float>&, std::vector<float>&,
                                         int32_t& status) {
  if (status != STATUS_GOOD) return;
  TVO_NOT_YET("GS_INPS_FCOORDINATES (coordinate input, graphics system)");
  num_points = 0;
}

void MacroGraphics::GS_FILESELECTION(const std::vector<std::string>&, const std::vector<std::string>&, int,
                                     bool& cancelled, std::string&, int32_t& status) {
  if (status != STATUS_GOOD) return;
  TVO_NOT_YET("GS_FILESELECTION (file selection, graphics system)");
  cancelled = true;
}

void MacroGraphics::GS_MARK(float, float, float, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("GS_MARK (position mark, graphics system)");
}

void MacroGraphics::PG_CLEAR(int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("PG_CLEAR from the macro commands (graphics binding)");
}

void MacroGraphics::PG_INQ_TEXTFONT(int32_t&, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("PG_INQ_TEXTFONT from the macro commands (graphics binding)");
}

void MacroGraphics::PG_TEXTFONT(int32_t, int32_t& status) {
  if (status == STATUS_GOOD) TVO_NOT_YET("PG_TEXTFONT from the macro commands (graphics binding)");
}

namespace {
MacroGraphics g_no_graphics;
MacroGraphics* g_binding = nullptr;

// The graphics system's binding. The menus, boxes, graphical prompts and
// file selection are not built yet, so each service is still the interim.
class GraphicsSystemServices final : public MacroGraphics {};
GraphicsSystemServices g_graphics_system;
}  // namespace

MacroGraphics& macro_graphics() { return g_binding ? *g_binding : g_no_graphics; }

void set_macro_graphics(MacroGraphics* binding) { g_binding = binding; }

void install_graphics_services() { set_macro_graphics(&g_graphics_system); }

}  // namespace talvo
