// The questions of the image operations, asked in the graphics window when
// an operation is called from a graphical menu and on the console from the
// keyboard commands, with the same prompt, help, range and error lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogue/console/prompts.h"

namespace talvo {

void ask_integer(bool gui, bool range, int32_t lower, int32_t upper, bool with_default, std::string_view prompt,
                 const PromptLines& help, const PromptLines& error, int32_t& value, int32_t& status);
void ask_real(bool gui, bool range, float lower, float upper, bool with_default, std::string_view prompt,
              const PromptLines& help, const PromptLines& error, float& value, int32_t& status);

}  // namespace talvo
