/*
 * Formats numbers for console reports and passes results to the macro variables.
 */
#include "imageops/result_output.h"

#include "dialogue/console/input_source.h"
#include "dialogue/text/number_format.h"

namespace talvo {

std::string general_scaled(double value, int w, int d) {
  const std::string general = format_g(value, w, d);
  // The fixed form ends in four blanks, where an exponent would stand.
  if (general.size() >= 4 && general.compare(general.size() - 4, 4, "    ") == 0) return general;
  return format_e(value, w, d, 1);
}

void set_real_variable(std::string_view name, float value, int32_t& status) {
  int return_code = 0;
  // Without a callback the value is dropped and the status stays unchanged.
  if (io_input_source().set_variable)
    io_input_source().set_variable(name, 'r', 0, false, value, 0, "", return_code, status);
}

}  // namespace talvo
