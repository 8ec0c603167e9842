/*
 * Runs a peak search as an interactive command and reports its result. The settings live in a
 * state record shared between calls: they are loaded from the internal database on the first call,
 * can be changed in a form, and are written back once the form is confirmed. The search itself
 * works on a further copy whose box sizes are fitted to the current region. Its peaks are then
 * counted in the log, drawn, optionally edited by hand, optionally saved to a file, and finally
 * summarised as statistics, in that order, so the file and the statistics reflect the edits.
 */
#include "fitting/peaks/peak_search_gui.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/status.h"
#include "fitting/peaks/peak_display.h"
#include "fitting/peaks/peak_search.h"
#include "fitting/peaks/peak_statistics.h"
#include "fitting/peaks/peaks_file.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/warning_boxes.h"

namespace talvo {

// Hands out a reference, so that settings changed through it are still there at the next search.
PeakSearchState& peak_search_state() { return fitting_state().peak_search; }

}  // namespace talvo

using namespace talvo;

namespace {

constexpr const char* kSearchGuiPosition = "Subroutine TVO_GUI_PEAKSEARCH V0.6 ";

const std::vector<std::string> kFormTitle = {"CONTROL OF PEAK SEARCH VARIABLES ", "(SAVED BETWEEN TALVO SESSIONS)"};

// The text repeats rules that are coded elsewhere, such as the 5 by 5 neighbourhood of the search
// and the spacing check in run_form. A change to one of those has to be made here too.
const std::vector<std::string> kFormHelp = {
    "PEAK SEARCH CONTROL FORM                             ",
    "                                                     ",
    "The peak search looks for spots in the region of     ",
    "interest of the current data. The data are smoothed, ",
    "pixels well above their local background are marked  ",
    "as significant, and local maxima with enough         ",
    "significant neighbours become peaks. Each peak is    ",
    "integrated against its local background.             ",
    "                                                     ",
    "BLUR SIZE: width of the square top-hat smoothing     ",
    "box in pixels. 1 means no smoothing.                 ",
    "                                                     ",
    "DATA MINIMUM: lowest accepted \"good\" data value.     ",
    "                                                     ",
    "MIN BACKGROUND: fewest background pixels around a    ",
    "peak needed to estimate its local background; with   ",
    "fewer the background is taken as zero.               ",
    "                                                     ",
    "X BOX SIZE, Y BOX SIZE: size of the region around    ",
    "each pixel over which the local mean and standard    ",
    "deviation are calculated. A box larger than the      ",
    "region of interest is cut to the region.             ",
    "                                                     ",
    "MIN. SPACING: least distance between two peaks in    ",
    "pixels. It must be larger than the blur size. It     ",
    "also sets the box in which a peak is integrated and  ",
    "checked for isolation.                               ",
    "                                                     ",
    "SATURATION: a peak pixel at or above this value is   ",
    "saturated. Saturated peaks are drawn in yellow and   ",
    "are not saved.                                       ",
    "                                                     ",
    "PEAK SIGMA: number of local standard deviations a    ",
    "pixel must lie above its local mean to count as      ",
    "significant.                                         ",
    "                                                     ",
    "BAD SIGMA: number of standard deviations below the   ",
    "mean for bad pixels.                                 ",
    "                                                     ",
    "NUM PIXELS: fewest significant pixels in the 5 by 5  ",
    "square around a peak.                                ",
    "                                                     ",
    "BAD WEAK: \"YES\" to draw bad, non-saturated \"peaks\"   ",
    "(those which are not isolated) as red stars.         ",
    "                                                     ",
    "DATA OFFSET: detector zero level.                    ",
    "                                                     ",
    "DET. GAIN: multiplier on the Poisson statistics of   ",
    "the counts, used for the sigma of each intensity.    ",
    "                                                     ",
    "SAVE PEAKS: \"YES\" to save the positions,             ",
    "intensities, sigmas and d-spacings of the normal     ",
    "peaks in an ASCII file.                              ",
    "                                                     ",
    "OUTPUT FILE: name of that file. It is named after    ",
    "the input file with the extension \".peaks\".          "};

// Reads the settings from the internal database, each keeping its value
// when its key is absent.
void read_search_keys(TVO_PEAK_SEARCH_CONTROL& c, bool& draw_bad, int32_t& status) {
  // The calls need this variable, but its value is not looked at, because an absent key is a
  // normal case. Key names and value kinds (I, R, L) have to match those in save_keys, or a stored
  // setting is not found again.
  int code = 0;
  IO_INQ_IKEYVALUE("PEAK_SEARCH_BLUR_SIZE", c.blur_size, code, status);
  IO_INQ_IKEYVALUE("PEAK_SEARCH_X_BOX_SIZE", c.x_box_size, code, status);
  IO_INQ_IKEYVALUE("PEAK_SEARCH_Y_BOX_SIZE", c.y_box_size, code, status);
  IO_INQ_IKEYVALUE("PEAK_SEARCH_NUM_MINIMUM", c.minimum_pixels, code, status);
  IO_INQ_IKEYVALUE("PEAK_SEARCH_MIN_SPACING", c.minimum_spacing, code, status);
  IO_INQ_RKEYVALUE("PEAK_SEARCH_DATA_LIMIT", c.data_limit, code, status);
  IO_INQ_RKEYVALUE("PEAK_SEARCH_PEAK_SIGMA", c.peak_sigma, code, status);
  IO_INQ_RKEYVALUE("PEAK_SEARCH_BAD_SIGMA", c.bad_sigma, code, status);
  IO_INQ_IKEYVALUE("PEAK_SEARCH_MIN_BACK", c.minimum_background, code, status);
  IO_INQ_RKEYVALUE("PEAK_SEARCH_DET_OFFSET", c.detector_offset, code, status);
  // This key lacks the prefix of the others and is only read: save_keys does not write it. A
  // saturation level entered in the form therefore lives on in the shared state, not under this
  // key.
  IO_INQ_RKEYVALUE("#OVERLOAD_VALUE", c.saturation_level, code, status);
  IO_INQ_LKEYVALUE("PEAK_SEARCH_DRAW_BAD", draw_bad, code, status);
  IO_INQ_LKEYVALUE("PEAK_SEARCH_OUTPUT", c.output, code, status);
}

// Called only after the form was confirmed. The detector gain is not among the keys, since it
// belongs to the experiment record and not to the search settings.
void save_keys(const TVO_PEAK_SEARCH_CONTROL& c, bool draw_bad, int32_t& status) {
  int code = 0;
  IO_SET_IKEYVALUE("PEAK_SEARCH_BLUR_SIZE", c.blur_size, code, status);
  IO_SET_IKEYVALUE("PEAK_SEARCH_X_BOX_SIZE", c.x_box_size, code, status);
  IO_SET_IKEYVALUE("PEAK_SEARCH_Y_BOX_SIZE", c.y_box_size, code, status);
  IO_SET_IKEYVALUE("PEAK_SEARCH_NUM_MINIMUM", c.minimum_pixels, code, status);
  IO_SET_IKEYVALUE("PEAK_SEARCH_MIN_SPACING", c.minimum_spacing, code, status);
  IO_SET_RKEYVALUE("PEAK_SEARCH_DATA_LIMIT", c.data_limit, code, status);
  IO_SET_RKEYVALUE("PEAK_SEARCH_PEAK_SIGMA", c.peak_sigma, code, status);
  IO_SET_RKEYVALUE("PEAK_SEARCH_BAD_SIGMA", c.bad_sigma, code, status);
  IO_SET_IKEYVALUE("PEAK_SEARCH_MIN_BACK", c.minimum_background, code, status);
  IO_SET_RKEYVALUE("PEAK_SEARCH_DET_OFFSET", c.detector_offset, code, status);
  IO_SET_LKEYVALUE("PEAK_SEARCH_DRAW_BAD", draw_bad, code, status);
  IO_SET_LKEYVALUE("PEAK_SEARCH_OUTPUT", c.output, code, status);
}

// The control form; false when the user cancelled. The box sizes are
// limited to the size of the region, since the local statistics need the
// whole box inside it, and a minimum spacing not above the blur size is
// refused with a warning and the form shown again.
bool run_form(const IMAGE_RECORD& data, TVO_PEAK_SEARCH_CONTROL& c, bool& draw_bad, EXPERIMENT_RECORD& experiment,
              std::string& output_file, int32_t& status) {
  // A lower limit of 1 keeps the box ranges below valid even if the region had no extent.
  const int32_t nx = std::max(IO_REGION_NX(data.roi), 1);
  const int32_t ny = std::max(IO_REGION_NY(data.roi), 1);
  // The form is built anew from c on each pass. After a refusal it thus shows the values the user
  // has just entered, not the ones from before.
  for (;;) {
    // Each add call returns the position of its field, and the values are fetched with these
    // positions after the form closes. Fields can be reordered without touching the code that
    // reads them back.
    GS_FORM_ITEMS items(20);
    const auto blur = items.add_integer("BLUR SIZE", "NUMBER OF PIXELS IN SMOOTHING",
                                        "Enter size of top-hat \"smoothing function", true, 1, 9, c.blur_size);
    const auto limit = items.add_real("DATA MINIMUM", "MINIMUM ACCEPTED \"GOOD\" DATA VALUE",
                                      "Enter lowest accepted value for a pixel value (inclusive)", true, 0.0f,
                                      100000.0f, c.data_limit);
    const auto back = items.add_integer("MIN BACKGROUND", "MINIMUM NUMBER OF BACKGROUND PIXELS",
                                        "Minimum number of background pixels for statistics", true, 1, 10000,
                                        c.minimum_background);
    // The lower limit is 7 pixels, or the region's width if that is smaller, so it can't exceed
    // the upper limit, which std::clamp requires. With a region 2000 pixels wide a stored 50 is
    // offered unchanged; with one 30 wide it becomes 30, and with one 5 wide both limits and the
    // value are 5.
    const auto xbox = items.add_integer("X BOX SIZE", "X SIZE OF BACKGROUND BOX",
                                        "X size of region for calculating sigma", true, std::min(7, nx), nx,
                                        std::clamp(c.x_box_size, std::min(7, nx), nx));
    const auto ybox = items.add_integer("Y BOX SIZE", "Y SIZE OF BACKGROUND BOX",
                                        "Y size of region for calculating sigma", true, std::min(7, ny), ny,
                                        std::clamp(c.y_box_size, std::min(7, ny), ny));
    const auto spacing = items.add_integer("MIN. SPACING", "MINIMUM SPACING BETWEEN PEAKS",
                                           "Enter minimum spacing between peaks", true, 5, 30, c.minimum_spacing);
    const auto saturation = items.add_real("SATURATION", "DETECTOR SATURATION VALUE",
                                           std::string("Enter value above which pixels will be considered as "
                                                       "saturated")
                                               .substr(0, 60),
                                           true, 100.0f, 1.0e20f, c.saturation_level);
    const auto peak_sigma = items.add_real("PEAK SIGMA", "NUMBER OF SIGMA ABOVE MEAN",
                                           "Enter number of standard deviations above background", true, 2.0f, 30.0f,
                                           c.peak_sigma);
    const auto bad_sigma = items.add_real("BAD SIGMA", "NUMBER OF SIGMA BELOW MEAN",
                                          "Enter number of standard deviations below background", true, 5.0f, 30.0f,
                                          c.bad_sigma);
    // The upper limit of 25 is the number of pixels in the 5 by 5 square in which the search
    // counts significant pixels; a larger minimum could not be met by any peak.
    const auto pixels = items.add_integer("NUM PIXELS", "MINIMUM NUMBER OF PIXELS IN A PEAK",
                                          "Enter minimum number of candidate pixels in a peak", true, 1, 25,
                                          c.minimum_pixels);
    const auto bad = items.add_logical("BAD WEAK", "DRAW BAD BUT NON-SATURATED \"PEAKS\"",
                                       "Enter \"YES\" to output bad non-saturated \"peaks\"", draw_bad);
    const auto offset = items.add_real("DATA OFFSET", "DETECTOR OFFSET VALUE (DATA ZERO)",
                                       "Enter detector zero level value: detector offset value", true, 0.0f,
                                       100000.0f, c.detector_offset);
    // The gain multiplies the summed peak counts in the variance of each intensity. For a sum of
    // 400 and no background error, a gain of 1 gives a sigma of 20 and a gain of 4 gives 40.
    const auto gain = items.add_real("DET. GAIN", "DETECTOR GAIN FACTOR",
                                     "Enter detector gain (multipler on Poisson statistics)", true, 0.01f, 10.0f,
                                     experiment.detector_gain);
    const auto save = items.add_logical("SAVE PEAKS", "SAVE PEAK X/Y/I IN ASCII FILE",
                                        std::string("Enter \"YES\" to save peak positions and intensities in an "
                                                    "ASCII file")
                                            .substr(0, 60),
                                        c.output);
    const auto file = items.add_text(GS_FORM_OUTPUT_FILE, "OUTPUT FILE", "NAME OF PEAK SEARCH OUTPUT FILE",
                                     "Enter name of ASCII file to store results of peak search", output_file);
    int32_t result = GS_FORM_OK;
    GS_FORM(kFormTitle, kFormHelp, items, result, status);
    // Returning here leaves c as it was on entry only on the first pass; after a refused pass it
    // holds the refused values. Callers must therefore pass copies and drop them when the result
    // is false.
    if (status != STATUS_GOOD || result != GS_FORM_OK) return false;

    c.blur_size = items.int_values[blur];
    c.data_limit = items.real_values[limit];
    c.minimum_background = items.int_values[back];
    c.x_box_size = items.int_values[xbox];
    c.y_box_size = items.int_values[ybox];
    c.minimum_spacing = items.int_values[spacing];
    c.saturation_level = items.real_values[saturation];
    c.peak_sigma = items.real_values[peak_sigma];
    c.bad_sigma = items.real_values[bad_sigma];
    c.minimum_pixels = items.int_values[pixels];
    draw_bad = items.log_values[bad];
    c.detector_offset = items.real_values[offset];
    experiment.detector_gain = items.real_values[gain];
    c.output = items.log_values[save];
    output_file = items.strings[file];
    // The two ranges overlap, so a blur size of 9 and a spacing of 5 are each allowed alone but
    // not together. TVO_PEAKSEARCH2 fails with an error status on such a pair, so it is caught
    // here while the user can still correct it.
    if (c.minimum_spacing > c.blur_size) return true;
    GS_FWARNING(1, 1, {"MIN. SPACING MUST BE GREATER THAN BLUR SIZE"}, status);
    if (status != STATUS_GOOD) return false;
  }
}

// Time of day in whole seconds.
float whole_seconds(int32_t& status) {
  float time_of_day = 0.0f;
  float process = 0.0f;
  IO_TIMES(time_of_day, process, status);
  // Fractions are dropped before the caller subtracts, so a time taken is the number of second
  // boundaries crossed: from 10.9 to 11.1 counts as 1 second, from 10.1 to 10.9 as 0.
  return std::floor(time_of_day);
}

}  // namespace

// The array must have room for maximum records. The count is not reset here: new peaks go behind
// those already in the list, and drawing, editing, saving and the statistics cover the whole list.
// A caller who wants a fresh search passes number as 0.
void TVO_GUI_PEAKSEARCH(bool edit, const std::string& input_file, bool show_form, IMAGE_RECORD& data,
                        int32_t maximum, int32_t& number, EXPERIMENT_RECORD& experiment, TVO_PEAK_RECORD* peaks,
                        bool& draw_bad, int32_t& status) {
  if (status_bad_on_entry(status, kSearchGuiPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kSearchGuiPosition);

  std::string output_file;
  // The name is derived again on every call, so one typed into the form holds for that search
  // only.
  IO_OUTFILE(0, input_file, ".peaks", "data.peaks", output_file, status);

  PeakSearchState& state = peak_search_state();
  // The keys are read once; from then on the shared state is what counts. The caller's draw_bad is
  // likewise replaced from the database on the first call only, and later calls use the value
  // passed in.
  if (!state.initialised) {
    state.control = TVO_PEAK_SEARCH_CONTROL{};
    read_search_keys(state.control, draw_bad, status);
    state.initialised = true;
  }
  TVO_PEAK_SEARCH_CONTROL& control = state.control;
  // The integration is always wanted here.
  control.integration_flag = 1;

  if (show_form) {
    // The form works on copies, so a cancel leaves the shared settings, the caller's draw_bad and
    // the experiment untouched, even after a refused pass.
    TVO_PEAK_SEARCH_CONTROL edited = control;
    bool edited_bad = draw_bad;
    EXPERIMENT_RECORD edited_experiment = experiment;
    std::string edited_file = output_file;
    const bool confirmed = run_form(data, edited, edited_bad, edited_experiment, edited_file, status);
    // The image is plotted again before the outcome is tested, so this is done after a cancel too.
    GS_MPLOT(data, status);
    // Cancelling the form cancels the whole command: no search is run and the peak list stays as
    // it is.
    if (status != STATUS_GOOD || !confirmed) return;
    control = edited;
    draw_bad = edited_bad;
    experiment.detector_gain = edited_experiment.detector_gain;
    output_file = edited_file;
    // Stored before the search starts, so the confirmed settings are not lost if the search fails
    // or fills the list.
    save_keys(control, draw_bad, status);
  }

  // The message has to go out now, because nothing more is drawn from here until the search
  // returns.
  GS_FPROMPT(1, 1, {"WORKING: PEAK SEARCHING"}, status);
  GS_UPDATE(status);

  // The local statistics need their box inside the region: a stored box
  // larger than the region (after zooming in) is cut to it for this search.
  TVO_PEAK_SEARCH_CONTROL search = control;
  // Only the copy is cut. With a stored box of 50 and a region 30 pixels wide the search uses 30,
  // while the shared settings keep 50 for when the region is larger again.
  search.x_box_size = std::min(search.x_box_size, IO_REGION_NX(data.roi));
  search.y_box_size = std::min(search.y_box_size, IO_REGION_NY(data.roi));

  // The search only raises or lowers the two counts, so they must start at 0. It sets list_full
  // itself, but not when it returns early with an error.
  bool list_full = false;
  int32_t saturated = 0;
  int32_t bad = 0;
  const float start = whole_seconds(status);
  TVO_PEAKSEARCH2(experiment, search, data, maximum, number, list_full, saturated, bad, peaks, status);
  float taken = whole_seconds(status) - start;
  // For example, a start at 86390 and an end at 5 give -86385, which becomes 15 seconds.
  if (taken < 0.0f) taken += 86400.0f;  // the search ran past midnight
  IO_WRITE("INFO: Time taken for search = " + format_f(taken, 7, 2) + " seconds", status);
  if (status != STATUS_GOOD) return;

  // A full list is not an error status, so it needs its own test. The search stopped part way and
  // computed no d-spacings, so the incomplete list is neither drawn, edited nor saved.
  if (!list_full) {
    // Peaks that fail the isolation test are kept in the list and so are part of number. A
    // saturated one among them is counted as bad only. Starting from an empty list, 100 records
    // with 12 bad and 8 saturated are reported as 88 found, 8 of them saturated, and 12 bad.
    IO_WRITE("INFO: Number of peaks found = " + format_i(number - bad, 6), status);
    IO_WRITE("INFO: Number of saturated peaks found = " + format_i(saturated, 6), status);
    IO_WRITE("INFO: Number of bad \"peaks\" found = " + format_i(bad, 6), status);
    if (number > 0) TVO_DRAW_PEAKS(draw_bad, maximum, number, peaks, status);
    // The editor is opened for an empty list as well, since peaks can be added there by clicks. It
    // changes number and peaks in place, so the counts logged above describe the list before
    // editing.
    if (edit) TVO_EDITPEAKS(draw_bad, experiment, maximum, data, number, peaks, status);
    // The status is tested again because drawing or editing may have failed since the search.
    if (control.output && status == STATUS_GOOD) {
      bool opened = false;
      TVO_PEAKS_FILE(output_file, number, peaks, opened, status);
      // An output file that can't be opened is only warned about; this branch sets no error status
      // itself, so the statistics can still follow.
      if (!opened) IO_WRITE("WARNING: Problem outputing peak search results", status);
    }
  } else {
    GS_FWARNING(1, 1, {"Peak search failed: too many peaks for peak arrays"}, status);
    IO_WRITE("WARNING: Peak search failed: too many peaks for peak arrays", status);
  }
  if (status != STATUS_GOOD) return;

  // Peaks removed in the editor no longer count here. Those added by hand have an intensity of 0,
  // which keeps them out of the intensity figures.
  const PeakStatistics statistics = peak_statistics(number, peaks, experiment.wavelength_defined);
  for (const std::string& line : peak_statistics_lines(statistics)) IO_WRITE(line, status);
}
