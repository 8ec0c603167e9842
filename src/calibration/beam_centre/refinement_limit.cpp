#include "calibration/beam_centre/refinement_limit.h"

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"

namespace talvo {

void say_refinement_stopped(int32_t count, std::string_view unit, std::string_view change, std::string_view advice) {
  std::string line = "WARNING: The refinement stopped after " + format_i0(count) + " ";
  line.append(unit);
  line += " before converging; the last ";
  line.append(change);
  if (!advice.empty()) {
    line += "; ";
    line.append(advice);
  }
  say(line);
}

std::string refinement_number(double value, int decimals) {
  const std::string field = format_f(value, 16, decimals);
  const std::size_t first = field.find_first_not_of(' ');
  return first == std::string::npos ? field : field.substr(first);
}

}  // namespace talvo
