#include "fileio/text/scan_output_forms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogue/files.h"
#include "dialogue/messages.h"
#include "dialogue/not_yet.h"
#include "dialogue/number_format.h"
#include "dialogue/status.h"
#include "dialogue/text_units.h"
#include "fileio/text/scan_selection.h"

namespace {

constexpr int kTextUnit = 17;
// The form's text fields hold this many characters.
constexpr std::size_t kFormTextLength = 132;

// Form item kinds of the graphics system's parameter form.
constexpr int kFormInteger = 1;
constexpr int kFormLogical = 2;
constexpr int kFormText = 4;
constexpr int kFormOutputFile = 8;
constexpr int kFormDirectory = 12;

struct FormItem {
  const char* label;
  int kind;
  const char* description;
  const char* prompt;
};

struct FormText {
  std::vector<const char*> title;
  std::vector<const char*> info;
  std::vector<FormItem> items;
};

const FormText& one_dimensional_form() {
  static const FormText form{
      {"OUTPUT FILE NAME AND", "ROW OR COLUMN TO OUTPUT"},
      {"This size form allows you to specifythe output file name", "and whether to output a row or a column,",
       "and which row or column to output."},
      {{"FILE NAME", kFormOutputFile, "SELECT FILE TO CONTAIN DATA", "Enter name of file to contain data "},
       {"OUTPUT ROWS", kFormLogical, "OUTPUT ROWS (YES) OR COLUMNS (NO)",
        "Enter \"YES\" to output a row, \"NO\" to output a column"},
       {"ROW NUMBER", kFormInteger, "NUMBER OF ROW TO OUTPUT", "Number of row to output"},
       {"COLUMN NUMBER", kFormInteger, "NUMBER OF COLUMN TO OUTPUT", "Number of column to output"}}};
  return form;
}

const FormText& curve_series_form() {
  static const FormText form{
      {"OUTPUT FILES BASE NAME AND", "EXTENSION"},
      {"This size form allows you to specifythe output files names", "using a base name and an extension,",
       "and a number is added automatically."},
      {{"OUTPUT DIRECTORY", kFormDirectory, "DIRECTORY PATH FOR FILE OUTPUT",
        "DIRECTORY PATH FOR OUTPUT OF FILE SEQUENCE"},
       {"BASE NAME", kFormText, "BASE NAME FOR FILE SEQUENCE", "Enter base name of files to contain data"},
       {"EXTENSION", kFormText, "EXTENSION OF OUTPUT FILES", "Enter file extension of files to contain data"}}};
  return form;
}

// The parameter form of the graphics window. Until the graphics system
// offers it, no value can be confirmed by the user, so the form counts as
// cancelled (-1) and the caller writes nothing.
int show_parameter_form(const FormText& form) {
  TVO_NOT_YET("The parameter form \"" + std::string(form.title.front()) + "\" (GS_FORM, graphics system)");
  return -1;
}

// A text through a 132-character field of the form: cut to it.
std::string through_form_field(const std::string& text) { return text.substr(0, std::min(text.size(), kFormTextLength)); }

}  // namespace

void FIO_INP_1DOUT(const talvo::REGION_RECORD& region, std::string& file_name, bool& output_rows, int32_t& row,
                   int32_t& column, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_INP_1DOUT V0.4")) return;
  // The form's values, its integer limits from the region.
  std::string name = through_form_field(file_name);
  bool rows = output_rows;
  int32_t row_value = std::clamp(row, region.y_start, std::max(region.y_start, region.y_end));
  int32_t column_value = std::clamp(column, region.x_start, std::max(region.x_start, region.x_end));
  if (show_parameter_form(one_dimensional_form()) == -1) {
    status = talvo::STATUS_USER_ESCAPE;
    return;
  }
  file_name = talvo::trim_blanks(name);
  output_rows = rows;
  row = row_value;
  column = column_value;
}

void FIO_INP_MCURVO(std::string& directory, std::string& base_name, std::string& extension, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_INP_MCURVO V0.2")) return;
  std::string directory_value = through_form_field(directory);
  std::string base_value = through_form_field(base_name);
  std::string extension_value = through_form_field(extension);
  if (show_parameter_form(curve_series_form()) == -1) {
    status = talvo::STATUS_USER_ESCAPE;
    return;
  }
  directory = talvo::trim_blanks(directory_value);
  base_name = talvo::trim_blanks(base_value);
  extension = talvo::trim_blanks(extension_value);
}

void FIO_OUT_CVO(int32_t max, int32_t first, int32_t last, const float* x, const float* values,
                 const float* variances, std::string_view title, std::string_view x_label,
                 std::string_view value_label, bool variances_exist, std::string_view file_name,
                 int32_t& return_code, int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_OUT_CVO V0.2";
  if (talvo::status_bad_on_entry(status, position)) return;
  if (max < 1) return talvo::status_fail(status, talvo::FIO_BASE + 1, position);
  // Only elements inside the arrays are written.
  if (first < 1 || last > max || last < first || x == nullptr || values == nullptr ||
      (variances_exist && variances == nullptr))
    return talvo::status_fail(status, talvo::FIO_BASE + 5, position);

  std::string name(file_name);
  IO_OPEN_ASCIIFILE(false, "WRITE", kTextUnit, name, return_code, status);
  if (return_code != 0) return;
  talvo::text_unit_closer closer(kTextUnit);

  auto fail = [&]() { talvo::status_fail(status, talvo::TVO_BASE + 1010, position); };
  std::string count = talvo::format_i(last - first + 1, 11);
  if (variances_exist) count += " Errors";
  for (std::string_view line : {talvo::trim_blanks(title), talvo::trim_blanks(x_label),
                                talvo::trim_blanks(value_label), std::string_view(count)}) {
    if (!talvo::write_text_line(kTextUnit, line)) return fail();
  }
  for (int32_t i = first; i <= last; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    // Fields are separated by one blank; the line ends with its last field.
    std::string line = talvo::format_e(x[k], 14, 7, 1) + " " + talvo::format_e(values[k], 14, 7, 1);
    if (variances_exist)
      line += " " + talvo::format_e(0.0, 14, 7, 1) + " " +
              talvo::format_e(std::sqrt(std::max(0.0, static_cast<double>(variances[k]))), 14, 7, 1);
    if (!talvo::write_text_line(kTextUnit, line)) return fail();
  }
  if (closer.close() != talvo::UNIT_OK) fail();
}
