/*
 * Measures the holes of a calibration grid from three clicked starting holes. The clicks come in
 * as data coordinates and are turned into pixel coordinates, refined by correlation against
 * zero-sum Gaussian templates, and handed to the grid walk that fills the table. After a
 * successful walk the table is put in order and converted back to data coordinates, and the mask
 * shadow correction and the distortion calculation then work on it in that order. The answers to
 * the prompts live in the shared distortion state, so they carry over from one run of the command
 * to the next.
 */
#include "distortion/grid_search.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "dialogue/database/database.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "distortion/distortion_state.h"
#include "distortion/grid_distortion.h"
#include "distortion/grid_walk.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/graphs/shapes.h"
#include "records/experiment_prompts.h"
#include "maths/fitting/coordinates.h"
#include "maths/fitting/profiles_2d.h"
#include "maths/fitting/spot_centre.h"

using namespace talvo;

namespace talvo {

// The side covers about three widths on either side of the centre, and an odd side gives the
// template a middle element. With m = 1, sigma 1.0 gives 6 and so 7, sigma 2.5 gives 15 and stays
// 15, and sigma 0.2 gives 1, which is raised to 3.
int32_t grid_template_side(float sigma, int32_t m) {
  int32_t side = real_to_int(6.0f * sigma * static_cast<float>(m));
  if (side % 2 == 0) ++side;
  return side < 3 ? 3 : side;
}

// Both templates describe the same hole, since the sub-pixel one has its width multiplied by
// sub_pixels as well as its side. The sides are set before the filling is known to have worked, so
// a caller must test status before using the templates.
void grid_build_templates(float sigma, int32_t sub_pixels, grid_templates& templates, int32_t& status) {
  templates.sub_pixels = sub_pixels;
  templates.whole_side = grid_template_side(sigma, 1);
  templates.sub_side = grid_template_side(sigma, sub_pixels);
  TVO_CALTEMPLATE(templates.whole_side, sigma, 1, templates.whole, status);
  TVO_CALTEMPLATE(templates.sub_side, sigma, sub_pixels, templates.sub, status);
}

}  // namespace talvo

void TVO_CALTEMPLATE(int32_t side, float sigma, int32_t m, std::vector<float>& templ, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_CALTEMPLATE ";
  if (status_bad_on_entry(status, kPosition)) return;
  const std::size_t n = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
  try {
    templ.assign(n, 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, 111002, kPosition);
  }
  // In pixel coordinates the middle of element k lies at k - 0.5, so half the side falls in the
  // middle of the central element: side 7 gives 3.5, the middle of element 4.
  const float centre = static_cast<float>(side) * 0.5f;
  const float width = sigma * static_cast<float>(m);
  MA_2GAUSSIAN(DIM_RECORD{side, side}, REGION_RECORD{1, 1, side, side}, 1.0f, centre, centre, width, width, 0.0f,
               4.0f, 1, templ.data(), status);
  if (status != STATUS_GOOD) return;
  // Summed in double, because a sub-pixel template can have many thousands of small elements whose
  // rounding errors would add up in a float.
  double sum = 0.0;
  for (float v : templ) sum += v;
  // Written as a negated comparison so that a NaN sum is refused as well as zero, before the
  // division below.
  if (!(sum > 0.0)) return status_fail(status, MA_BASE + 21, kPosition);
  // Sum 1, then sum 0: a template of zero sum ignores a constant background.
  const float scale = static_cast<float>(1.0 / sum);
  // With side 3 there are 9 elements; each loses 1/9, which together takes away the 1 that the
  // scaling gave.
  const float offset = 1.0f / static_cast<float>(n);
  for (float& v : templ) v = v * scale - offset;
}

namespace {

// Shared entry check of the two refinement routines. The image check gets a status of its own, so
// that its code can be added to MA_BASE before it reaches the caller. The sub-pixel count must be
// at least 1 because the callers divide by it.
bool image_valid(const IMAGE_RECORD& image, const grid_templates& t, int32_t& status, const char* position) {
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(image, check);
  if (check != STATUS_GOOD) {
    status_fail(status, MA_BASE + check, position);
    return false;
  }
  if (t.whole_side < 1 || t.sub_side < 1) {
    status_fail(status, MA_BASE + 1, position);
    return false;
  }
  if (t.sub_pixels < 1) {
    status_fail(status, MA_BASE + 17, position);
    return false;
  }
  return true;
}

}  // namespace

// Turns the position into a sub-pixel number, climbs from there, and returns the middle of the
// sub-pixel reached. With 10 sub-pixels, x = 12.34 becomes sub-pixel 124; if the climb does not
// move, x comes back as 12.4 - 0.05 = 12.35. So the result is quantised to sub-pixels, and x and y
// are rewritten even when found is false.
void TVO_CLIMBCENTRE(const IMAGE_RECORD& image, const grid_templates& t, int32_t max_shift, float& x, float& y,
                     bool& found, float& correlation, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_CLIMBCENTRE ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!image_valid(image, t, status, kPosition)) return;
  const int32_t n = t.sub_pixels;
  int32_t sx = real_to_int(x * static_cast<float>(n)) + 1;
  int32_t sy = real_to_int(y * static_cast<float>(n)) + 1;
  MA_BESTCENTRE(image.dim, image.roi, image.data.data(), t.sub_side, t.sub_side, t.sub_side, t.sub_side, n, n,
                t.sub.data(), max_shift, max_shift, sx, sy, found, correlation, status);
  const float fn = static_cast<float>(n);
  x = static_cast<float>(sx) / fn - 1.0f / (2.0f * fn);
  y = static_cast<float>(sy) / fn - 1.0f / (2.0f * fn);
}

// Works in two stages: the whole-pixel template finds the best pixel in a box about the
// prediction, which copes with a poor prediction, and the sub-pixel template then refines from
// that pixel. As in TVO_CLIMBCENTRE, x and y are overwritten by the climb's end point even if
// found is false.
void TVO_FINDCENTRE(const IMAGE_RECORD& image, const grid_templates& t, int32_t distance, float& x, float& y,
                    bool& found, float& correlation, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_FINDCENTRE ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!image_valid(image, t, status, kPosition)) return;
  if (distance < 1) return status_fail(status, MA_BASE + 17, kPosition);
  const float d = static_cast<float>(distance);
  // The box is centred on the prediction: x = 100.25 with distance 5 gives pixels 95 to 105.
  const REGION_RECORD box{real_to_int(x - d), real_to_int(y - d), real_to_int(x + d), real_to_int(y + d)};
  int32_t i = real_to_int(x);
  int32_t j = real_to_int(y);
  MA_CENTRE(image.dim, image.roi, image.data.data(), t.whole_side, t.whole_side, t.whole_side, t.whole_side,
            t.whole.data(), box, i, j, status);
  // The climb starts from the pixel found above, so it must not run after a failed match.
  if (status != STATUS_GOOD) return;
  const int32_t n = t.sub_pixels;
  // Starts the climb at the middle of pixel i. With n = 3 and i = 101 this is 303 - 1 = 302, whose
  // centre is 302/3 - 1/6 = 100.5, exactly the pixel centre. With an even n there is no middle
  // sub-pixel and the one just below the centre is taken.
  int32_t sx = i * n - n / 2;
  int32_t sy = j * n - n / 2;
  MA_BESTCENTRE(image.dim, image.roi, image.data.data(), t.sub_side, t.sub_side, t.sub_side, t.sub_side, n, n,
                t.sub.data(), n, n, sx, sy, found, correlation, status);
  const float fn = static_cast<float>(n);
  x = static_cast<float>(sx) / fn - 1.0f / (2.0f * fn);
  y = static_cast<float>(sy) / fn - 1.0f / (2.0f * fn);
}

namespace {

// One click of the starting holes, in data coordinates.
bool click(IMAGE_RECORD& image, const std::string& prompt, const std::vector<std::string>& info, float& x, float& y,
           int32_t& status) {
  int32_t count = 1;
  std::vector<float> xs(1), ys(1);
  GS_INPS_FCOORDINATES(false, image, prompt, static_cast<int32_t>(info.size()), info, false, 1, count, xs, ys,
                       status);
  // A return without a coordinate counts as no click even if the status is good, and x and y then
  // keep their former values.
  if (status != STATUS_GOOD || count < 1) return false;
  x = xs[0];
  y = ys[0];
  return true;
}

// The end of the region of interest is passed as the extent of the axis, so the image must have
// its full region back before this is called.
void to_pixels(const IMAGE_RECORD& image, float& x, float& y, int32_t& status) {
  float px = 0.0f, py = 0.0f;
  MA_DC2PIXC(image.dim.x, image.roi.x_end, image.XAXIS.data(), x, px, status);
  MA_DC2PIXC(image.dim.y, image.roi.y_end, image.YAXIS.data(), y, py, status);
  x = px;
  y = py;
}

}  // namespace

// The three positions stay in data coordinates while the user is clicking, because the marks and
// arrows are drawn in them, and are converted together at the end. After a click that fails, the
// later clicks are skipped through ok and no position is converted.
void TVO_INITGRIDSEARCH(IMAGE_RECORD& image, int32_t display_size, float& start_x, float& start_y, float& right_x,
                        float& right_y, float& upper_x, float& upper_y, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_INITGRIDSEARCH ";
  if (status_bad_on_entry(status, kPosition)) return;
  const REGION_RECORD kept = image.roi;
  // The window is centred on the region of interest and clipped to it. For a region of 1 to 2048
  // and a display size of 512, the centre is 1024 and the window runs from 768 to 1280.
  const int32_t h = display_size / 2;
  const int32_t cx = (kept.x_start + kept.x_end) / 2;
  const int32_t cy = (kept.y_start + kept.y_end) / 2;
  image.roi = REGION_RECORD{std::max(cx - h, kept.x_start), std::max(cy - h, kept.y_start),
                            std::min(cx + h, kept.x_end), std::min(cy + h, kept.y_end)};
  GS_MPLOT(image, status);
  bool ok = click(image, "Click on centre of starting peak",
                  {"Click on peak to define starting point for the", "peak search. It is best to choose a reasonably",
                   "central peak, by it must be positioned such", "that the row and column do not contain any",
                   "missing peaks, and neither does the row above,", "nor the column to the left."},
                  start_x, start_y, status);
  if (ok) GS_MARK(start_x, start_y, 1.0f, status);
  ok = ok && click(image, "Click on centre of next peak right horizontally",
                   {"Click on next peak to the right of the starting",
                    "peak. This defines a horizontal search vector."},
                   right_x, right_y, status);
  // The arrows are drawn only in a window: without one the clicks are typed.
  const bool window = PG_INQ_OPEN(status);
  if (ok && window) ::GS_ARROW(right_x, right_y, start_x, start_y, 0, 2.0f, 1.0f, status);
  ok = ok && click(image, "Click on next peak vertically upwards (left most)",
                   {"Click on next peak above the starting peak.", "This defines a vertical search vector."},
                   upper_x, upper_y, status);
  if (ok && window) {
    ::GS_ARROW(upper_x, upper_y, start_x, start_y, 0, 2.0f, 1.0f, status);
    GS_FPROMPT(1, 1, {"CONTROL RETURNED TO TERMINAL WINDOW"}, status);
  }
  // Restored before the return below, so a cancelled click does not leave the caller's image
  // narrowed, and before to_pixels, which reads the end of the region.
  image.roi = kept;
  if (!ok || status != STATUS_GOOD) return;
  to_pixels(image, start_x, start_y, status);
  to_pixels(image, right_x, right_y, status);
  to_pixels(image, upper_x, upper_y, status);
}

namespace {

const std::vector<std::string> kSearchRange = {"Value must be within given range"};

// The answers go straight into the settings kept in the distortion state, so they are the starting
// values of the next run. Status is not tested between prompts; the caller tests it once the
// templates have been built.
void ask_search_settings(grid_search_settings& s, int32_t& status) {
  IO_INPI(true, 1, 100, true, "MAXIMUM PEAK SEARCH DISTANCE (PIXELS)", 4,
          {"Enter the maximum number of pixels a search for a new peak centre may",
           "continue from the original predicted centre (based on previously found",
           "peaks). (This does not affect the searching for the starting three",
           "peaks, but affects all other peaks)."},
          1, kSearchRange, s.search_distance, status);
  // The comparison is with the last accepted hole, not with the first: at a ratio of 0.3 and a
  // last correlation of 200, a new hole must exceed 60.
  IO_INPR(true, 0.0f, 0.99f, true, "PEAK DETECTION RATIO", 6,
          {"Enter ratio above which a new \"peak\" is considered to be found. This",
           "the minimum ratio of maximum cross-correlation value for a new \"peak\"",
           "divided by the maximum cross-correlation value of the last found peak.",
           "This value is used to discriminate against noise. If this value is too",
           "low, noise may be counted as peaks, if it is too high, then true peaks", "may be discarded."},
          1, kSearchRange, s.detection_ratio, status);
  IO_INPR(true, 0.0f, 100000.0f, true, "PEAK STANDARD DEVIATION WIDTH (PIXELS)", 9,
          {"Enter standard deviation width of grid peaks in pixel units.  An approximate",
           "value will work,  but will not produce optimum estimates of the peak centres",
           "i.e. the average centre will be correct,  but the variance will  be  higher.",
           "For the MIRN Berylium tube XRII with the copper grid a value of 2.6 is about",
           "optimum.  If you do not  know a suitable value,  then after an initial \"FIND",
           "PEAKS\"  you may calculate an averaged peak profile  at  sub-pixel resolution",
           "using  the  \"LEARN HOLE PROFILE\"  command.  This will produce  the  averaged",
           "profile in the memory,  which may be fitted with  a  2-D Gaussian within the", "\"FIT\" sub-menu."},
          1, kSearchRange, s.sigma, status);
  // The cost grows with the square of this number. Sigma 2.5 with 10 sub-pixels gives a template
  // of side 151, or 22801 elements, to be correlated at each trial position of the climb.
  IO_INPI(true, 1, 100, true, "NUMBER OF SUB-PIXELS", 1, {"More takes longer, but can give more accurate results"}, 1,
          kSearchRange, s.sub_pixels, status);
}

std::string xy_line(const std::string& text, float x, float y) {
  return text + format_f(x, 12, 5) + format_f(y, 12, 5);
}

}  // namespace

// Runs in three phases: the starting holes, repeated until three good ones are found; the walk
// over the grid; and the follow-up prompts with the corrections. result_code is not touched before
// the walk, so after an early return it still holds the caller's value.
void TVO_CALIBRATE2DGRID(IMAGE_RECORD& image, int32_t display_size, float& grid_spacing, EXPERIMENT_RECORD& experiment,
                         int32_t& result_code, GRID_PEAK_TABLE& table, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_CALIBRATE2DGRID ";
  if (status_bad_on_entry(status, kPosition)) return;
  grid_search_settings& s = distortion_state().grid_search;
  // The defaults depend on the format of the input file and are chosen once, so that the user's
  // own values are not overwritten on later runs.
  if (s.first_call) {
    int length = 0, code = 0;
    std::string format = "None";
    // A separate status, so that a failed inquiry about the format falls back to the general
    // defaults instead of stopping the command.
    int32_t inquiry = STATUS_GOOD;
    IO_INQ_KEYVALUE("#INPUT_FORMAT", length, format, code, inquiry);
    if (code != 0 || inquiry != STATUS_GOOD) format = "None";
    // Trailing blanks are cut before the comparison. For a string of blanks find_last_not_of gives
    // npos, and npos + 1 wraps to 0, so the result is an empty string and not an error.
    const bool plate = format.substr(0, format.find_last_not_of(' ') + 1) == "IMAGEQUANT";
    s.search_distance = plate ? 3 : 6;
    s.detection_ratio = plate ? 0.2f : 0.3f;
    s.sigma = plate ? 1.3f : 2.63f;
    s.vignetting = !plate;
    s.first_call = false;
  }
  // Marks the whole capacity and not just columns x rows, because the walk also fills the table
  // from its far ends. Clearing x is enough, as a hole is judged found by its x alone.
  for (float& x : table.x) x = GRID_MISSING;

  float start_x = 0.0f, start_y = 0.0f, right_x = 0.0f, right_y = 0.0f, upper_x = 0.0f, upper_y = 0.0f;
  float reference = 0.0f;
  grid_templates templates;
  for (;;) {
    TVO_INITGRIDSEARCH(image, display_size, start_x, start_y, right_x, right_y, upper_x, upper_y, status);
    // Leaving at the clicks is a normal way out, so the status is made good again. The table has
    // already been cleared by then.
    if (status == STATUS_USER_ESCAPE) {
      status = STATUS_GOOD;
      return;
    }
    if (status != STATUS_GOOD) return;
    // The walk takes column 2 to be to the right of column 1 and row 2 to be above row 1; reversed
    // vectors would give a mirrored table.
    if (right_x < start_x || upper_y < start_y) {
      IO_WRITE("WARNING: The horizontal peak search vector must point to the right and", status);
      IO_WRITE("         the vertical peak search vector must point upwards", status);
      continue;
    }
    // Asked again on each pass, so that after a failure the user can change the width as well as
    // the clicks; the templates must then be rebuilt.
    ask_search_settings(s, status);
    grid_build_templates(s.sigma, s.sub_pixels, templates, status);
    if (status != STATUS_GOOD) return;
    bool found_start = false, found_right = false, found_upper = false;
    float correlation = 0.0f;
    // The clicked holes are searched within a fixed 5 pixels, independent of the distance asked
    // for the other holes. A call made with a bad status does nothing, so one test after the three
    // calls is enough.
    TVO_FINDCENTRE(image, templates, 5, start_x, start_y, found_start, correlation, status);
    TVO_FINDCENTRE(image, templates, 5, right_x, right_y, found_right, correlation, status);
    TVO_FINDCENTRE(image, templates, 5, upper_x, upper_y, found_upper, correlation, status);
    if (status != STATUS_GOOD) return;
    // This is the correlation of the upper hole, the last one refined, and the first hole of the
    // walk is measured against it.
    reference = correlation;
    // All three are needed: they fill elements (1, 1), (2, 1) and (1, 2), from which the walk
    // takes its first steps.
    if (found_start && found_right && found_upper) {
      IO_WRITE("INFO: Starting peaks found O.K.", status);
      IO_WRITE(xy_line("INFO: Starting peak is at position ", start_x, start_y), status);
      IO_WRITE(xy_line("INFO: Next first grid axis peak is at position ", right_x, right_y), status);
      IO_WRITE(xy_line("INFO: Next second grid axis peak is at position ", upper_x, upper_y), status);
      break;
    }
    IO_WRITE("WARNING: Problem finding the starting peaks, please re-enter", status);
  }

  IO_INPI(true, 1, 100000, true, "PROGRESS REPORT FREQUENCY (PEAKS)", 1,
          {"Number of peaks between progress report messages"}, 1, kSearchRange, s.progress_frequency, status);
  IO_WRITE("", status);
  IO_WRITE("INFO: Starting peak search, this takes some time for big grids", status);
  float started = 0.0f, clock = 0.0f;
  IO_TIMES(started, clock, status);
  int32_t left = 0, below = 0;
  // left and below return how many columns and rows lie to the left of and below the starting
  // hole. TVO_FINDROTATE needs them to undo the wrapped order in which the walk stores the holes.
  TVO_FIND2DGRID(image, templates, s.search_distance, s.detection_ratio, start_x, start_y, right_x, right_y, upper_x,
                 upper_y, s.progress_frequency, reference, result_code, left, below, table, status);
  if (status != STATUS_GOOD) return;
  float ended = 0.0f;
  IO_TIMES(ended, clock, status);
  IO_WRITE("INFO: Number of peaks found = " + format_i(table.peaks_found, 6), status);
  IO_WRITE("INFO: Number of grid peaks (X/Y) = " + format_i(table.columns, 6) + format_i(table.rows, 6) + " (" +
               format_i(static_cast<int64_t>(table.columns) * table.rows, 8) + ")",
           status);
  IO_WRITE("INFO: Time taken = " + format_g(ended - started, 10, 2) + " seconds", status);
  // Reordering needs counts that fit the table and a complete cross, which the walk confirms with
  // code 0. Otherwise the table stays in its wrapped order and in pixel coordinates.
  if (result_code == 0) TVO_FINDROTATE(image, left, below, table, status);
  // Releases the templates, which have no further use, before the remaining prompts wait for the
  // user.
  templates = grid_templates{};

  IO_INPR(true, 1.0f, 1000000.0f, true, "GRID SPACING (CENTRE TO CENTRE IN microns)", 8,
          {"In order to calibrate the absolute pixel sizes and spatial",
           "distortion value the distances between grid holes in the",
           "calibration grid need to be input. At the MIRN the beryllium",
           "entrance window X-ray image intensifer / CCD detector systems",
           "are normally calibrated with a grid with a 5000 micron spacing.",
           "The image plates are normally calibrated using a grid which",
           "has a grid spacing of 4000 microns, but another finer grid is",
           "available with a 2000 micron spacing."},
          1, kSearchRange, grid_spacing, status);
  IO_INPL(false, false, false, true, "CORRECT OFF-AXIS MASK VIGNETTING", 5,
          {"When a mask hole is off-axis  (non-orthogonal to  the beam)  the width of",
           "the mask casts a shadow which changes the apparent size and centre of the",
           "hole as recorded on  the detector.  This option allows this effect to  be",
           "very largely corrected, assuming that the mask is orthogonal to the beam,",
           "and that the mask hole sizes are perpendicular to the surface of the mask."},
          1, kSearchRange, s.vignetting, status);
  if (status != STATUS_GOOD) return;
  // The shadow correction comes first because it moves the positions from which the distortions
  // are calculated. Until TVO_2DDISTORTION has run, the distortion arrays still hold the positions
  // that TVO_FINDROTATE parked there.
  if (s.vignetting) TVO_VIGNETTING(grid_spacing, image.roi, table, status);
  if (result_code == 0) TVO_2DDISTORTION(table, grid_spacing, experiment, status);
}

// Compares squared distances over the whole table, so no root is needed. The beam centre must be
// in the same coordinates as the table. On equal distances the first hole met wins, that is the
// lowest row and then the lowest column. When false is returned, column and row are left
// unchanged.
bool TVO_GRIDBEAMCENTRE(float beam_x, float beam_y, const GRID_PEAK_TABLE& table, float& column, float& row,
                        int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_GRIDBEAMCENTRE ")) return false;
  bool any = false;
  float best = 0.0f;
  // After a failed walk the counts may exceed the table.
  const int32_t rows = std::min(table.rows, table.max_rows);
  const int32_t columns = std::min(table.columns, table.max_columns);
  for (int32_t j = 1; j <= rows; ++j) {
    for (int32_t i = 1; i <= columns; ++i) {
      if (!table.found(i, j)) continue;
      const float dx = table.x[table.at(i, j)] - beam_x;
      const float dy = table.y[table.at(i, j)] - beam_y;
      const float d2 = dx * dx + dy * dy;
      if (!any || d2 < best) {
        any = true;
        best = d2;
        column = static_cast<float>(i);
        row = static_cast<float>(j);
      }
    }
  }
  return any;
}

// Corrects the positions in place, so a second call on the same table shifts the holes a second
// time. The grid spacing is not needed, because the shift is a fraction of the measured offset
// itself.
void TVO_VIGNETTING(float /*grid_spacing*/, const REGION_RECORD& roi, GRID_PEAK_TABLE& table, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_VIGNETTING ")) return;
  grid_search_settings& s = distortion_state().grid_search;
  // The middle of the region is only a first suggestion for the beam centre; later calls start
  // from the value last given.
  if (s.vignetting_first_call) {
    s.beam_x = static_cast<float>(roi.x_start + roi.x_end) * 0.5f;
    s.beam_y = static_cast<float>(roi.y_start + roi.y_end) * 0.5f;
    s.vignetting_first_call = false;
  }
  // The thickness is kept in metres but asked in microns: 255 microns is stored as 2.55e-4. It is
  // written back after the status test, so a cancelled prompt leaves the old value.
  float microns = s.mask_thickness * 1.0e6f;
  IO_INPR(true, 1.0f, 100000.0f, true, "MASK THICKNESS (microns)", 10,
          {"Enter the thickness of the grid mask in microns, which causes off-axis",
           "shadowing. If the grid mask has been manufacturered with counter-sunk",
           "holes, e.g. the brass masks for the X-ray Image Intensifiers at the",
           "Photon Factory, this will probably be the thickness of the final small",
           "hole. (This of course assumes that the largest off-axis angle is small",
           "enough that it is only the final part which shadows the hole.)", " ",
           "At the MIRN the thin copper plated masks used for the Beryllium XRII have",
           "been measured to be 255 microns thick, and the solid copper mask used",
           "for the larger alumimium XRII should be 500 microns."},
          1, kSearchRange, microns, status);
  if (status != STATUS_GOOD) return;
  s.mask_thickness = microns * 1.0e-6f;
  // The distance must be in the same unit as the stored thickness, since the correction uses their
  // ratio.
  TVO_INP_SAMPLEDISTANCE(false, s.sample_distance, status);
  IO_WRITE("INFO: The beam centre does not need to be specified accurately. An", status);
  IO_WRITE("      approximate centre is appropriate.", status);
  TVO_INP_BEAMCENTRE(false, s.beam_x, s.beam_y, status);
  if (status != STATUS_GOOD) return;
  float gc = 0.0f, gr = 0.0f;
  // Without a found hole there is nothing to move and no reference for the grid offsets.
  if (!TVO_GRIDBEAMCENTRE(s.beam_x, s.beam_y, table, gc, gr, status)) return;
  const int32_t rows = std::min(table.rows, table.max_rows);
  const int32_t columns = std::min(table.columns, table.max_columns);
  for (int32_t j = 1; j <= rows; ++j) {
    for (int32_t i = 1; i <= columns; ++i) {
      if (!table.found(i, j)) continue;
      float& x = table.x[table.at(i, j)];
      float& y = table.y[table.at(i, j)];
      // Both offsets are taken before either coordinate is changed, so moving x does not alter the
      // correction of y.
      const float dx = x - s.beam_x;
      const float dy = y - s.beam_y;
      const float r = std::sqrt(dx * dx + dy * dy);
      // The hole at the beam centre itself casts no shadow offset.
      if (r <= 0.0f) continue;
      // The distance from the reference hole counted in holes: 3 columns and 4 rows away gives 5.
      // For the reference hole itself it is 0, which makes sx and sy 0 and leaves that hole where
      // it is.
      const float grid_r = std::hypot(static_cast<float>(i) - gc, static_cast<float>(j) - gr);
      const float sx = dx / r * grid_r;
      const float sy = dy / r * grid_r;
      // sx cancels, so the shift is dx * t / (2 D). With a thickness of 5e-4 and a distance of
      // 0.25 the factor is 0.001, and a hole 400 units from the beam centre moves 0.4 towards it.
      // The test on sx avoids dividing 0 by 0 for a hole level with the centre.
      if (std::fabs(sx) > 1.0e-10f) x -= (s.mask_thickness * sx / (2.0f * s.sample_distance)) / (sx / dx);
      if (std::fabs(sy) > 1.0e-10f) y -= (s.mask_thickness * sy / (2.0f * s.sample_distance)) / (sy / dy);
    }
  }
}
