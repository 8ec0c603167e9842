// Prompt boxes (text lines in a plain or button-like box, no input), the
// continue box, and message boxes: a page of text with a scroll bar and the
// buttons "0.K." and "SAVE", which saves the text to a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/system/attributes/attribute_store.h"

// The lines centred in a box in the page region, plain or with the button
// look. Nothing (and no error) while the low-level graphics are closed.
void GS_PROMPT(bool button, int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts,
               const talvo::GS_REGION& region, int32_t& status);
// A plain prompt box in the interface region, shown at once.
void GS_FPROMPT(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status);
// A plain prompt box over the whole page.
void GS_PPROMPT(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status);
// A button-like prompt box in the interface region; then waits for the next
// event of the graphics window, of any kind.
void GS_CONTINUE(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status);
// The texts in a message box over the whole page until the user chooses
// "0.K."; under an input macro, or with no window, the box takes the
// commands "O.K." and "SAVE" as typed answers.
void GS_MESSAGE(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status);
// GS_MESSAGE of every line of the texts (a box of at least one line).
void GS_MESSAGE(const std::vector<std::string>& texts, int32_t& status);
// Draws the message box into the region with text line top first; gives
// the text panel, the two button rectangles and the number of whole lines
// that fit in the panel.
void GS_DRAW_MESSAGE(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& texts, int32_t top,
                     const talvo::GS_REGION& region, talvo::GS_REGION& panel, talvo::GS_REGION& ok_box,
                     talvo::GS_REGION& save_box, int32_t& page, int32_t& status);

namespace talvo {
// The texts of a message box written to the log file between its two notes
// and, when console is true, to the console (which copies them to the log).
void gs_message_lines(bool console, int32_t num_lines, const std::vector<std::string>& texts, int32_t& status);
// The first line shown after a scroll-bar button (codes 1 to 6: to the end,
// a page down, a line down, a line up, a page up, to the start), always
// within 1..max(1, count - page + 1); a page below 1 counts as 1.
int32_t gs_scroll_top(int32_t code, int32_t top, int32_t count, int32_t page);
}  // namespace talvo
