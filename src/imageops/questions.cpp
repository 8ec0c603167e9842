/*
 * Passes one question to the graphics window or the console according to gui, with identical
 * arguments, so an operation can word its prompt once for both.
 */
#include "imageops/questions.h"

#include "graphics/system/widgets/value_questions.h"

namespace talvo {

namespace {
// The prompts take a line count beside each list; deriving it here keeps the two in step.
int count(const PromptLines& lines) { return static_cast<int>(lines.size()); }
}  // namespace

// Status is not tested here, so the caller must check it before using value.
void ask_integer(bool gui, bool range, int32_t lower, int32_t upper, bool with_default, std::string_view prompt,
                 const PromptLines& help, const PromptLines& error, int32_t& value, int32_t& status) {
  if (gui) {
    GS_INPI(range, lower, upper, with_default, prompt, count(help), help, count(error), error, value, status);
  } else {
    IO_INPI(range, lower, upper, with_default, prompt, count(help), help, count(error), error, value, status);
  }
}

void ask_real(bool gui, bool range, float lower, float upper, bool with_default, std::string_view prompt,
              const PromptLines& help, const PromptLines& error, float& value, int32_t& status) {
  if (gui) {
    GS_INPR(range, lower, upper, with_default, prompt, count(help), help, count(error), error, value, status);
  } else {
    IO_INPR(range, lower, upper, with_default, prompt, count(help), help, count(error), error, value, status);
  }
}

}  // namespace talvo
