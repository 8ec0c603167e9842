// Typed value questions in the graphics window, with the arguments of the
// console questions: an integer, a real or a double typed into the text
// entry box with the allowed range in the prompt and the current value as
// an editable default, asked again after every refusal; and a yes/no
// question with the buttons "CANCEL", "HELP", "YES" and "NO".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Each returns with the status good and the answer in value, or with the
// status of an inner question unchanged (the user escape after "CANCEL",
// 0x80000002 after an assignment, or an error) and value unchanged.
void GS_INPI(bool range, int32_t lower, int32_t upper, bool with_default, std::string_view prompt, int32_t num_info,
             const std::vector<std::string>& info, int32_t num_error, const std::vector<std::string>& error,
             int32_t& value, int32_t& status);
void GS_INPR(bool range, float lower, float upper, bool with_default, std::string_view prompt, int32_t num_info,
             const std::vector<std::string>& info, int32_t num_error, const std::vector<std::string>& error,
             float& value, int32_t& status);
void GS_INPD(bool range, double lower, double upper, bool with_default, std::string_view prompt, int32_t num_info,
             const std::vector<std::string>& info, int32_t num_error, const std::vector<std::string>& error,
             double& value, int32_t& status);
// The range, default and error arguments are not read.
void GS_INPL(bool range, bool lower, bool upper, bool with_default, std::string_view prompt, int32_t num_info,
             const std::vector<std::string>& info, int32_t num_error, const std::vector<std::string>& error,
             bool& value, int32_t& status);
