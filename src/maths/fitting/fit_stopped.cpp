/*
 * Words the console warning for a refinement that ran out of its allowance. The functions form a
 * chain: say_fit_stopped filters on the end code, say_sum_stopped describes the last change in the
 * sum of squares, and say_refinement_stopped assembles and writes the line.
 */
#include "maths/fitting/fit_stopped.h"

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/text/strings.h"

namespace talvo {

void say_refinement_stopped(int32_t count, std::string_view unit, std::string_view change, std::string_view advice) {
  std::string line = "WARNING: The refinement stopped after " + format_i0(count) + " ";
  line.append(unit);
  // A count of 1 gives "1 call", while 0 or 2 gives "0 calls" or "2 calls".
  if (count != 1) line += "s";
  line += " before converging; the last ";
  line.append(change);
  if (!advice.empty()) {
    line += "; ";
    line.append(advice);
  }
  say(line);
}

void say_sum_stopped(int32_t count, std::string_view unit, const FIT_PROGRESS& progress, std::string_view advice) {
  const std::string before(trim_blank_ends(format_g(progress.sum_before, 14, 5)));
  const std::string after(trim_blank_ends(format_g(progress.sum_after, 14, 5)));
  say_refinement_stopped(count, unit, "step took the sum of squares from " + before + " to " + after, advice);
}

void say_fit_stopped(int32_t end_code, int32_t calls, const FIT_PROGRESS& progress, std::string_view advice) {
  // Any other end code writes nothing, so callers can call this after every fit.
  if (end_code == FIT_CALL_LIMIT) say_sum_stopped(calls, "call", progress, advice);
}

std::string refinement_number(double value, int decimals) {
  return std::string(trim_blank_ends(format_f(value, 16, decimals)));
}

}  // namespace talvo
