/*
 * Puts the choices for a composite image to the user on one form and works out how many grid rows
 * the images need. The form opens with the caller's values, except that re-bin factors found in
 * the database take the place of the caller's. Answers reach the caller's variables only once the
 * form is accepted; the factors are then stored in the database and the row count is derived from
 * the accepted images per row. A caller has to look at both the status and the cancel flag, as a
 * failure does not set the flag.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"
#include "series/fileseries/composite.h"

using namespace talvo;

namespace {

constexpr std::string_view kCompositeFormPosition = "Subroutine TVO_INP_COMPOSITE V0.3";
// Help lines of the form variables are shown in this many characters.
constexpr std::size_t kHelpLine = 70;

// A text shorter than the limit comes back whole, since substr stops at the end of the view.
std::string help_line(std::string_view text) { return std::string(text.substr(0, kHelpLine)); }

const std::vector<std::string> kCompositeFormHelp = {
    "       COMPOSITE COMMAND HELP TEXT",
    " ",
    "The composite command builds one image",
    "out of a series of images: each image of",
    "the series fills one cell of a grid, row",
    "by row from the top left, so that a whole",
    "series can be compared at a glance.",
    " ",
    "The series is defined by the first and",
    "the last file and the increment between",
    "the file numbers.",
    " ",
    "An optional background image, e.g. a",
    "dark current image, may be subtracted",
    "from each image before it is used.",
    " ",
    "A region of interest may be selected on",
    "the first image: only that region of",
    "each image goes into the composite.",
    " ",
    "The number of images per row determines",
    "the number of lines of the composite.",
    " ",
    "Each image is re-binned, so that a large",
    "composite still fits into the program",
    "arrays and stays small: each output",
    "pixel is the average of a block of input",
    "pixels.",
    " ",
    "The buttons of the form are:",
    " ",
    "\"SUBTRACT\": \"YES\" to input a background",
    "image, which is subtracted from every",
    "image of the series.",
    " ",
    "\"ROI\": \"YES\" to zoom in on a region of",
    "interest of the first image, which is",
    "then used for every image.",
    " ",
    "\"INCREMENT\": The step between the",
    "numbers of the files which are input;",
    "it is asked when the series is defined.",
    " ",
    "\"NO. PER ROW\": The number of images",
    "shown on one line of the composite.",
    " ",
    "\"X RE-BIN NO.\": The factor by which",
    "input pixels are re-binned horizontally.",
    "Columns which do not fill a whole bin at",
    "the right of the region are dropped.",
    " ",
    "\"Y RE-BIN NO.\": The factor by which",
    "input pixels are re-binned vertically.",
    "Rows which do not fill a whole bin at",
    "the top of the region are dropped.",
    " ",
    "If the composite is bigger than the",
    "program arrays, you may create bigger."};

// The inquiry works on a copy, so that value keeps what the caller put in it whenever the code
// comes back other than 0. The status is passed through for the caller to test.
void inquire(std::string_view key, int32_t& value, int32_t& status) {
  int32_t stored = value;
  int code = 0;
  IO_INQ_IKEYVALUE(key, stored, code, status);
  if (code == 0) value = stored;
}

}  // namespace

namespace talvo {

// Division rounded up, so that a last row which is only partly filled still counts: 10 images at 4
// per row give (10 + 3) / 4 = 3 rows. The sum is made in 64 bits because n + per_row can exceed
// the 32-bit range; the quotient is never more than n. Counts below 1 give 0 rows.
int32_t composite_rows(int32_t n, int32_t per_row) {
  if (n < 1 || per_row < 1) return 0;
  return static_cast<int32_t>((static_cast<int64_t>(n) + per_row - 1) / per_row);
}

}  // namespace talvo

void TVO_INP_COMPOSITE(int32_t n, int32_t& cancelled, bool& subtract, bool& roi, int32_t& per_row, int32_t& rows,
                       int32_t& x_rebin, int32_t& y_rebin, int32_t& status) {
  cancelled = 0;
  if (status_bad_on_entry(status, kCompositeFormPosition)) return;
  if (n < 1) return status_fail(status, TVO_BASE + 17, kCompositeFormPosition);
  // Local copies take the stored factors, so that the caller's own stay as they were if the form
  // is cancelled or fails.
  int32_t x = x_rebin;
  int32_t y = y_rebin;
  inquire("COMPOSITE_X_REBIN", x, status);
  inquire("COMPOSITE_Y_REBIN", y, status);
  if (status != STATUS_GOOD) return;

  GS_FORM_ITEMS items(10);
  // Each add call returns the index of its item, by which the answer is read back below: s and r
  // from the logical values, p, xr and yr from the integer ones.
  const std::size_t s = items.add_logical(
      "SUBTRACT", "SUBTRACT BACKGROUND IMAGE FROM DATA",
      help_line("Enter \"YES\" to input an imagewhich will subtracted from all the input images"), subtract);
  const std::size_t r = items.add_logical(
      "ROI", "SELECT REGION OF INTEREST",
      help_line("Enter \"YES\" to be able to zoom inon a region of interest for the composite image"), roi);
  const std::size_t p = items.add_integer(
      "NO. PER ROW", "NUMBER OF IMAGES PER ROW",
      help_line("Enter number of images which will be displayed on one line of the composite image"), true, 1, n,
      per_row);
  // The upper limit is 128, or the images per row held on entry if that is more: 200 per row
  // allows factors up to 200. It does not follow a new number typed into the same form.
  const std::size_t xr = items.add_integer(
      "X RE-BIN NO.", "FACTOR BY WHICH TO RE-BIN HORIZONTALLY",
      help_line("Enter the factor by which input pixels will be re-binned (horizontally)"), true, 1,
      std::max(128, per_row), x);
  const std::size_t yr = items.add_integer(
      "Y RE-BIN NO.", "FACTOR BY WHICH TO RE-BIN VERTICALLY",
      help_line("Enter the factor by which input pixels will be re-binned (verticaly)"), true, 1,
      std::max(128, rows), y);
  int32_t result = GS_FORM_OK;
  GS_FORM({"CONTROL OF COMPOSITE IMAGE", "DISPLAY PARAMETERS"}, kCompositeFormHelp, items, result, status);
  if (status != STATUS_GOOD) return;
  if (result != GS_FORM_OK) {
    cancelled = -1;
    return;
  }

  // From here the form has been accepted and the caller's variables may change.
  subtract = items.log_values[s];
  roi = items.log_values[r];
  per_row = items.int_values[p];
  x_rebin = items.int_values[xr];
  y_rebin = items.int_values[yr];
  int code = 0;
  IO_SET_IKEYVALUE("COMPOSITE_X_REBIN", x_rebin, code, status);
  IO_SET_IKEYVALUE("COMPOSITE_Y_REBIN", y_rebin, code, status);
  // Has to follow the assignment of per_row, as the rows depend on the number just accepted.
  rows = composite_rows(n, per_row);
}
