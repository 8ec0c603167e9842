#include "fileio/text/file_sample.h"

#include <string>

#include "dialogue/messages.h"
#include "dialogue/text_units.h"

namespace talvo {

bool show_sample_and_rewind(int unit, std::size_t line_length) {
  say("Sample of start of the input file:");
  std::string line;
  for (int i = 0; i < 6 && unit_read_line(unit, line) == UNIT_OK; ++i) {
    if (line.size() > line_length) line.resize(line_length);
    say(line);
  }
  // The text units read forward only: the file is opened again to start it
  // from its first line.
  const std::string path = unit_path(unit);
  unit_close(unit);
  return unit_open(unit, path, UnitMode::Read) == UNIT_OK;
}

}  // namespace talvo
