// The page of a parameter-entry form: title lines, the row of the five form
// buttons, a row per variable with its description, its value and its
// button, and the prompt strip at the bottom; and the prompt box that splits
// one long text into lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/system/attributes/attribute_store.h"

namespace talvo {
// Ways of splitting a text into prompt lines.
inline constexpr int32_t GS_SPLIT_FIXED = 0;
inline constexpr int32_t GS_SPLIT_WORDS = 1;
inline constexpr int32_t GS_SPLIT_FILE_NAME = 2;

// The buttons of every form: O.K., CANCEL, ?, HELP and INFO.
inline constexpr int32_t GS_FORM_BUTTONS = 5;

// The areas of a form drawn into the region for the number of variables.
GS_FORM_LAYOUT gs_form_layout(const GS_REGION& region, int32_t num_items);
// The text box of variable i (1 at the top) in a column of the layout.
GS_REGION gs_form_row(const GS_FORM_LAYOUT& layout, const GS_REGION& column, int32_t i);
// The lines of at most line_chars characters (each cut at 80) that a text
// is split into: fixed width, word wrap, or directory and file name. An
// unknown mode gives no lines.
std::vector<std::string> gs_split_prompt(int32_t line_chars, int32_t mode, std::string_view text);
// The text (without trailing blanks) as one line of at most width, as
// measure gives widths: whole when it fits, else shortened from its start
// behind a leading "...", so that the end of a file name stays. The first
// kept characters stay in front of the "...".
std::string gs_value_line(std::string_view text, float width, const std::function<float(std::string_view)>& measure,
                          std::size_t kept = 0);
// The text height of a one-line prompt in the row for a text of that length
// counted as at most the given number of characters.
float gs_line_height(std::size_t length, const GS_REGION& row, std::size_t characters);
// One line of text (without trailing blanks) in the row's plain box, never
// split: at gs_line_height for its length and the characters, lowered until
// it fits as the font draws it but not below smallest, and below that drawn
// at smallest (at most the row's prompt height) and shortened from its
// start (gs_value_line, the first kept characters staying). Draws in page
// coordinates.
void gs_line_in_box(std::string_view text, const GS_REGION& row, std::size_t characters, float smallest,
                    std::size_t kept, int32_t& status);
}  // namespace talvo

// The value of a form's variable in its row: one line in the row's plain
// box, never split. A value too wide for the row at the height a one-line
// prompt takes there is drawn smaller, down to the form's smallest height,
// and below that shortened from its start (gs_value_line).
void GS_FORM_VALUE(std::string_view text, const talvo::GS_REGION& row, int32_t& status);

// The text split into lines in a prompt box in the region. A line count
// outside 1..5 or a line width outside 1..80 gives 140017, a bad region
// 140013 or 140014. Nothing (and no error) while the low-level graphics are
// closed.
void GS_SPROMPT(bool button, int32_t num_lines, int32_t line_chars, int32_t mode, std::string_view text,
                const talvo::GS_REGION& region, int32_t& status);

// Draws the form into the message region, registers the variables' buttons
// as boxes 1..num_items of the menu box table and the five form buttons
// (labels num_items + 1 .. num_items + 5) after them, and makes the prompt
// strip the interface region. A maximum below 1 gives 140001; a count
// outside 0..max_items, or fewer labels, types, value texts or descriptions
// than it needs, 140005. The limits and values are not read.
void GS_DRAW_FORM(int32_t longest, int32_t max_title, int32_t num_title, const std::vector<std::string>& title,
                  int32_t max_items, int32_t num_items, const std::vector<std::string>& labels,
                  const std::vector<int32_t>& types, const std::vector<std::string>& value_texts,
                  const std::vector<std::string>& descriptions, const std::vector<bool>& ranges,
                  const std::vector<int32_t>& int_lower, const std::vector<int32_t>& int_upper,
                  const std::vector<double>& real_lower, const std::vector<double>& real_upper,
                  const std::vector<int32_t>& int_values, const std::vector<bool>& log_values,
                  const std::vector<double>& real_values, const std::vector<std::string>& strings,
                  int32_t& status);
