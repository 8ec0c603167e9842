// Text to value conversions: a line cut into tokens, and a token read as an
// integer, a real, a double or a yes/no value. A conversion that fails only
// clears its success flag; the status stays good.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

// The tokens of a line one after another, as views into the line: the line
// is cut at the separators of the dialogue state, its trailing blanks are
// dropped, and each token is cut to 132 characters.
class token_cursor {
 public:
  explicit token_cursor(std::string_view line);
  // The next token; empty at the end of the line.
  std::string_view next();

 private:
  std::array<bool, 256> separator_code_{};
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace talvo

// Splits the line at the separators of the dialogue state; tokens are cut to
// 132 characters. Status 10001 when the maximum is below 1.
void IO_TOKENS(std::string_view line, int max_tokens, bool& all_fitted, int& num_tokens,
               std::vector<std::string>& tokens, int32_t& status);
void IO_TOKTI(std::string_view token, bool& success, int32_t& value, int32_t& status);
void IO_TOKTR(std::string_view token, bool& success, float& value, int32_t& status);
void IO_TOKTD(std::string_view token, bool& success, double& value, int32_t& status);
void IO_TOKTL(std::string_view token, bool& success, bool& value, int32_t& status);
// How often the character occurs in the first n characters of the text.
int IO_COUNTCHAR(char c, int n, std::string_view text);
