// Typed text entry in the graphics window: a box over the interface region
// with the prompt, an entry field the user types and edits one line in, and
// the buttons "CANCEL", "HELP" and "O.K.". Under an input macro, or with no
// window open, the same question is asked as a typed prompt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Asks for one line of text: text is the default in (when with_default is
// true) and the answer out, after the macro language's line translation;
// num_chars its length. The error lines are accepted and not used; the input
// code is that of the typed prompt and counts only under macro input.
// "CANCEL" gives the user escape; an assignment gives 0x80000002.
void GS_INPS(bool with_default, std::string_view prompt, int32_t num_info, const std::vector<std::string>& info,
             int32_t num_error, const std::vector<std::string>& error, int32_t input_code, int32_t& num_chars,
             std::string& text, int32_t& status);
// GS_INPS without the number of characters.
void GS_INPC(bool with_default, std::string_view prompt, int32_t num_info, const std::vector<std::string>& info,
             int32_t num_error, const std::vector<std::string>& error, int32_t input_code, std::string& text,
             int32_t& status);

namespace talvo {
// The prompt on one or two lines, and the character count the text height
// is fitted to: a prompt above 50 characters is cut at the first blank
// from character 40 on, unless that blank is one of its last two
// characters.
void gs_split_prompt(std::string_view prompt, std::vector<std::string>& lines, int32_t& characters);
}  // namespace talvo
