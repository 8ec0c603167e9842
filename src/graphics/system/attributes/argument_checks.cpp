/*
 * Checks counts, rectangles and points for the drawing and interface routines; a failed check sets
 * the status and returns false, so callers can simply return.
 */
#include "graphics/system/attributes/argument_checks.h"

#include <algorithm>

#include "dialogue/console/messages.h"
#include "dialogue/records.h"
#include "dialogue/status.h"

namespace talvo {

bool gs_counts_ok(int32_t max_count, int32_t count, const std::vector<std::string>& texts,
                  std::string_view position, int32_t& status) {
  if (max_count < 1) {
    status_fail(status, GS_BASE + 1, position);
    return false;
  }
  // The negative test comes first, so the cast sees no negative count. A count of 3 with maximum 5
  // but two texts fails.
  if (count < 0 || count > max_count || static_cast<std::size_t>(count) > texts.size()) {
    status_fail(status, GS_BASE + 5, position);
    return false;
  }
  return true;
}

bool gs_rectangle_ok(const GS_REGION& rectangle, std::string_view position, int32_t& status) {
  int32_t check = STATUS_GOOD;
  // The check's own code is added to GS_BASE: code 13 becomes 140013.
  IO_RECTANGLE_CHECK(RECTANGLE_RECORD{rectangle.x_min, rectangle.y_min, rectangle.x_max, rectangle.y_max}, check);
  if (check == STATUS_GOOD) return true;
  status_fail(status, GS_BASE + check, position);
  return false;
}

int32_t gs_trimmed_length(std::string_view text) { return static_cast<int32_t>(trim_blanks(text).size()); }

int32_t gs_longest_text(int32_t count, const std::vector<std::string>& texts) {
  int32_t longest = 0;
  // Stops at the end of the texts if count is larger; a count of 0 gives 0.
  for (int32_t i = 0; i < count && static_cast<std::size_t>(i) < texts.size(); ++i) {
    longest = std::max(longest, gs_trimmed_length(texts[static_cast<std::size_t>(i)]));
  }
  return longest;
}

bool gs_inside(const GS_REGION& r, float x, float y) {
  return x >= r.x_min && x <= r.x_max && y >= r.y_min && y <= r.y_max;
}

}  // namespace talvo
