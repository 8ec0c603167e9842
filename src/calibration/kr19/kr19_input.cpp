/*
 * Reads one or two polar images and a dark current through the file dialogue, subtracts the dark
 * current and stacks a second image after the first in the same record. The first image is read
 * straight into the caller's record, while the others use work records of the same allocated size
 * that end with the call. Combining comes last, once the inputs are known to be defined. A
 * separate form asks for the azimuth range of the data and repeats until the range ascends.
 */
#include "calibration/kr19/kr19_input.h"

#include <string_view>
#include <vector>

#include "calibration/calibration_state.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {

constexpr std::string_view kKr19InputPosition = "Subroutine TVO_KR19_INPUT V0.1";

// Compares the defined sizes, not the allocated ones, which may be larger.
bool same_size(const IMAGE_RECORD& a, const IMAGE_RECORD& b) {
  return a.size.x == b.size.x && a.size.y == b.size.y;
}

// Writes from, less dark when given, into data beginning at first_row, counted from 1. With
// first_row 513, row 1 of from lands in row 513. The column count is that of data, so from and
// dark must match it. Passing data as from with first_row 1 works in place, because each value is
// read before its own cell is written.
void subtract_rows(IMAGE_RECORD& data, int32_t first_row, const IMAGE_RECORD& from, const IMAGE_RECORD* dark) {
  for (int32_t j = 1; j <= from.size.y; ++j) {
    for (int32_t i = 1; i <= data.size.x; ++i) {
      const float value = from.data[from.index(i, j)];
      data.data[data.index(i, first_row + j - 1)] = dark ? value - dark->data[dark->index(i, j)] : value;
    }
  }
}

std::vector<std::string> prompt(const char* first) {
  return {first, "(click on \"HELP\" for list of formats)"};
}

}  // namespace

namespace talvo {

void kr19_combine(IMAGE_RECORD& data, const IMAGE_RECORD* second, const IMAGE_RECORD& dark, int32_t& status) {
  const bool dark_fits = same_size(dark, data);
  if (dark_fits)
    subtract_rows(data, 1, data, &dark);
  else
    GS_FWARNING(1, 1, {"IMAGES OF DIFFERING SIZES!"}, status);
  if (!second) return;

  const int32_t n = data.size.y;
  // Tests allocated rows: two images of 512 rows need 1024, so an allocation of 1000 gives the
  // warning and data keeps its single image.
  if (2 * n > data.dim.y) {
    GS_FWARNING(1, 1, {"ARRAYS TOO SMALL FOR COMPOSITE IMAGE"}, status);
  } else if (!same_size(*second, data)) {
    GS_FWARNING(1, 1, {"IMAGES OF DIFFERING SIZES!"}, status);
  } else {
    // Both halves stay alike: a dark current that did not fit the first
    // image is not taken from the second either.
    subtract_rows(data, n + 1, *second, dark_fits ? &dark : nullptr);
    // Continues from the last value of the first image, which this loop does not overwrite: if row
    // 512 has 511.5, rows 513 and 514 get 512.5 and 513.5.
    for (int32_t k = 1; k <= n; ++k) data.YAXIS[static_cast<std::size_t>(n + k - 1)] = data.YAXIS[n - 1] + k;
    // Raised only after rows and axis are filled, since the size test above needs the height of a
    // single image.
    data.size.y = 2 * n;
  }
}

}  // namespace talvo

void TVO_KR19_INPUT(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, IMAGE_RECORD& data,
                    EXPERIMENT_RECORD& experiment, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kKr19InputPosition)) return;
  if (data.dim.x < 1) return status_fail(status, 180001, kKr19InputPosition);
  if (data.dim.y < 1) return status_fail(status, 180002, kKr19InputPosition);

  GS_INPI(true, 1, 2, true, "NUMBER OF DATA IMAGES", 1, {"Enter number of data images to input"}, 1,
          {"Enter 1 or 2"}, calibration_state().kr19.input_images, status);
  if (status != STATUS_GOOD) return;
  const bool two = calibration_state().kr19.input_images == 2;

  IMAGE_RECORD second;
  IMAGE_RECORD dark;
  // Work records take the allocated size of data, so an image that fits the caller's record has
  // the same room here.
  if (two) IO_IMAGE_ALLOCATE(data.dim.x, data.dim.y, false, second, status);
  IO_IMAGE_ALLOCATE(data.dim.x, data.dim.y, false, dark, status);
  if (status != STATUS_GOOD) return;

  // The second image and the dark current are read with this copy, so the caller's experiment
  // record is passed only with the first image.
  EXPERIMENT_RECORD scratch = experiment;
  FIO_GUI_INPUT(prompt("SELECT FILE WITH FIRST IMAGE"), FIO_INPUT_SELECTION, input_options, file_name, data,
                experiment, status);
  if (status == STATUS_GOOD && data.defined && two)
    FIO_GUI_INPUT(prompt("SELECT FILE WITH SECOND IMAGE"), FIO_INPUT_SELECTION, input_options, file_name, second,
                  scratch, status);
  if (status == STATUS_GOOD)
    FIO_GUI_INPUT(prompt("SELECT FILE WITH DETECTOR DARK CURRENT"), FIO_INPUT_SELECTION, input_options, file_name,
                  dark, scratch, status);

  if (status == STATUS_GOOD && data.defined && dark.defined) {
    // A second image that was not defined goes in as null, and the first is then handled as a
    // single image.
    kr19_combine(data, two && second.defined ? &second : nullptr, dark, status);
  }
  // The work records go with this scope.
}

void TVO_INP_KR19_AZIMUTHS(float& start_azimuth, float& end_azimuth, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, "Subroutine TVO_INP_KR19_AZIMUTHS V0.1")) return;
  constexpr float kPi = 3.1415925f;
  float start_degrees = start_azimuth * 180.0f / kPi;
  float end_degrees = end_azimuth * 180.0f / kPi;
  for (;;) {
    // Rebuilt on each round so that the form shows the values corrected after a refusal.
    GS_FORM_ITEMS items(7);
    const std::size_t start = items.add_real("START (DEGREES)", "AZIMUTH AT START OF FULL DATA REGION (DEGREES)",
                                             "Enter azimuth at start of full data region (degrees)", true, 0.0f,
                                             360.0f, start_degrees);
    const std::size_t end = items.add_real("END (DEGREES)", "AZIMUTH AT END OF FULL DATA REGION (DEGREES)",
                                           "Enter azimuth at end of full data region (degrees)", true, 0.0f, 360.0f,
                                           end_degrees);
    int32_t result = GS_FORM_OK;
    GS_FORM({"INPUT OF FULL DATA REGION", "STARTING AND END AZIMUTH VALUES"},
            {"Enter the start and end azimuths corresponding t", "the full data region input from file or files"},
            items, result, status);
    if (status != STATUS_GOOD) return;
    if (result != GS_FORM_OK) {
      // Turns a form closed without OK into the escape status, which callers can tell from an
      // error.
      status = STATUS_USER_ESCAPE;
      return;
    }
    start_azimuth = items.real_values[start] * kPi / 180.0f;
    end_azimuth = items.real_values[end] * kPi / 180.0f;
    // Equal azimuths are refused too, because the range must have a positive width.
    if (start_azimuth < end_azimuth) return;
    GS_FWARNING(1, 1, {"THE END AZIMUTH MUST BE GREATER THAN THE START"}, status);
    if (status != STATUS_GOOD) return;
    // Proposes an end one degree past the start: entering 90 and 45 reopens the form with about 90
    // and 91.
    end_azimuth = start_azimuth + 0.017453292f;
    start_degrees = start_azimuth * 180.0f / kPi;
    end_degrees = end_azimuth * 180.0f / kPi;
  }
}
