/*
 * Writes a peak list as fixed-width text: TVO_PEAKS_FILE opens the file, filters the peaks and has
 * each one it keeps formatted by TVO_PEAKS_FILE_LINE.
 */
#include "fitting/peaks/peaks_file.h"

#include "dialogue/files/files.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/text_units.h"

// No separators are added, so the columns rest on the field widths alone, 53 characters in all
// when each value fits.
std::string TVO_PEAKS_FILE_LINE(const talvo::TVO_PEAK_RECORD& peak) {
  return talvo::format_f(peak.x, 10, 1) + talvo::format_f(peak.y, 10, 1) + talvo::format_f(peak.intensity, 12, 1) +
         talvo::format_f(peak.sigma, 12, 1) + talvo::format_f(peak.d_spacing, 9, 3);
}

void TVO_PEAKS_FILE(const std::string& file_name, int32_t number, const talvo::TVO_PEAK_RECORD* peaks,
                    bool& opened, int32_t& status) {
  opened = false;
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_PEAKS_FILE V0.1 ")) return;
  const int unit = talvo::unit_free_number();
  if (unit < 0) return;
  std::string name = file_name;
  // Starting at 1 makes an open that leaves the code untouched count as a failure.
  int return_code = 1;
  talvo::open_text_file(false, "WRITE", unit, name, "peaks file", return_code, status);
  if (status != talvo::STATUS_GOOD || return_code != 0) return;
  // Set before anything is written, so it tells of the open alone and not of later write errors.
  opened = true;
  talvo::text_unit_closer closer(unit);
  talvo::unit_write(unit, PEAKS_FILE_HEADER, true);
  for (int32_t k = 0; k < number; ++k) {
    const talvo::TVO_PEAK_RECORD& peak = peaks[k];
    if (peak.status == talvo::PEAK_NORMAL && peak.intensity >= 0.0f)
      talvo::unit_write(unit, TVO_PEAKS_FILE_LINE(peak), true);
  }
  talvo::close_text_output(closer, status);
}
