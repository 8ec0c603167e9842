/*
 * Turns the short question calls of the editors into the longer argument lists of the console
 * prompt routines. The value travels by reference: it goes in as the default and comes back as the
 * answer.
 */
#include "graphics/system/editors/style_questions.h"

#include "dialogue/console/prompts.h"
#include "graphics/system/attributes/colour_names.h"

namespace talvo {

namespace {

// The prompt routines take the number of help lines as an int next to the lines themselves.
int count(const StyleHelp& lines) { return static_cast<int>(lines.size()); }

}  // namespace

void gs_ask_yes_no(std::string_view prompt, const StyleHelp& help, bool& value, int32_t& status,
                   std::string_view error) {
  IO_INPL(false, false, true, true, prompt, count(help), help, 1, {std::string(error)}, value, status);
}

void gs_ask_integer(std::string_view prompt, int32_t lower, int32_t upper, const StyleHelp& help, int32_t& value,
                    int32_t& status, std::string_view error) {
  IO_INPI(true, lower, upper, true, prompt, count(help), help, 1, {std::string(error)}, value, status);
}

void gs_ask_real(std::string_view prompt, float lower, float upper, const StyleHelp& help, float& value,
                 int32_t& status, std::string_view error) {
  IO_INPR(true, lower, upper, true, prompt, count(help), help, 1, {std::string(error)}, value, status);
}

// The leading false switches the range check off, so the two zeros are mere placeholders and not
// limits.
void gs_ask_any_real(std::string_view prompt, const StyleHelp& help, float& value, int32_t& status,
                     std::string_view error) {
  IO_INPR(false, 0.0f, 0.0f, true, prompt, count(help), help, 1, {std::string(error)}, value, status);
}

// Passes the colour code straight to the colour prompt, which works without a help or error text
// from here.
void gs_ask_colour(std::string_view prompt, int32_t& code, int32_t& status) {
  GS_INP_COLOUR(prompt, true, code, status);
}

}  // namespace talvo
