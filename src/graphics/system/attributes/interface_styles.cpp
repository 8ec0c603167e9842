/*
 * Keeps the menu, message box and PostScript settings in the shared attribute store; nothing is
 * drawn and no file is touched here. The default routines write fixed values, the inquiries copy
 * the fields out, and the setters replace them. Every routine returns at once on a bad incoming
 * status, leaving both the store and the caller's variables unchanged, so calls can be chained.
 * The two menu settings are kept as plain arrays, whose meaning rests on position alone, so
 * defaults, setter and inquiry must agree on the order.
 */
#include "graphics/system/attributes/interface_styles.h"

#include "dialogue/status.h"
#include "graphics/system/attributes/attribute_store.h"

using namespace talvo;

void GS_DEF_MENUSTYLE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_MENUSTYLE ")) return;
  // In pairs: menu region outline 1 and fill 5, item buttons outline 1 and fill 6, title text
  // colour 2 and font 1, item text colour 5 and font 1.
  gs_store().menu_style = {1, 5, 1, 6, 2, 1, 5, 1};
}

void GS_INQ_MENUSTYLE(std::array<int32_t, 8>& style, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_MENUSTYLE ")) return;
  style = gs_store().menu_style;
}

void GS_DEF_MENULAYOUT(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_MENULAYOUT ")) return;
  // Fill order 0, one column, 40 title characters and 20 item characters, in the order in which
  // GS_INQ_MENULAYOUT reads them back.
  gs_store().menu_layout = {0, 1, 40, 20};
}

void GS_INQ_MENULAYOUT(int32_t& fill_order, int32_t& columns, int32_t& title_characters,
                       int32_t& item_characters, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_MENULAYOUT ")) return;
  const auto& l = gs_store().menu_layout;
  fill_order = l[0];
  columns = l[1];
  title_characters = l[2];
  item_characters = l[3];
}

void GS_SET_MENULAYOUT(int32_t fill_order, int32_t columns, int32_t title_characters,
                       int32_t item_characters, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_SET_MENULAYOUT ";
  if (status_bad_on_entry(status, POSITION)) return;
  // All four values are tested before the array is replaced, so a single bad one, such as 0
  // columns, keeps the whole old layout.
  if (fill_order < 0 || fill_order > 1 || columns < 1 || title_characters < 1 || item_characters < 1) {
    return status_fail(status, GS_BASE + 17, POSITION);
  }
  gs_store().menu_layout = {fill_order, columns, title_characters, item_characters};
}

void GS_DEF_MESSAGESTYLE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_MESSAGESTYLE ")) return;
  GS_ATTRIBUTE_STORE& s = gs_store();
  s.message_frame_colour = 2;
  s.message_background_colour = 5;
  s.message_panel_colour = 2;
  s.message_font = 1;
  s.message_text_colour = 1;
  s.message_auto_size = true;
  // This is 1/60, rounded to seven decimals.
  s.message_text_height = 0.0166667f;
  s.message_expansion = 1.0f;
  s.message_spacing = 0.0f;
  s.message_pitch = 1.8f;
}

void GS_INQ_MESSAGESTYLE(int32_t& frame_colour, int32_t& background_colour, int32_t& panel_colour,
                         int32_t& font, int32_t& text_colour, bool& auto_size, float& text_height,
                         float& expansion, float& spacing, float& pitch, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_MESSAGESTYLE ")) return;
  const GS_ATTRIBUTE_STORE& s = gs_store();
  frame_colour = s.message_frame_colour;
  background_colour = s.message_background_colour;
  panel_colour = s.message_panel_colour;
  font = s.message_font;
  text_colour = s.message_text_colour;
  auto_size = s.message_auto_size;
  text_height = s.message_text_height;
  expansion = s.message_expansion;
  spacing = s.message_spacing;
  pitch = s.message_pitch;
}

void GS_DEF_POSTSCRIPT(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_POSTSCRIPT ")) return;
  gs_store().postscript_colour = true;
}

void GS_INQ_POSTSCRIPT(bool& colour, int32_t& unused_1, int32_t& unused_2, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_POSTSCRIPT ")) return;
  colour = gs_store().postscript_colour;
  // The store has no fields for these two; setting them gives the caller defined values.
  unused_1 = 0;
  unused_2 = 0;
}

void GS_SET_POSTSCRIPT(bool colour, int32_t, int32_t, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_POSTSCRIPT ")) return;
  gs_store().postscript_colour = colour;
}

void GS_DEF_PSFILE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_DEF_PSFILE ")) return;
  // This resets a flag and closes nothing; the code that really opens or closes the file has to
  // keep the flag in step through GS_SET_PSFILE.
  gs_store().postscript_file_open = false;
}

void GS_INQ_PSFILE(bool& open, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_PSFILE ")) return;
  open = gs_store().postscript_file_open;
}

void GS_SET_PSFILE(bool open, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_PSFILE ")) return;
  gs_store().postscript_file_open = open;
}
