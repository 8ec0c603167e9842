/*
 * Gives the scan writers their shared steps: testing the record, settling which row or column to
 * write, copying it out and writing text lines. A writer calls scan_record_fails first, since
 * take_scan indexes the arrays with no tests of its own, then fit_scan_choice, which brings the
 * kept choice inside the region. The choice may next be changed at the keyboard or in the form
 * before take_scan copies the points. The choice belongs to the caller and lasts between calls;
 * nothing is stored here.
 */
#include "fileio/text/scan_selection.h"

#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/outputs/text_output_failure.h"
#include "dialogue/files/text_units.h"
#include "fileio/text/scan_output_forms.h"

namespace talvo {

bool scan_record_fails(const IMAGE_RECORD& data, int32_t base, int32_t& status, std::string_view position) {
  // The check runs on a status of its own, so that its class can be added to the writer's base
  // before it reaches the caller's status.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) {
    status_fail(status, base + check, position);
    return true;
  }
  // The region must lie inside arrays that really hold the dimensions.
  const std::size_t nx = static_cast<std::size_t>(data.dim.x);
  const std::size_t ny = static_cast<std::size_t>(data.dim.y);
  // Sizes are compared as at least, not equal, so larger arrays pass. The variances count only
  // when the record says that they exist.
  const bool arrays_hold = data.data.size() >= nx * ny && data.XAXIS.size() >= nx && data.YAXIS.size() >= ny &&
                           (!data.variances_exist || data.variances.size() >= nx * ny);
  if (!arrays_hold || data.roi.x_start < 1 || data.roi.y_start < 1) {
    // Class 6 is left for a bad y_start alone; short arrays or a bad x_start give 5, even when
    // y_start is bad too.
    status_fail(status, base + (data.roi.x_start < 1 || !arrays_hold ? 5 : 6), position);
    return true;
  }
  return false;
}

void fit_scan_choice(const REGION_RECORD& roi, bool follow_shape, scan_choice& choice) {
  if (follow_shape) {
    if (roi.x_start == roi.x_end)
      choice.rows = false;
    else if (roi.y_start == roi.y_end)
      choice.rows = true;
  }
  // Both numbers are fitted whatever the direction, because the user may still switch it. With
  // rows 10 to 20, a kept row of 21 goes back to 10.
  if (choice.row < roi.y_start || choice.row > roi.y_end) choice.row = roi.y_start;
  if (choice.column < roi.x_start || choice.column > roi.x_end) choice.column = roi.x_start;
}

void ask_scan_choice(const REGION_RECORD& roi, scan_choice& choice, int32_t& status) {
  if (status != STATUS_GOOD) return;
  IO_INPL(false, false, false, true, "OUTPUT ROWS", 1, {"\"YES\" to output a row of data, \"NO\" for a column"}, 1,
          {"Enter \"YES\" or \"NO\""}, choice.rows, status);
  if (status == STATUS_GOOD) {
    if (choice.rows)
      IO_INPI(true, roi.y_start, roi.y_end, true, "NUMBER OF ROW TO OUTPUT", 1,
              {"Enter number of row to be output to file"}, 1, {"Enter an integer within given range"}, choice.row,
              status);
    else
      IO_INPI(true, roi.x_start, roi.x_end, true, "NUMBER OF COLUMN TO OUTPUT", 1,
              {"Enter number of column to be output to file"}, 1, {"Enter an integer within given range"},
              choice.column, status);
  }
  escape_ends_quietly(status);
}

bool scan_form(const REGION_RECORD& roi, scan_choice& choice, std::string& output_name, int32_t& return_code,
               int32_t& status) {
  FIO_INP_1DOUT(roi, output_name, choice.rows, choice.row, choice.column, status);
  // Only an escape becomes return code 1 with a good status. Another failure also gives false, but
  // keeps its status and leaves return_code alone.
  if (status == STATUS_USER_ESCAPE) {
    status = STATUS_GOOD;
    return_code = 1;
    return false;
  }
  return status == STATUS_GOOD;
}

scan_points take_scan(const IMAGE_RECORD& data, const scan_choice& choice) {
  scan_points scan;
  if (choice.rows) {
    for (int32_t x = data.roi.x_start; x <= data.roi.x_end; ++x) {
      const std::size_t i = data.index(x, choice.row);
      // Region coordinates count from 1 and the axis vector from 0, hence x - 1.
      scan.positions.push_back(data.XAXIS[static_cast<std::size_t>(x - 1)]);
      scan.values.push_back(data.data[i]);
      if (data.variances_exist) scan.variances.push_back(data.variances[i]);
    }
  } else {
    for (int32_t y = data.roi.y_start; y <= data.roi.y_end; ++y) {
      const std::size_t i = data.index(choice.column, y);
      scan.positions.push_back(data.YAXIS[static_cast<std::size_t>(y - 1)]);
      scan.values.push_back(data.data[i]);
      if (data.variances_exist) scan.variances.push_back(data.variances[i]);
    }
  }
  return scan;
}

float scan_step(const scan_points& scan) {
  const std::size_t n = scan.positions.size();
  if (n < 2) return 0.0f;
  // Five points from 0 to 2 give 2 / 4 = 0.5. This is the mean step, so uneven positions are not
  // seen in it.
  return (scan.positions[n - 1] - scan.positions[0]) / static_cast<float>(n - 1);
}

// No limit is tested here: a number past the region's end goes back to the first one when
// fit_scan_choice next runs.
void advance_scan_choice(scan_choice& choice) {
  if (choice.rows)
    ++choice.row;
  else
    ++choice.column;
}

bool write_text_line(int unit, std::string_view text) { return unit_write(unit, text, true) == UNIT_OK; }

void text_output_lost(int unit, int32_t base, int32_t& status, std::string_view position) {
  report_text_output_failure(unit);
  status_fail(status, base + 1010, position);
}

void escape_ends_quietly(int32_t& status) {
  if (status == STATUS_USER_ESCAPE || status == STATUS_NO_RESPONSE) status = STATUS_GOOD;
}

}  // namespace talvo
