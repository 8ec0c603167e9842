/*
 * Splits a line into tokens and converts single tokens, built so that readers can ask for any
 * token without checking the count first. A missing token reads as empty, an empty token fails to
 * convert, and a failed conversion leaves the caller's value alone.
 */
#include "fileio/text/line_tokens.h"

#include <algorithm>

#include "dialogue/status.h"
#include "dialogue/text/tokens.h"

namespace talvo {

line_tokens::line_tokens(std::string_view line, int max_tokens, int32_t& status) {
  bool all_fitted = false;
  IO_TOKENS(line, max_tokens, all_fitted, count_, tokens_, status);
}

// The index is checked against both the reported count and the strings really held. The view
// points into this object, so it must not outlive it or be kept across cut_to.
std::string_view line_tokens::operator[](int i) const {
  return i >= 0 && i < count_ && i < static_cast<int>(tokens_.size()) ? std::string_view(tokens_[static_cast<std::size_t>(i)])
                                                                      : std::string_view();
}

void line_tokens::cut_to(std::size_t length) {
  for (std::string& t : tokens_) t.resize(std::min(t.size(), length));
}

std::vector<std::string> split_tokens(std::string_view line, int max_tokens, std::size_t length) {
  // The status is local, so the caller sees a failed split only through the tokens returned.
  int32_t status = STATUS_GOOD;
  line_tokens tokens(line, max_tokens, status);
  tokens.cut_to(length);
  std::vector<std::string> out;
  for (int i = 0; i < tokens.count(); ++i) out.emplace_back(tokens[i]);
  return out;
}

std::vector<std::string> split_tokens(std::string_view line, int max_tokens) {
  // With npos as the length, the cut keeps each token's full size.
  return split_tokens(line, max_tokens, std::string::npos);
}

bool token_real(std::string_view token, float& value, int32_t& status) {
  if (token.empty()) return false;
  bool ok = false;
  // The conversion goes to a local, so value changes only on success; the two functions below work
  // the same way.
  float v = 0.0f;
  IO_TOKTR(token, ok, v, status);
  if (ok) value = v;
  return ok;
}

bool token_double(std::string_view token, double& value, int32_t& status) {
  if (token.empty()) return false;
  bool ok = false;
  double v = 0.0;
  IO_TOKTD(token, ok, v, status);
  if (ok) value = v;
  return ok;
}

bool token_integer(std::string_view token, int32_t& value, int32_t& status) {
  if (token.empty()) return false;
  bool ok = false;
  int32_t v = 0;
  IO_TOKTI(token, ok, v, status);
  if (ok) value = v;
  return ok;
}

}  // namespace talvo
