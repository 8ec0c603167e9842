#include "fileio/text/file_sample.h"

#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/files/text_units.h"

namespace talvo {

bool show_sample_and_rewind(int unit, std::size_t line_length) {
  if (!unit_regular_file(unit)) return false;
  say("Sample of start of the input file:");
  std::string line;
  for (int i = 0; i < 6; ++i) {
    const int code = unit_read_line(unit, line);
    if (code == UNIT_LINE_REFUSED) return false;
    if (code != UNIT_OK) break;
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
