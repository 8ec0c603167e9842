/*
 * Asks for output names and scan choices through graphics forms, and writes a curve as a text
 * file. Both form functions fill a list of items with the present values, show it through
 * show_parameter_form, and copy the answers back only when the form was accepted. On the writing
 * side, FIO_OUT_CVO checks the arguments, curve_file_lines turns the points into text, and
 * write_curve_file opens, writes and closes the file. The last two can also be called separately,
 * but the range checks are made only in FIO_OUT_CVO.
 */
#include "fileio/text/scan_output_forms.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "fileio/text/scan_selection.h"
#include "fileio/text/text_unit.h"
#include "graphics/system/widgets/forms.h"

namespace {

// The form's text fields hold this many characters.
constexpr std::size_t kFormTextLength = 132;

// The fixed wording of one form item, passed in this order to the add functions of GS_FORM_ITEMS.
struct FormItem {
  const char* label;
  const char* description;
  const char* prompt;
};

// The items are used by their index, so changing their order here means changing the function that
// shows the form too.
struct FormText {
  std::vector<const char*> title;
  std::vector<const char*> info;
  std::vector<FormItem> items;
};

// Built at the first call and kept, so the returned reference stays valid. FIO_INP_1DOUT takes the
// items as 0 file name, 1 rows or columns, 2 row number and 3 column number.
const FormText& one_dimensional_form() {
  static const FormText form{
      {"OUTPUT FILE NAME AND", "ROW OR COLUMN TO OUTPUT"},
      {"This size form allows you to specifythe output file name", "and whether to output a row or a column,",
       "and which row or column to output."},
      {{"FILE NAME", "SELECT FILE TO CONTAIN DATA", "Enter name of file to contain data "},
       {"OUTPUT ROWS", "OUTPUT ROWS (YES) OR COLUMNS (NO)", "Enter \"YES\" to output a row, \"NO\" to output a column"},
       {"ROW NUMBER", "NUMBER OF ROW TO OUTPUT", "Number of row to output"},
       {"COLUMN NUMBER", "NUMBER OF COLUMN TO OUTPUT", "Number of column to output"}}};
  return form;
}

// FIO_INP_MCURVO takes the items as 0 directory, 1 base name and 2 extension.
const FormText& curve_series_form() {
  static const FormText form{
      {"OUTPUT FILES BASE NAME AND", "EXTENSION"},
      {"This size form allows you to specifythe output files names", "using a base name and an extension,",
       "and a number is added automatically."},
      {{"OUTPUT DIRECTORY", "DIRECTORY PATH FOR FILE OUTPUT", "DIRECTORY PATH FOR OUTPUT OF FILE SEQUENCE"},
       {"BASE NAME", "BASE NAME FOR FILE SEQUENCE", "Enter base name of files to contain data"},
       {"EXTENSION", "EXTENSION OF OUTPUT FILES", "Enter file extension of files to contain data"}}};
  return form;
}

// Shows the form with the items' values; true when the user accepted it.
// A cancelled form, or one left at the end of the input, is the user
// escape; a failed one keeps its status.
bool show_parameter_form(const FormText& form, talvo::GS_FORM_ITEMS& items, int32_t& status) {
  const std::vector<std::string> title(form.title.begin(), form.title.end());
  const std::vector<std::string> info(form.info.begin(), form.info.end());
  // Starts as cancelled, so a form that returns without setting a result is not mistaken for an
  // accepted one.
  int32_t result = talvo::GS_FORM_CANCELLED;
  GS_FORM(title, info, items, result, status);
  if (status == talvo::STATUS_GOOD && result != talvo::GS_FORM_OK) status = talvo::STATUS_USER_ESCAPE;
  return status == talvo::STATUS_GOOD;
}

// A text through a 132-character field of the form: cut to it.
std::string through_form_field(const std::string& text) { return text.substr(0, std::min(text.size(), kFormTextLength)); }

}  // namespace

void FIO_INP_1DOUT(const talvo::REGION_RECORD& region, std::string& file_name, bool& output_rows, int32_t& row,
                   int32_t& column, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_INP_1DOUT V0.4")) return;
  // The form's values, its integer limits from the region.
  const FormText& form = one_dimensional_form();
  talvo::GS_FORM_ITEMS items(9);
  // Each add returns the item's index in the list of its own kind: strings, log_values or
  // int_values. The index must be used with that list once the form is closed.
  const std::size_t name = items.add_text(talvo::GS_FORM_OUTPUT_FILE, form.items[0].label, form.items[0].description,
                                          form.items[0].prompt, through_form_field(file_name));
  const std::size_t rows =
      items.add_logical(form.items[1].label, form.items[1].description, form.items[1].prompt, output_rows);
  // The upper limit is never below the lower one, which std::clamp requires. For rows 10 to 200 a
  // kept row of 500 is offered as 200; a region ending at 5 but starting at 10 allows only row 10.
  const std::size_t row_item = items.add_integer(
      form.items[2].label, form.items[2].description, form.items[2].prompt, true, region.y_start,
      std::max(region.y_start, region.y_end), std::clamp(row, region.y_start, std::max(region.y_start, region.y_end)));
  // The column gets the same treatment with the X limits of the region.
  const std::size_t column_item = items.add_integer(
      form.items[3].label, form.items[3].description, form.items[3].prompt, true, region.x_start,
      std::max(region.x_start, region.x_end),
      std::clamp(column, region.x_start, std::max(region.x_start, region.x_end)));
  // A cancelled or failed form returns here, so the caller's name, row, column and direction stay
  // as they were.
  if (!show_parameter_form(form, items, status)) return;
  file_name = talvo::trim_blanks(items.strings[name]);
  output_rows = items.log_values[rows];
  row = items.int_values[row_item];
  column = items.int_values[column_item];
}

void FIO_INP_MCURVO(std::string& directory, std::string& base_name, std::string& extension, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_INP_MCURVO V0.2")) return;
  const FormText& form = curve_series_form();
  talvo::GS_FORM_ITEMS items(8);
  const std::size_t directory_item =
      items.add_text(talvo::GS_FORM_DIRECTORY, form.items[0].label, form.items[0].description, form.items[0].prompt,
                     through_form_field(directory));
  // All three answers are texts in the one strings list, so only their indices tell them apart.
  const std::size_t base_item = items.add_text(talvo::GS_FORM_TEXT, form.items[1].label, form.items[1].description,
                                               form.items[1].prompt, through_form_field(base_name));
  const std::size_t extension_item =
      items.add_text(talvo::GS_FORM_TEXT, form.items[2].label, form.items[2].description, form.items[2].prompt,
                     through_form_field(extension));
  // As with the other form, nothing is copied back unless the user accepted.
  if (!show_parameter_form(form, items, status)) return;
  directory = talvo::trim_blanks(items.strings[directory_item]);
  base_name = talvo::trim_blanks(items.strings[base_item]);
  extension = talvo::trim_blanks(items.strings[extension_item]);
}

namespace talvo {

namespace {

constexpr std::string_view kCurvePosition = "Subroutine FIO_OUT_CVO V0.2";

}  // namespace

// The points first to last are counted from 1 and both ends are included: first = 3 and last = 5
// read x[2] to x[4] and give a count of 3. The caller must make sure that the arrays reach that
// far and, if variances_exist is true, that variances is not null.
std::vector<std::string> curve_file_lines(int32_t first, int32_t last, const float* x, const float* values,
                                          const float* variances, std::string_view title, std::string_view x_label,
                                          std::string_view value_label, bool variances_exist) {
  std::vector<std::string> lines;
  // Four heading lines come before the points: title, two axis labels and the count.
  lines.reserve(static_cast<std::size_t>(last - first + 1) + 4);
  std::string count = format_i(last - first + 1, 11);
  // The word after the count marks a file whose points have four fields instead of two.
  if (variances_exist) count += " Errors";
  lines.emplace_back(trim_blanks(title));
  lines.emplace_back(trim_blanks(x_label));
  lines.emplace_back(trim_blanks(value_label));
  lines.push_back(std::move(count));
  for (int32_t i = first; i <= last; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    // Fields are separated by one blank; the line ends with its last field.
    std::string line = format_e(x[k], 14, 7, 1) + " " + format_e(values[k], 14, 7, 1);
    // The two extra fields are a constant zero and the square root of the variance, so a variance
    // of 9 is written as 3. A negative variance counts as 0, as its root would be a NaN.
    if (variances_exist)
      line += " " + format_e(0.0, 14, 7, 1) + " " +
              format_e(std::sqrt(std::max(0.0, static_cast<double>(variances[k]))), 14, 7, 1);
    lines.push_back(std::move(line));
  }
  return lines;
}

void write_curve_file(const std::vector<std::string>& lines, std::string_view file_name, int32_t& return_code,
                      int32_t& status) {
  if (status_bad_on_entry(status, kCurvePosition)) return;
  // The opening works on a copy, so the caller's name cannot change.
  std::string name(file_name);
  open_text_file(false, "WRITE", talvo::TEXT_FORMAT_UNIT, name, "CURVO file", return_code, status);
  if (return_code != 0) return;
  // Closes the unit on the early return after a failed write as well.
  text_unit_closer closer(talvo::TEXT_FORMAT_UNIT);
  auto fail = [&]() { text_output_lost(talvo::TEXT_FORMAT_UNIT, TVO_BASE, status, kCurvePosition); };
  // The file in one write: the unit's bookkeeping of each line costs more
  // than the line itself.
  std::size_t bytes = 0;
  // One byte more for each line leaves room for the line ends, so the text is built without
  // growing again.
  for (const std::string& line : lines) bytes += line.size() + 1;
  std::string text;
  text.reserve(bytes);
  for (const std::string& line : lines) {
    // Comparing with the first line matters when the title is empty: the text is then still empty
    // at the second line, and without this test the line end of the empty title would be lost.
    if (!text.empty() || &line != &lines.front()) text += '\n';
    text += line;
  }
  // An empty list writes no line at all, so the file is only opened and closed.
  if (!lines.empty() && !write_text_line(talvo::TEXT_FORMAT_UNIT, text)) return fail();
  if (closer.close() != UNIT_OK) fail();
}

}  // namespace talvo

void FIO_OUT_CVO(int32_t max, int32_t first, int32_t last, const float* x, const float* values,
                 const float* variances, std::string_view title, std::string_view x_label,
                 std::string_view value_label, bool variances_exist, std::string_view file_name,
                 int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_CVO V0.2";
  if (talvo::status_bad_on_entry(status, position)) return;
  // An array size below 1 has its own error number, FIO_BASE + 1; a bad range or a missing array
  // gives FIO_BASE + 5. Both return before any file is opened and leave return_code untouched.
  if (max < 1) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);
  // Only elements inside the arrays are written.
  if (first < 1 || last > max || last < first || x == nullptr || values == nullptr ||
      (variances_exist && variances == nullptr))
    return talvo::status_fail(status, talvo::FIO_BASE + 5, position);
  // The lines are an argument of the call, so the whole text exists before the file is opened.
  talvo::write_curve_file(
      talvo::curve_file_lines(first, last, x, values, variances, title, x_label, value_label, variances_exist),
      file_name, return_code, status);
}
