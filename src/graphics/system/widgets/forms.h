// Parameter-entry forms: a page of variables, each with a description, its
// value and a button that opens the editor of its type, and the buttons
// "O.K.", "CANCEL", "?", "HELP" and "INFO". Under an input macro, or with no
// window open, the clicks are typed: a line names a variable or a button,
// and the lines after a variable's label answer its editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {
// Types of form variables.
inline constexpr int32_t GS_FORM_INTEGER = 1;
inline constexpr int32_t GS_FORM_LOGICAL = 2;
inline constexpr int32_t GS_FORM_REAL = 3;
inline constexpr int32_t GS_FORM_TEXT = 4;
inline constexpr int32_t GS_FORM_COLOUR = 5;
inline constexpr int32_t GS_FORM_DATA_TYPE = 6;
inline constexpr int32_t GS_FORM_INPUT_FILE = 7;
inline constexpr int32_t GS_FORM_OUTPUT_FILE = 8;
inline constexpr int32_t GS_FORM_SCAN_TYPE = 9;
inline constexpr int32_t GS_FORM_CHOICE = 10;
inline constexpr int32_t GS_FORM_DOUBLE = 11;
inline constexpr int32_t GS_FORM_DIRECTORY = 12;

// Results of a form.
inline constexpr int32_t GS_FORM_OK = 0;
inline constexpr int32_t GS_FORM_CANCELLED = -1;

// The variables of a form in the arrays the form takes, each array sized
// for max_items entries; adding a variable grows them, when needed, to hold
// the variables and the five buttons.
struct GS_FORM_ITEMS {
  explicit GS_FORM_ITEMS(int32_t max_items);
  int32_t max_items = 0;
  int32_t num_items = 0;
  std::vector<std::string> labels;
  std::vector<int32_t> types;
  std::vector<std::string> descriptions;
  std::vector<std::string> prompts;
  std::vector<bool> ranges;
  std::vector<int32_t> int_lower;
  std::vector<int32_t> int_upper;
  std::vector<float> real_lower;
  std::vector<float> real_upper;
  std::vector<int32_t> int_values;
  std::vector<bool> log_values;
  std::vector<float> real_values;
  std::vector<std::string> strings;

  // Each adds the next variable and gives its index into the arrays.
  std::size_t add_integer(std::string_view label, std::string_view description, std::string_view prompt, bool range,
                          int32_t lower, int32_t upper, int32_t value);
  std::size_t add_real(std::string_view label, std::string_view description, std::string_view prompt, bool range,
                       float lower, float upper, float value);
  std::size_t add_logical(std::string_view label, std::string_view description, std::string_view prompt, bool value);
  // Text, file-name and other variables held as text, of the type given.
  std::size_t add_text(int32_t type, std::string_view label, std::string_view description, std::string_view prompt,
                       std::string_view value);
  // Colour and scan-type variables, held as a code, of the type given.
  std::size_t add_code(int32_t type, std::string_view label, std::string_view description, std::string_view prompt,
                       int32_t value);

 private:
  std::size_t add(int32_t type, std::string_view label, std::string_view description, std::string_view prompt);
};

// The value text a form shows for variable i (0-based) of the arrays:
// integers, reals and doubles as numbers, logicals "YES" or "NO", colours
// by name, scan types by name, texts cut to their first 42 characters and
// "...", names to their last 45. An unknown type shows a blank text.
std::string gs_form_value_text(int32_t type, int32_t int_value, bool log_value, double real_value,
                               std::string_view text);
}  // namespace talvo

// The form with single-precision reals: the reals are edited as doubles and
// copied back whatever the result. result is 0 after "O.K." and -1
// otherwise. A count below 1 gives 140017, above 20 140009, a maximum below
// the count + 5 (or arrays shorter than they must be) 140005; the form is
// then not shown.
void GS_FORM(int32_t max_title, int32_t num_title, const std::vector<std::string>& title, int32_t max_info,
             int32_t num_info, const std::vector<std::string>& info, int32_t max_items, int32_t num_items,
             std::vector<std::string>& labels, const std::vector<int32_t>& types,
             const std::vector<std::string>& descriptions, std::vector<std::string>& prompts,
             const std::vector<bool>& ranges, const std::vector<int32_t>& int_lower,
             const std::vector<int32_t>& int_upper, const std::vector<float>& real_lower,
             const std::vector<float>& real_upper, std::vector<int32_t>& int_values, std::vector<bool>& log_values,
             std::vector<float>& real_values, std::vector<std::string>& strings, int32_t& result, int32_t& status);
// The form itself, with double-precision reals. The value arrays change in
// place while the user edits; "CANCEL" does not restore them.
void GS_FORM_D(int32_t max_title, int32_t num_title, const std::vector<std::string>& title, int32_t max_info,
               int32_t num_info, const std::vector<std::string>& info, int32_t max_items, int32_t num_items,
               std::vector<std::string>& labels, const std::vector<int32_t>& types,
               const std::vector<std::string>& descriptions, std::vector<std::string>& prompts,
               const std::vector<bool>& ranges, const std::vector<int32_t>& int_lower,
               const std::vector<int32_t>& int_upper, const std::vector<double>& real_lower,
               const std::vector<double>& real_upper, std::vector<int32_t>& int_values, std::vector<bool>& log_values,
               std::vector<double>& real_values, std::vector<std::string>& strings, int32_t& result, int32_t& status);
// GS_FORM with the variables of the item arrays.
void GS_FORM(const std::vector<std::string>& title, const std::vector<std::string>& info, talvo::GS_FORM_ITEMS& items,
             int32_t& result, int32_t& status);
namespace talvo {
// GS_FORM on the item arrays, true when the form was left with "O.K.";
// after "CANCEL" the status becomes user escape.
bool form_accepted(const std::vector<std::string>& title, const std::vector<std::string>& info, GS_FORM_ITEMS& items,
                   int32_t& status);
}  // namespace talvo

// The general help text on forms: in a message box when gui is true, else
// through the console pager. Entered with a bad status it returns at once.
void GS_FORM_HELP(bool gui, int32_t& status);
// The choices of choice variable item (1 to 12) in a menu; string receives
// the chosen text. An empty choice table gives the warning "WARNING: Bad
// form menu data" and chooses nothing. The gui, info and error arguments
// are not read.
void GS_INP_FORMMENU(int32_t item, bool gui, std::string_view prompt, int32_t num_info,
                     const std::vector<std::string>& info, int32_t num_error, const std::vector<std::string>& error,
                     std::string& string, int32_t& status);

namespace talvo {
// The lines of the general help text on forms.
const std::vector<std::string>& gs_form_help_text();
}  // namespace talvo
