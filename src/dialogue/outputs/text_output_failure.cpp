#include "dialogue/outputs/text_output_failure.h"

#include <cstdint>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

namespace talvo {

void report_text_output_failure(int code) {
  int32_t s = STATUS_GOOD;
  IO_WRITE("ERROR: Failed to output ASCII text to an output file. May be you do not", s);
  IO_WRITE("       have write permission, or the file system, or your quota, are full.", s);
  IO_WRITE(" ", s);
  IO_WRITE("       IOSTAT = " + format_i(code, 8), s);
  IO_WRITE("       (This value is system dependent; see system documentation.)", s);
  IO_WRITE(" ", s);
}

}  // namespace talvo
