// The tokens of one line of a text file and the conversion of one token,
// for the readers that take a line apart by blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

// At most max_tokens tokens of the line, as the dialogue's token splitter
// gives them. A token the line does not have is empty, so that its
// conversion fails.
class line_tokens {
 public:
  line_tokens(std::string_view line, int max_tokens, int32_t& status);
  int count() const { return count_; }
  std::string_view operator[](int i) const;
  // Each token cut to at most length characters.
  void cut_to(std::size_t length);

 private:
  int count_ = 0;
  std::vector<std::string> tokens_;
};

// The tokens of a line as strings, at most max_tokens of them, each cut to
// at most length characters (for readers that keep the tokens apart from
// the line). A split that fails gives no tokens.
std::vector<std::string> split_tokens(std::string_view line, int max_tokens, std::size_t length);
// The same with every token whole, for readers whose numbers may carry any
// number of digits: a number is read from all of them, or refused.
std::vector<std::string> split_tokens(std::string_view line, int max_tokens);

// A token's value; false for an empty token or one that does not convert,
// when the value is left as it was.
bool token_real(std::string_view token, float& value, int32_t& status);
bool token_double(std::string_view token, double& value, int32_t& status);
bool token_integer(std::string_view token, int32_t& value, int32_t& status);

}  // namespace talvo
