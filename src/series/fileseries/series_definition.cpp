#include "series/fileseries/series_definition.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/files/file_series.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/graphs/plot_data.h"
#include "imageops/kit/mask_menus.h"
#include "records/main_state.h"
#include "series/fileseries/fileseries_state.h"
#include "series/fileseries/series_run.h"

namespace talvo {

image_file_size series_first_file_size() { return fileseries_state().first_file_size; }

int32_t series_step_limit(const TVO_FILE_SERIES& series) {
  const int64_t span = std::llabs(static_cast<long long>(series.end) - series.start) + 1;
  return static_cast<int32_t>(std::min<int64_t>(span, INT32_MAX));
}

}  // namespace talvo

namespace {

// The masking menu works on the current data record. When the series is
// read into a record of the caller's own, that record takes the current
// record's place for the menu, so the user masks the first file that the
// operation goes on with. A data exchange chosen inside the menu moves the
// pointers, not the records: the record lent is the one given back.
void mask_first_file(talvo::IMAGE_RECORD& data, int32_t& status) {
  using namespace talvo;
  IMAGE_RECORD* lent = record_pointers().current_data;
  const bool borrowed = lent != nullptr && lent != &data;
  if (borrowed) std::swap(*lent, data);
  TVO_MASK(true, status);
  if (borrowed) std::swap(*lent, data);
}

}  // namespace

void TVO_DEF_FS(const talvo::INPUT_OPTIONS_BLOCK& options, bool ask_step, int32_t& return_code,
                talvo::IMAGE_RECORD& data, talvo::TVO_FILE_SERIES& series, talvo::EXPERIMENT_RECORD& experiment,
                int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, "Subroutine TVO_DEF_FS V0.7")) return;
  MacroGraphics& g = macro_graphics();
  // The caller's step is offered again as the increment.
  const int32_t offered = std::abs(series.step);
  series.first_file.clear();
  series.last_file.clear();
  return_code = -2;
  data.defined = false;

  // The first file, until the user confirms it.
  for (bool confirmed = false; !confirmed;) {
    const image_size_watch watch;
    FIO_GUI_INPUT({"SELECT FIRST FILE IN SERIES", "(click on \"HELP\" for list of formats)"}, FIO_INPUT_SELECTION,
                  options, series.first_file, data, experiment, status);
    if (status != STATUS_GOOD || !data.defined) return;
    fileseries_state().first_file_size = watch.found().value_or(image_file_size{data.size.x, data.size.y});
    GS_MPLOT(data, status);
    g.GS_INPL({"FILE O.K."}, {"Enter \"YES\" if the file is O.K."}, confirmed, status);
    if (status != STATUS_GOOD) return;
  }

  // Masking of bad data on the first file.
  g.GS_PPROMPT({"THE MASKING MENU WILL NOW", "APPEAR. YOU CAN ZOOM IN ON A", "SUB-REGION AND MASK BAD DATA.", " ",
                "CLICK EXIT WHEN FINISHED", " ", " "},
               status);
  g.GS_UPDATE(status);
  series_pause(2.0f, status);
  GS_MPLOT(data, status);
  mask_first_file(data, status);
  if (status != STATUS_GOOD) return;

  // The last file: only its name.
  bool cancelled = false;
  g.GS_FILESELECTION({"Select LAST Input file in series", "(click on \"INFO\" for details of file types)"},
                     {"Select the last file in the series to be input.", "The file selection tool will help you to",
                      "search directories and find the required file.", " "},
                     GS_FILE_INPUT, cancelled, series.last_file, status);
  if (status != STATUS_GOOD) return;
  if (cancelled) series.last_file.clear();

  int deduced = -1;
  IO_FILESEQUENCE(series.first_file, series.last_file, deduced, series.start, series.end, series.step,
                  series.prefix, series.variable, series.num_chars, series.postfix, series.extension, status);
  if (status != STATUS_GOOD) return;
  return_code = deduced;
  if (deduced != 0) {
    g.GS_FWARNING({"COULD NOT DEDUCE REQUIRED FILE SEQUENCE"}, status);
    return;
  }
  g.GS_BACKGROUND(status);
  if (!ask_step) return;

  // A descending series is asked the size of its step and keeps the sign,
  // so that the question always has answers.
  const int32_t sign = series.step < 0 ? -1 : 1;
  int32_t size = offered >= 1 && offered <= series_step_limit(series) ? offered : 1;
  g.GS_INPI(true, 1, series_step_limit(series), true, "FILE INCREMENT",
            {"The \"FILE INCREMENT\" is the numerical step between", "input files. This allows, for example, every",
             "alternative file to be input by entering 2, or to", "define a series where the file number changes, 10,",
             "20, 30, etc. by entering 10. Normally, to input", "every file, 1 should be entered."},
            {"Enter integer in range"}, size, status);
  if (status != STATUS_GOOD) return;
  series.step = sign * size;
}
