/*
 * Runs the calibration sub-menu: a loop that prompts for a command, carries it out on the current
 * image, the memory image and the calibration state, and offers a likely next command. The usual
 * path finds the grid peaks, fits a spline to their distortion, and corrects an image from the
 * spline directly or by way of a look-up table. Flags in the state record which of these exist;
 * commands test them and, where one is missing, warn and suggest the command that supplies it. The
 * state outlives the call, so a later visit carries on from the last one.
 */
#include "distortion/calibration_menu.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/menus.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/pager.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "distortion/decay_correction.h"
#include "distortion/distortion_images.h"
#include "distortion/distortion_state.h"
#include "distortion/flat_field.h"
#include "distortion/grid_peak_tools.h"
#include "distortion/linearisation.h"
#include "distortion/grid_aids.h"
#include "distortion/grid_fit.h"
#include "distortion/grid_search.h"
#include "distortion/grid_distortion.h"
#include "distortion/lut_build.h"
#include "distortion/lut_correction.h"
#include "distortion/lut_file.h"
#include "distortion/spatial_correction.h"
#include "distortion/spline_file.h"
#include "distortion/xrii_flat_field.h"
#include "graphics/lowlevel/input_services.h"
#include "records/main_state.h"

using namespace talvo;

namespace {

// Used for both directions of the peak table, which gives 400 x 400 = 160000 places.
constexpr int32_t kTableSize = 400;
// Sizes the spline in allocate_arrays and is also the limit handed to TVO_IN_SPATIAL, so a
// function read from a file is held to the arrays that exist. Change both uses together.
constexpr int32_t kKnotLimit = 200;

// The names are compared letter for letter in carry_out, and the suggestions put in `next` use the
// same spelling. A new command needs an entry here, a line in kHelp and a branch in carry_out; a
// name without a branch does nothing there, as with EXIT and QUIT.
const std::vector<std::string> kCommands = {
    "?", "CALCULATE FITTED DISTORTION", "DECAY CORRECTION", "DESTROY GRID PEAKS", "DISPLAY DISTORTION", "EXIT",
    "FALSE PEAK", "FAST CORRECTION", "FIND PEAKS", "FIT GRID PEAKS", "FLAT-FIELD CORRECTION", "HELP",
    "INPUT SPATIAL FUNCTION", "INVERSE DISTORTED/IDEAL", "LEARN HOLE PROFILE", "LINEARISE INTENSITIES",
    "LOAD LOOK-UP TABLE", "LOOK-UP TABLE (SPATIAL DISTORTION)", "OUTPUT SPATIAL FUNCTION", "HELIOTAX CORRECTION FILE",
    "QUIT", "RE-CALCULATE DISTORTION", "RESIDUALS OF FIT", "SAVE PEAKS", "SIZE (IMAGE DISPLAY)", "SPATIAL CORRECTION",
    "STORE LOOK-UP TABLE", "TRANSFER DISTORTION", "VIEW PEAKS", "XRII FLAT-FIELD"};

// Serves twice, as the help of the menu prompt and as the text shown by "?". It follows the order
// of kCommands, one line for each command.
const std::vector<std::string> kHelp = {
    "?: List of available commands",
    "CALCULATE FITTED DISTORTION: output in memory (for X or Y)",
    "DECAY CORRECTION: Correct intenisty decay (Molecular Dynamics)",
    "DESTROY GRID PEAKS: Set \"found\" peaks to missing peaks",
    "DISPLAY DISTORTION: Create 2-D image in memory and display",
    "EXIT: Exit fit sub-menu",
    "FALSE PEAK: Create false peak from existing peak positions",
    "FAST CORRECTION: Using spatial distortion look-up table",
    "FIND PEAKS: Measure centres of grid mask peaks",
    "FIT GRID PEAKS: Fit interpolation function to distortion",
    "FLAT-FIELD CORRECTION: Correct for source distribution, etc",
    "HELP: User help text",
    "INPUT SPATIAL FUNCTION: Recover from file distortion",
    "INVERSE DISTORTED/IDEAL: definition of distortion mapping",
    "LEARN HOLE PROFILE: Average sub-pixel hole profile",
    "LINEARISE INTENSITIES: Correct intensities for non-linearity",
    "LOAD LOOK-UP TABLE: Input distortions LUT from a file",
    "LOOK-UP TABLE (SPATIAL DISTORTION): Create look-up table",
    "OUTPUT SPATIAL FUNCTION: Save current distortion function",
    "HELIOTAX CORRECTION FILE: Create HELIOTAX calibration file",
    "QUIT: Exit fit sub-menu",
    "RE-CALCULATE DISTORTION: More user choice on distortion",
    "RESIDUALS OF FIT: Fit minus measured distortion (in memory)",
    "SAVE PEAKS: Output peak position to ASCII file",
    "SIZE (IMAGE DISPLAY): Change region size for \"FIND PEAKS\"",
    "SPATIAL CORRECTION: Apply spatial correction function",
    "STORE LOOK-UP TABLE: Save distortions LUT in a file",
    "TRANSFER DISTORTION: Save distortion values in memory",
    "VIEW PEAKS: Examine peak positions and distortions",
    "XRII FLAT-FIELD: Theoretical flat-field calculation"};

const std::vector<std::string> kYesNo = {"Enter YES or NO"};

// The warnings of a missing precondition; each sets the suggestion that
// cures it.
void no_peaks(std::string& next, int32_t& status) {
  // These warnings do not set a bad status themselves: a missing precondition is answered with
  // advice, and the menu simply prompts again.
  IO_WRITE("WARNING: No peak centres have been found you must \"FIND PEAKS\"", status);
  next = "FIND PEAKS";
}

// If there are no peaks either, the suggested fit warns in its turn and suggests "FIND PEAKS", so
// the user is led back step by step to the first thing missing.
void no_spline(std::string& next, int32_t& status) {
  IO_WRITE("WARNING: No spatial calibration function exists present, you must \"FIT GRID\"", status);
  IO_WRITE("         to create a function.", status);
  next = "FIT GRID PEAKS";
}

void no_table_to_store(std::string& next, int32_t& status) {
  IO_WRITE("WARNING: No spatial distortion look-up table is defined, you must use", status);
  IO_WRITE("         \"LOOK-UP TABLE (SPATIAL DISTORTION)\"", status);
  next = "LOOK-UP TABLE (SPATIAL DISTORTION)";
}

// Building or loading a table would both cure this. The message names both, but the suggestion can
// hold only one.
void no_table_to_apply(std::string& next, int32_t& status) {
  IO_WRITE("WARNING: No spatial distortion look-up table is defined, you must use", status);
  IO_WRITE("         \"LOOK-UP TABLE (SPATIAL DISTORTION)\" or ", status);
  IO_WRITE("         \"LOAD LOOK-UP TABLE\"", status);
  next = "LOOK-UP TABLE (SPATIAL DISTORTION)";
}

void no_memory(std::string& next, int32_t& status) {
  IO_WRITE("WARNING: Memory arrays do not exist you must create them with \"DIMENSIONS\"", status);
  // "DIMENSIONS" is not a command of this sub-menu, so the way to it begins with leaving.
  next = "EXIT";
}

// After a correction into the memory: the memory takes the current
// experiment values with the correction's pixel sizes, and is marked
// defined over its region of interest, so that the suggested exchange
// brings back a defined image.
void memory_after_correction(float x_pixel_size, float y_pixel_size, int32_t& status) {
  RECORD_POINTERS& p = record_pointers();
  *p.memory_experiment = *p.current_experiment;
  // The pixel sizes must follow the copy of the whole record, which would otherwise overwrite them
  // with those of the uncorrected data.
  p.memory_experiment->x_pixel_size = x_pixel_size;
  p.memory_experiment->y_pixel_size = y_pixel_size;
  // After a failed correction the image is not marked defined, and its former size and flag stay
  // as they were.
  if (status != STATUS_GOOD) return;
  IMAGE_RECORD& memory = *p.memory_data;
  // Region limits count pixels from 1, so the end of the region is also the extent: a region
  // ending at pixel (600, 400) gives a size of 600 by 400, wherever it starts.
  memory.size = DIM_RECORD{memory.roi.x_end, memory.roi.y_end};
  memory.defined = true;
}

// Chooses the starting grid spacing and display size from the format of the last input. It runs
// once per state, so values the user enters later are not overwritten on the next visit.
void first_call_settings(calibration_menu_state& c) {
  int length = 0, code = 0;
  std::string format = "None";
  // The inquiry has a status of its own: an absent or unreadable key only means the format "None",
  // and must not stop the menu.
  int32_t inquiry = STATUS_GOOD;
  IO_INQ_KEYVALUE("#INPUT_FORMAT", length, format, code, inquiry);
  if (code != 0 || inquiry != STATUS_GOOD) format = "None";
  // Trailing blanks would spoil the comparisons below. For a text of blanks alone the search gives
  // npos, npos + 1 wraps to 0, and the whole text is erased.
  format.erase(format.find_last_not_of(' ') + 1);
  const bool plate = format == "IMAGEQUANT" || format == "HAMAMATSU PHOTONICS";
  // The spacing is in microns, as the prompt in recalculate_distortion says: 4000 is 4 mm between
  // neighbouring peaks.
  c.grid_spacing = plate ? 4000.0f : 5000.0f;
  c.display_size = plate ? 400 : 600;
  c.first_call = false;
}

// The grid peak table and the spline; nothing is held after a failure.
bool allocate_arrays(calibration_menu_state& c, int32_t& status) {
  // The two allocations fail in different ways: the table reports through the status, the spline
  // throws bad_alloc, which is turned into a status below.
  c.table.allocate(kTableSize, kTableSize, status);
  if (status != STATUS_GOOD) return false;
  try {
    c.spline.allocate(kKnotLimit, kKnotLimit);
  } catch (const std::bad_alloc&) {
    // The table was already allocated when the spline failed, so it is given back here. As
    // arrays_allocated stays false, the next visit tries both again.
    c.table.free();
    c.spline = DISTORTION_SPLINE{};
    status = 111002;
    return false;
  }
  c.arrays_allocated = true;
  return true;
}

// The flags go down with the arrays, since the commands look only at the flags before they use the
// data. The look-up table and its flag are left alone, so a defined table survives and is still
// offered for "FAST CORRECTION" on the next visit.
void free_arrays(calibration_menu_state& c) {
  c.table.free();
  c.spline = DISTORTION_SPLINE{};
  c.arrays_allocated = false;
  c.peaks_found = false;
  c.spline_defined = false;
}

// Expects peaks in the table, which carry_out checks first. The discrepancy entered is kept in the
// state and is there again at the next fit.
void fit_grid_peaks(calibration_menu_state& c, std::string& next, int32_t& status) {
  IO_INPR(true, 1.0e-5f, 1000.0f, true, "AVERAGE FIT DISCREPANCY (PIXELS)", 6,
          {"Enter required maximum AVERAGE discrepancy between the calculated peak",
           "distortions and the values of the spline function at the corresponding",
           "positions. Note this is the AVERAGE value and does not mean the the",
           "function is better fitted for some peaks and worse for others. A value",
           "around the estimated error in calculated peak distortion should be", "about right."},
          1, {"Value must be within given range"}, c.fit_discrepancy, status);
  if (status != STATUS_GOOD) return;
  const IMAGE_RECORD& current = *record_pointers().current_data;
  const REGION_RECORD& r = current.roi;
  // Region limits count from 1 and the axis arrays from 0, hence the - 1. The half added on each
  // side moves from pixel centres to outer edges: if the centres run from 0.5 to 511.5, the valid
  // range is 0.0 to 512.0.
  c.spline.valid = RECTANGLE_RECORD{current.XAXIS[r.x_start - 1] - 0.5f, current.YAXIS[r.y_start - 1] - 0.5f,
                                    current.XAXIS[r.x_end - 1] + 0.5f, current.YAXIS[r.y_end - 1] + 0.5f};
  TVO_TALVOGRID(c.table, c.fit_discrepancy, c.spline, c.spline_defined, status);
  // Spacing and pixel sizes are stored with the function because later steps read them from there:
  // look_up_table copies the sizes to the table, and "SPATIAL CORRECTION" gives them to the
  // corrected image.
  c.spline.grid_spacing = c.grid_spacing;
  c.spline.x_pixel_size = record_pointers().current_experiment->x_pixel_size;
  c.spline.y_pixel_size = record_pointers().current_experiment->y_pixel_size;
  // A snapshot of the direction at the time of the fit. "INVERSE DISTORTED/IDEAL" later turns over
  // only the direction of the peaks, so "OUTPUT SPATIAL FUNCTION" still passes the one this
  // function was made with.
  c.spline_distorted_to_ideal = c.distorted_to_ideal;
  // Without a function the suggestion stays at the fit itself, ready for another discrepancy.
  if (c.spline_defined) next = "OUTPUT SPATIAL FUNCTION";
}

void look_up_table(calibration_menu_state& c, std::string& next, int32_t& status) {
  if (!c.spline_defined) return no_spline(next, status);
  const IMAGE_RECORD& current = *record_pointers().current_data;
  if (!c.table_arrays) {
    // The table reaches to the far edge of the function's valid region but not beyond the
    // dimensions of the current data, so a fit over part of a large image needs less memory.
    const int32_t x = std::min(current.dim.x, real_to_int(c.spline.valid.x_max - 0.00001f) + 1);
    const int32_t y = std::min(current.dim.y, real_to_int(c.spline.valid.y_max - 0.00001f) + 1);
    c.lut.allocate(x, y, status);
    if (status != STATUS_GOOD) return;
    c.lut.defined = DIM_RECORD{x, y};
    // Set only once the allocation has succeeded; after a failure the next use tries again.
    c.table_arrays = true;
  }
  // The old contents stop counting as a table before the rebuild begins. Afterwards the flag
  // carried by the table itself decides.
  c.table_defined = false;
  c.lut.x_pixel_size = c.spline.x_pixel_size;
  c.lut.y_pixel_size = c.spline.y_pixel_size;
  TVO_SDLUT(c.spline, current.dim.x, current.dim.y, current.XAXIS, current.YAXIS, c.lut, status);
  c.table_defined = c.lut.defined_flag;
  next = "EXIT";
}

void load_look_up_table(calibration_menu_state& c, std::string_view file_name, std::string& next, int32_t& status) {
  IMAGE_RECORD& current = *record_pointers().current_data;
  if (!c.table_arrays) {
    // Here the arrays take the full dimensions of the current data, whereas look_up_table sizes
    // them from the spline.
    c.lut.allocate(current.dim.x, current.dim.y, status);
    if (status != STATUS_GOOD) return;
    c.table_arrays = true;
  }
  int32_t code = 0;
  bool flat_field = false;
  TVO_INP_DCLUT(false, file_name, code, c.lut, current, flat_field, status);
  // The table's own flag decides whether it can be used, and guards the copy of the pixel sizes
  // below.
  c.table_defined = c.lut.defined_flag;
  // The table and the spline share their pixel sizes.
  if (c.table_defined) {
    c.spline.x_pixel_size = c.lut.x_pixel_size;
    c.spline.y_pixel_size = c.lut.y_pixel_size;
  }
  next = "FAST CORRECTION";
}

void recalculate_distortion(calibration_menu_state& c, std::string& next, int32_t& status) {
  // The new spacing stays in the state: the next "FIND PEAKS" uses it too, and the next fit stores
  // it with the spline.
  IO_INPR(true, 1.0f, 1.0e6f, true, "GRID SPACING (CENTRE TO CENTRE IN microns)", 1,
          {"Enter distance between adjacent peaks in microns"}, 1, {"Value must be within given range"},
          c.grid_spacing, status);
  // The peak positions already in the table are used again, so no new search is needed after a
  // change of spacing.
  TVO_2DDISTORTION(c.table, c.grid_spacing, *record_pointers().current_experiment, status);
  next = "EXIT";
}

// Carries out one command; `next` is the suggestion for the next prompt.
void carry_out(calibration_menu_state& c, const std::string& command, std::string_view file_name, std::string& next,
               int32_t& status) {
  // The records are looked up afresh for each command. On entry `next` already holds the command
  // itself, so a branch that leaves it alone offers the same command again.
  RECORD_POINTERS& p = record_pointers();
  IMAGE_RECORD& current = *p.current_data;
  IMAGE_RECORD& memory = *p.memory_data;
  if (command == "?") {
    IO_TEXT(static_cast<int>(kHelp.size()), kHelp, status);
    next = "HELP";
  } else if (command == "CALCULATE FITTED DISTORTION") {
    if (!c.spline_defined) {
      IO_WRITE("WARNING: No spatial calibration function exists present, you must \"FIT GRID PEAKS\"", status);
      IO_WRITE("WARNING: to create a function.", status);
      next = "FIT GRID PEAKS";
      return;
    }
    TVO_CAL_DISTORTION(c.spline, current, memory, status);
    *p.memory_experiment = *p.current_experiment;
    // The evaluated region is kept as the memory's defined image.
    if (status == STATUS_GOOD) {
      // As in memory_after_correction, the size runs from the first pixel to the end of the
      // region.
      memory.size = DIM_RECORD{memory.roi.x_end, memory.roi.y_end};
      memory.defined = true;
    }
    next = "EXIT";
  } else if (command == "DECAY CORRECTION") {
    TVO_DECAY(current, status);
    next = "EXIT";
  } else if (command == "DESTROY GRID PEAKS") {
    // Returning the void call warns, sets the suggestion and leaves the command in one step; the
    // other checks below do the same.
    if (!c.peaks_found) return no_peaks(next, status);
    TVO_DESTROYPEAKS(c.table, status);
    next = "DISPLAY DISTORTION";
  } else if (command == "DISPLAY DISTORTION") {
    if (!c.peaks_found) return no_peaks(next, status);
    TVO_DISPLAY2DDISTORTION(c.table, status);
    next = "EXIT";
  } else if (command == "FALSE PEAK") {
    TVO_FALSEPEAK(current, status);
  } else if (command == "FAST CORRECTION") {
    if (!c.table_defined) return no_table_to_apply(next, status);
    if (!memory.defined) return no_memory(next, status);
    TVO_CORR_FAST(false, c.lut, current, memory, status);
    memory_after_correction(c.lut.x_pixel_size, c.lut.y_pixel_size, status);
    next = "EXIT";
  } else if (command == "FIND PEAKS") {
    // Starts as not complete, so a search that returns without setting it does not count as a
    // success.
    int32_t result = 1;
    TVO_CALIBRATE2DGRID(current, c.display_size, c.grid_spacing, *p.current_experiment, result, c.table, status);
    // The search has cleared the table: only a complete search leaves
    // peaks to work on.
    c.peaks_found = result == 0 && status == STATUS_GOOD;
    if (c.peaks_found) next = "DISPLAY DISTORTION";
  } else if (command == "FIT GRID PEAKS") {
    if (!c.peaks_found) return no_peaks(next, status);
    fit_grid_peaks(c, next, status);
  } else if (command == "FLAT-FIELD CORRECTION") {
    TVO_FLATFIELD(current, *p.current_experiment, status);
    next = "EXIT";
  } else if (command == "HELP") {
    TVO_CALIBRATION_HELP_TEXT(status);
    next = "?";
  } else if (command == "INPUT SPATIAL FUNCTION") {
    // A table built from the former function must not be applied beside a new one. It is dropped
    // even if the input then fails, but its arrays stay allocated.
    c.table_defined = false;
    int32_t code = 0;
    TVO_IN_SPATIAL(false, kKnotLimit, kKnotLimit, c.spline_file, code, c.spline, status);
    // Both results count: the code can report a failed input while the status is still good, and
    // then the user gets only the warning.
    if (code == 0 && status == STATUS_GOOD) {
      c.spline_defined = true;
      // A function from a file is taken as running from distorted to ideal, whatever direction the
      // peaks have at the moment.
      c.spline_distorted_to_ideal = true;
      next = "SPATIAL CORRECTION";
    } else {
      IO_WRITE("WARNING: Interpolation function coefficients have not been input", status);
    }
  } else if (command == "INVERSE DISTORTED/IDEAL") {
    if (!c.peaks_found) return no_peaks(next, status);
    TVO_IDEALSPACE(c.table, status);
    // The flag has to turn over together with the table that TVO_IDEALSPACE converts. A spline
    // fitted before keeps its old direction, which is why a new fit is suggested.
    c.distorted_to_ideal = !c.distorted_to_ideal;
    IO_WRITE(c.distorted_to_ideal ? "INFO: Distortion now defined from distorted grid to ideal grid"
                                  : "INFO: Distortion now defined from ideal grid to distorted grid",
             status);
    next = "FIT GRID PEAKS";
  } else if (command == "LEARN HOLE PROFILE") {
    if (!c.peaks_found) return no_peaks(next, status);
    TVO_LEARNPROFILE(current, c.table, memory, status);
    next = "EXIT";
  } else if (command == "LINEARISE INTENSITIES") {
    TVO_CLINEARISE(current, status);
    next = "EXIT";
  } else if (command == "LOAD LOOK-UP TABLE") {
    load_look_up_table(c, file_name, next, status);
  } else if (command == "LOOK-UP TABLE (SPATIAL DISTORTION)") {
    look_up_table(c, next, status);
  } else if (command == "OUTPUT SPATIAL FUNCTION") {
    if (!c.spline_defined) return no_spline(next, status);
    TVO_OUT_SPATIAL(c.spline_distorted_to_ideal, c.spline, status);
    next = "EXIT";
  } else if (command == "HELIOTAX CORRECTION FILE") {
    IO_WRITE("WARNING: This option has been temporarily removed. Please request", status);
    IO_WRITE("         it from the program's maintainers if you need the", status);
    IO_WRITE("         calibration file.", status);
  } else if (command == "RE-CALCULATE DISTORTION") {
    if (!c.peaks_found) return no_peaks(next, status);
    recalculate_distortion(c, next, status);
  } else if (command == "RESIDUALS OF FIT") {
    if (!c.spline_defined) return no_spline(next, status);
    TVO_RESIDUALS(c.table, c.spline, memory, status);
    memory.x_axis_label = current.x_axis_label;
    memory.y_axis_label = current.y_axis_label;
    memory.z_axis_label = current.z_axis_label;
    next = "EXIT";
  } else if (command == "SAVE PEAKS") {
    if (!c.peaks_found) return no_peaks(next, status);
    TVO_SAVE2DPEAKS(c.table, status);
    next = "EXIT";
  } else if (command == "SIZE (IMAGE DISPLAY)") {
    // Only the setting changes here; it takes effect at the next "FIND PEAKS", which is therefore
    // suggested.
    IO_INPI(true, 50, 5000, true, "NUMBER OF PIXELS", 1,
            {"Enter number of pixels to be displayed in \"FIND PEAKS\" (each dimension)"}, 1,
            {"Enter integer with given range"}, c.display_size, status);
    next = "FIND PEAKS";
  } else if (command == "SPATIAL CORRECTION") {
    if (!c.spline_defined) return no_spline(next, status);
    TVO_CORR_SPATIAL(false, c.spline, c.block_rows, current, memory, status);
    memory_after_correction(c.spline.x_pixel_size, c.spline.y_pixel_size, status);
    next = "EXIT";
  } else if (command == "STORE LOOK-UP TABLE") {
    if (!c.table_defined) return no_table_to_store(next, status);
    int32_t code = 0;
    TVO_OUT_DCLUT(false, file_name, c.lut, current, code, status);
    next = "EXIT";
  } else if (command == "TRANSFER DISTORTION") {
    if (!c.peaks_found) return no_peaks(next, status);
    TVO_DIST2MEM(c.table, memory, status);
    next = "EXIT";
  } else if (command == "VIEW PEAKS") {
    if (!c.peaks_found) return no_peaks(next, status);
    TVO_VIEW2DPEAKS(c.table, status);
    next = "EXIT";
  } else if (command == "XRII FLAT-FIELD") {
    TVO_XRIIFLATFIELD(*p.current_experiment, current, status);
    next = "EXIT";
  }
}

}  // namespace

void TVO_CALIBRATION(std::string_view current_file_name, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_CALIBRATION ";
  if (status_bad_on_entry(status, kPosition)) return;
  // The image check reports into a variable of its own, so that its code can be added to TVO_BASE
  // before it reaches the caller.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(*record_pointers().current_data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  calibration_menu_state& c = distortion_state().calibration;
  if (c.first_call) first_call_settings(c);
  // The arrays may still be there from an earlier visit, with their peaks and spline; they are
  // then used as they are.
  if (!c.arrays_allocated && !allocate_arrays(c, status)) return;

  // The first suggestion follows the furthest stage reached: a table comes before a spline, and a
  // search is offered when there is neither.
  std::string next = c.table_defined ? "FAST CORRECTION" : (c.spline_defined ? "SPATIAL CORRECTION" : "FIND PEAKS");
  for (;;) {
    // The suggestion goes into the prompt as its starting value, and the user's choice comes back
    // in the same variable.
    std::string command = next;
    IO_MENU(true, "Calibration sub-menu: ENTER COMMAND", static_cast<int>(kHelp.size()), kHelp, 1,
            {"Enter one of available commands (\"HELP\" for help)"}, static_cast<int>(kCommands.size()),
            static_cast<int>(kCommands.size()), kCommands, command, status);
    next = command;
    bool resized = false;
    // The poll for a resized window has its own status, so a failure there neither stops the
    // command nor is reported.
    int32_t poll = STATUS_GOOD;
    PG_INP_RESIZE(1, resized, poll);
    // Skipped when the prompt itself failed; that failure goes straight to the report below.
    if (status == STATUS_GOOD) carry_out(c, command, current_file_name, next, status);

    IO_STATUS_REPORT(status);
    if (status != STATUS_GOOD) {
      bool reset = true;
      // The status still holds the failure at this point, so the question needs one of its own. If
      // the question fails as well, the loop ends rather than asking for ever.
      int32_t own = STATUS_GOOD;
      IO_INPL(false, false, false, true, "RESET \"status\"", 1, {"YES: to reset \"status\" value, other exit program"},
              1, kYesNo, reset, own);
      if (!reset || own != STATUS_GOOD) break;
      // Without the reset, the next pass would enter the menu with a bad status and could not
      // carry out a command.
      IO_STATUS_RESET(status);
    }
    if (command == "EXIT" || command == "QUIT") break;
  }

  bool destroy = false;
  IO_INPL(false, false, false, true, "DESTROY DYNAMIC ARRAYS", 3,
          {"\"YES\" to destroy peak position and fit function arrays, and recuperate",
           "program memory. \"NO\" to save peak position and fit function arrays for", "later re-use."},
          1, kYesNo, destroy, status);
  // Memory is given back only on a yes with a good status; after a failure that was not reset the
  // peaks and the function are kept for a later visit.
  if (destroy && status == STATUS_GOOD) free_arrays(c);
}
