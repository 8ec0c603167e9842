#include "fileio/detector/short_data_warning.h"

#include "dialogue/text/number_format.h"

namespace talvo {

std::vector<std::string> short_data_lines(std::string_view file, int64_t held, int64_t expected) {
  return {"WARNING: The compressed data of the file " + std::string(file),
          "         end after " + format_i0(held) + " of the " + format_i0(expected) +
              " elements its header gives: image not input"};
}

}  // namespace talvo
