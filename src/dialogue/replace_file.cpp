#include "dialogue/replace_file.h"

#include <unistd.h>

#include <cstdio>

#include "dialogue/files.h"
#include "dialogue/status.h"
#include "dialogue/text_units.h"

namespace talvo {

replace_result replace_text_file(int unit, const std::string& target_path, const std::vector<std::string>& lines,
                                 int& open_code, int32_t& status) {
  std::string temporary = target_path + ".tmp" + std::to_string(getpid());
  open_code = 1;
  IO_OPEN_ASCIIFILE(false, "WRITE", unit, temporary, open_code, status);
  if (open_code != 0 || status != STATUS_GOOD) return replace_result::not_opened;
  const std::string temporary_path = unit_path(unit);
  bool good = true;
  for (const std::string& line : lines) good = good && unit_write(unit, line, true) == UNIT_OK;
  good = unit_close(unit) == UNIT_OK && good;
  if (good) good = std::rename(temporary_path.c_str(), target_path.c_str()) == 0;
  if (good) return replace_result::written;
  std::remove(temporary_path.c_str());
  return replace_result::not_written;
}

}  // namespace talvo
