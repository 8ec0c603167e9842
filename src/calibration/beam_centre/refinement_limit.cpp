/*
 * Words the warning given when an iterative refinement runs out of calls or passes before
 * converging. The general routine assembles the sentence from its parts; the fit version supplies
 * the sums of squares before and after the last step, with the padding of the fixed-width number
 * fields removed.
 */
#include "calibration/beam_centre/refinement_limit.h"

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"

namespace talvo {

void say_refinement_stopped(int32_t count, std::string_view unit, std::string_view change, std::string_view advice) {
  std::string line = "WARNING: The refinement stopped after " + format_i0(count) + " ";
  line.append(unit);
  if (count != 1) line += "s";
  line += " before converging; the last ";
  line.append(change);
  if (!advice.empty()) {
    line += "; ";
    line.append(advice);
  }
  say(line);
}

namespace {

// A field of blanks only is returned unchanged, as there is no first character to cut from.
std::string without_blanks(const std::string& field) {
  const std::size_t first = field.find_first_not_of(' ');
  const std::size_t last = field.find_last_not_of(' ');
  return first == std::string::npos ? field : field.substr(first, last - first + 1);
}

}  // namespace

// Silent for every other end code, so callers can call it after each fit without testing first.
void say_fit_stopped(int32_t end_code, int32_t calls, const FIT_PROGRESS& progress, std::string_view advice) {
  if (end_code != FIT_CALL_LIMIT) return;
  say_refinement_stopped(calls, "call",
                         "step took the sum of squares from " + without_blanks(format_g(progress.sum_before, 14, 5)) +
                             " to " + without_blanks(format_g(progress.sum_after, 14, 5)),
                         advice);
}

std::string refinement_number(double value, int decimals) { return without_blanks(format_f(value, 16, decimals)); }

}  // namespace talvo
