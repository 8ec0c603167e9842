// Typed prompts: one value of a given type asked for with an optional range
// and the current value as default, re-asked until it is acceptable. "?" and
// "HELP" show the help lines; an unacceptable answer shows the error lines,
// then the help lines, and the question again. A user escape (or the end of
// the input) returns 0x7FFFFFFF and an assignment 0x80000002, with the value
// unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using PromptLines = std::vector<std::string>;

void IO_INPR(bool range, float lower, float upper, bool with_default, std::string_view prompt, int num_info,
             const PromptLines& info, int num_error, const PromptLines& error, float& value, int32_t& status);
void IO_INPI(bool range, int32_t lower, int32_t upper, bool with_default, std::string_view prompt, int num_info,
             const PromptLines& info, int num_error, const PromptLines& error, int32_t& value, int32_t& status);
void IO_INPD(bool range, double lower, double upper, bool with_default, std::string_view prompt, int num_info,
             const PromptLines& info, int num_error, const PromptLines& error, double& value, int32_t& status);
// Yes/no; the range arguments are not used.
void IO_INPL(bool range, bool lower, bool upper, bool with_default, std::string_view prompt, int num_info,
             const PromptLines& info, int num_error, const PromptLines& error, bool& value, int32_t& status);

// A text: the rest of the answer line. MODE digits: units 0 lower case, 2
// upper case, other unchanged; tens 1 makes "?" and "HELP" ask for help;
// hundreds 0 translates the answer, other takes it as typed.
void IO_INPS(bool with_default, std::string_view prompt, int num_info, const PromptLines& info, int num_error,
             const PromptLines& error, int mode, int& length, std::string& value, int32_t& status);
void IO_INPSTRING(bool with_default, std::string_view prompt, int num_info, const PromptLines& info,
                  int num_error, const PromptLines& error, int mode, std::string& value, int32_t& status);
// One word: the next token of the answer line.
void IO_INPTOKEN(bool with_default, std::string_view prompt, int num_info, const PromptLines& info,
                 int num_error, const PromptLines& error, int mode, std::string& value, int32_t& status);
