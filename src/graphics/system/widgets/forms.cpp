/*
 * Runs a form on which a set of typed values is changed in any order and then accepted or
 * cancelled as a whole. Callers fill a GS_FORM_ITEMS or pass parallel arrays; GS_FORM widens its
 * reals to double and hands over to GS_FORM_D, which checks the sizes, adds the five buttons after
 * the variables and loops on menu answers. An answer naming a variable goes to Form::edit, which
 * opens the editor for its type and refreshes its value text. The view is saved before the first
 * draw and restored after the loop.
 */
#include "graphics/system/widgets/forms.h"

#include <algorithm>
#include <array>

#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/stdin_reader.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "dialogue/text/value_text.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/colour_names.h"
#include "graphics/system/widgets/file_selection.h"
#include "graphics/system/widgets/form_layout.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/widgets/text_entry.h"
#include "graphics/system/widgets/type_choosers.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"

using namespace talvo;

namespace {

constexpr int32_t MAX_VARIABLES = 20;
// Choice lists are looked up by the variable's place in the form, not by its rank among the choice
// variables, so this limits the place.
constexpr int32_t MAX_CHOICE_VARIABLES = 12;
// The longest value text handed to the drawing; the row may shorten it further to fit its width.
constexpr std::size_t VALUE_CHARS = 45;
// The same words as GS_DRAW_FORM puts in the prompt strip. A change must be made in both, or the
// prompt would differ after the first edit.
constexpr const char* CLICK_PROMPT = "Click on variable to change, or 'O.K.'";

// GS_FORM_D compares the upper-cased answer with these very words, so they must stay in upper case
// and agree with its tests. The order must match BUTTON_PROMPTS, as both are copied by the same
// index.
const std::array<const char*, GS_FORM_BUTTONS> BUTTON_LABELS{"O.K.", "CANCEL", "?", "HELP", "INFO"};
const std::array<const char*, GS_FORM_BUTTONS> BUTTON_PROMPTS{
    "O.K.: Return with new values", "CANCEL: Interrupt operation: No values changed",
    "?: Description of button commands", "HELP: Specific help information on required form input",
    "INFO: General information on using the form"};

// The count checks of both form entries; true when the form may be shown.
bool counts_ok(int32_t max_items, int32_t num_items, std::string_view position, int32_t& status) {
  // The limits are 1 to 20 variables, and the arrays' declared size must leave room for the
  // buttons: 20 variables need max_items of at least 25. Only the first check that fails sets the
  // status.
  if (num_items < 1) {
    status_fail(status, GS_BASE + 17, position);
  } else if (num_items > MAX_VARIABLES) {
    status_fail(status, GS_BASE + 9, position);
  } else if (max_items < num_items + GS_FORM_BUTTONS) {
    status_fail(status, GS_BASE + 5, position);
  }
  // The callers have already turned away a bad status, so a good one here means that no check
  // failed.
  return status == STATUS_GOOD;
}

// Every array must hold the entries the form reads or writes: the labels
// and prompts the buttons' five after the variables.
template <typename... Arrays>
bool long_enough(std::size_t n, const Arrays&... arrays) {
  // The fold compares each array's size with n and stops at the first that is too short; longer
  // arrays are accepted.
  return ((arrays.size() >= n) && ...);
}

// An unknown code gives an empty name, which Form::edit uses as its test for a code that cannot be
// shown.
std::string_view scan_type_name(int32_t code) {
  switch (code) {
    case GS_SCAN_RADIAL:
      return "RADIAL";
    case GS_SCAN_2THETA:
      return "2-THETA";
    case GS_SCAN_Q:
      return "Q-SPACE";
    case GS_SCAN_D:
      return "D-SPACINGS";
    default:
      return "";
  }
}

// What GS_FORM_D works with for one call: the caller's arrays and the
// value texts of the variables.
struct Form {
  int32_t max_title;
  int32_t num_title;
  const std::vector<std::string>& title;
  int32_t num_info;
  const std::vector<std::string>& info;
  int32_t max_items;
  int32_t num_items;
  // These members refer to the caller's own arrays, so an edit reaches the caller at once, and a
  // Form must not outlive the call that made it.
  std::vector<std::string>& labels;
  const std::vector<int32_t>& types;
  const std::vector<std::string>& descriptions;
  std::vector<std::string>& prompts;
  const std::vector<bool>& ranges;
  const std::vector<int32_t>& int_lower;
  const std::vector<int32_t>& int_upper;
  const std::vector<double>& real_lower;
  const std::vector<double>& real_upper;
  std::vector<int32_t>& int_values;
  std::vector<bool>& log_values;
  std::vector<double>& real_values;
  std::vector<std::string>& strings;
  // The only array the Form owns. Entry k must be renewed when value k changes, because the
  // drawing reads this text and not the value.
  std::vector<std::string> value_texts;
  // The width in characters for the column of variable buttons, kept at 1 or more.
  int32_t longest = 1;

  std::string value_text(std::size_t k) const {
    return gs_form_value_text(types[k], int_values[k], log_values[k], real_values[k], strings[k]);
  }

  void draw(int32_t& status) {
    // Drawing also stores the layout and registers the menu boxes, so it must come before a click
    // can be matched to a button or draw_row can find a row.
    GS_DRAW_FORM(longest, max_title, num_title, title, max_items, num_items, labels, types, value_texts, descriptions,
                 ranges, int_lower, int_upper, real_lower, real_upper, int_values, log_values, real_values, strings,
                 status);
  }

  // The value of variable k drawn again in its row, and the form's prompt
  // again in the prompt strip.
  void draw_row(std::size_t k, int32_t& status) {
    if (!PG_INQ_OPEN(status)) return;
    const GS_FORM_LAYOUT& layout = gs_store().form_layout;
    // Rows count from 1 at the top while k counts from 0, so variable 0 goes into row 1. The
    // layout is the one stored by the last full draw.
    GS_FORM_VALUE(value_texts[k], gs_form_row(layout, layout.values, static_cast<int32_t>(k) + 1), status);
    GS_PROMPT(false, 1, 1, std::vector<std::string>{CLICK_PROMPT}, layout.prompt, status);
  }

  // Repeats the layout that GS_DRAW_FORM sets for the variables' buttons, for use after an editor
  // that may have set another.
  void change_column_layout(int32_t& status) const { GS_SET_MENULAYOUT(1, 1, 12, std::max(1, longest), status); }

  // Opens the editor of variable k; true when the whole form must be drawn
  // again afterwards.
  bool edit(std::size_t k, int32_t& status);
};

bool Form::edit(std::size_t k, int32_t& status) {
  const int32_t type = types[k];
  const std::string& prompt = prompts[k];
  const bool range = ranges[k];
  bool redraw = false;
  // The editors take their error text as a list of lines, so the one line is wrapped here.
  auto error = [](const char* line) { return std::vector<std::string>{line}; };
  switch (type) {
    case GS_FORM_INTEGER:
      GS_INPI(range, int_lower[k], int_upper[k], true, prompt, num_info, info, 1,
              error(range ? "Enter integer value within given range" : "Enter valid integer value"), int_values[k],
              status);
      break;
    case GS_FORM_LOGICAL: {
      const IO_STATE& io = io_state();
      // A plain click toggles the value with no question. With a macro running or being recorded
      // the value is asked for instead, since a macro holds the new value on the line after the
      // variable's name.
      if (!io.INPUT_MACRO && !io.RECORDING) {
        log_values[k] = !log_values[k];
      } else {
        // An element of a std::vector<bool> is not a real bool and cannot be bound to a bool
        // reference, so the question works on a copy, stored only when the status is good.
        bool value = log_values[k];
        GS_INPL(false, false, true, true, prompt, num_info, info, 1, error("Enter \"YES\" or \"NO\""), value, status);
        if (status == STATUS_GOOD) log_values[k] = value;
        change_column_layout(status);
      }
      break;
    }
    case GS_FORM_REAL: {
      // Reals are edited in single precision; the rounded value is kept
      // whether the question was answered or cancelled.
      float value = static_cast<float>(real_values[k]);
      // The limits are narrowed to float as well, so value and limits are compared in the same
      // precision.
      GS_INPR(range, static_cast<float>(real_lower[k]), static_cast<float>(real_upper[k]), true, prompt, num_info,
              info, 1, error(range ? "Enter real value within given range" : "Enter valid real value"), value, status);
      real_values[k] = value;
      break;
    }
    case GS_FORM_TEXT:
      GS_INPC(true, prompt, num_info, info, 1, error("Enter character string"), 1, strings[k], status);
      break;
    case GS_FORM_COLOUR:
      GS_GUI_COLOUR("SELECT REQUIRED COLOUR", true, int_values[k], status);
      break;
    case GS_FORM_DATA_TYPE:
      GS_INP_DATATYPE(true, prompt, num_info, info, 1, error("Click on required data type"), strings[k], status);
      break;
    case GS_FORM_INPUT_FILE:
    case GS_FORM_OUTPUT_FILE:
    case GS_FORM_DIRECTORY: {
      // The file selection keeps its own result: a file chosen inside a
      // form never counts as the form's "O.K.".
      const int32_t mode = type == GS_FORM_INPUT_FILE    ? GS_SELECT_EXISTING_FILE
                           : type == GS_FORM_OUTPUT_FILE ? GS_SELECT_OUTPUT_FILE
                                                         : GS_SELECT_DIRECTORY;
      int32_t selection = GS_SELECTION_CANCELLED;
      // The selection works on a copy, so that a cancelled or failed selection leaves the
      // variable's name as it was.
      std::string name = strings[k];
      GS_FILESELECTION(1, 1, std::vector<std::string>{prompt}, std::max(1, num_info), num_info, info, mode, false,
                       selection, name, status);
      if (status == STATUS_GOOD && selection == GS_SELECTION_CHOSEN) strings[k] = name;
      change_column_layout(status);
      // The whole form is drawn again after a file selection, even a cancelled one; the other
      // editors need only the variable's row.
      redraw = true;
      break;
    }
    case GS_FORM_SCAN_TYPE:
      GS_INP_SCANTYPE(true, prompt, num_info, info, 1, error("Click on required scan type"), int_values[k], status);
      break;
    case GS_FORM_CHOICE:
      // Place 12 (k = 11) still opens its menu; place 13 (k = 12) gets the warning and keeps its
      // value.
      if (k + 1 > static_cast<std::size_t>(MAX_CHOICE_VARIABLES)) {
        GS_FWARNING(1, 1, std::vector<std::string>{"MENU ONLY POSSILE FOR FIRST 12 CHOICES"}, status);
      } else {
        // The item number counts from 1 and selects the list in form_choices. A choice variable in
        // third place uses list 3, even when the two before it are numbers.
        GS_INP_FORMMENU(static_cast<int32_t>(k) + 1, true, prompt, 0, info, 0, info, strings[k], status);
      }
      break;
    case GS_FORM_DOUBLE:
      GS_INPD(range, real_lower[k], real_upper[k], true, prompt, num_info, info, 1,
              error(range ? "Enter real value within given range" : "Enter valid real value"), real_values[k],
              status);
      break;
    default:
      // A type without an editor leaves the value, its text and the page alone.
      return false;
  }
  // The editor's "CANCEL" abandons this change only.
  if (status == STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
  // A status that is still bad is left for the loop in GS_FORM_D, which ends the form on it.
  if (status != STATUS_GOOD) return false;
  // A scan-type code outside the four types leaves its text as it was.
  if (type != GS_FORM_SCAN_TYPE || !scan_type_name(int_values[k]).empty()) value_texts[k] = value_text(k);
  // This comes after the new value text is set, as the row is drawn from that text. It also puts
  // back the prompt strip.
  draw_row(k, status);
  return redraw;
}

// The caller's transformation and interface region, kept while the form is
// shown and put back when it ends.
struct KeptView {
  // The data window and, next, the viewport it is mapped to; the two are saved and set as a pair.
  GS_REGION data{};
  GS_REGION page{};
  // The interface region has to be kept too, because drawing the form moves it to the prompt
  // strip.
  GS_REGION gui{};
};

void set_transformation(const GS_REGION& data, const GS_REGION& page, int32_t& status) {
  // The low-level window and viewport are set together with the GS record of them. GS_FORM_D reads
  // the caller's view back from that record, so setting only one side would let the two drift
  // apart.
  PG_DATAWINDOW(data.x_min, data.y_min, data.x_max, data.y_max, status);
  PG_VIEWPORT(page.x_min, page.y_min, page.x_max, page.y_max, status);
  GS_SET_DDDR(data.x_min, data.y_min, data.x_max, data.y_max, status);
  GS_SET_DGPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
}

// Writes the form into a PostScript file asked for in the window.
void print_form(Form& form, int32_t& status) {
  // Stays false when no file was opened, and then nothing is drawn.
  bool open = false;
  GS_ON_PRINT(true, open, status);
  if (status != STATUS_GOOD || !open) return;
  // This draw also renews the stored layout and menu boxes, so the caller draws the form in the
  // window once more afterwards.
  form.draw(status);
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
}

}  // namespace

namespace talvo {

// A negative maximum is taken as 0. The array sizes read the member max_items, so it must be
// declared before the arrays in the class, whatever the order written here. Entries start as empty
// strings, zeros and false.
GS_FORM_ITEMS::GS_FORM_ITEMS(int32_t max)
    : max_items(std::max(0, max)),
      labels(static_cast<std::size_t>(max_items)),
      types(static_cast<std::size_t>(max_items)),
      descriptions(static_cast<std::size_t>(max_items)),
      prompts(static_cast<std::size_t>(max_items)),
      ranges(static_cast<std::size_t>(max_items)),
      int_lower(static_cast<std::size_t>(max_items)),
      int_upper(static_cast<std::size_t>(max_items)),
      real_lower(static_cast<std::size_t>(max_items)),
      real_upper(static_cast<std::size_t>(max_items)),
      int_values(static_cast<std::size_t>(max_items)),
      log_values(static_cast<std::size_t>(max_items)),
      real_values(static_cast<std::size_t>(max_items)),
      strings(static_cast<std::size_t>(max_items)) {}

std::size_t GS_FORM_ITEMS::add(int32_t type, std::string_view label, std::string_view description,
                               std::string_view prompt) {
  // The arrays grow to hold the new variable and the five buttons.
  const auto k = static_cast<std::size_t>(num_items);
  // With max_items 0 the first variable raises it to 6, the second to 7, so the size check for the
  // five buttons holds after each add.
  max_items = std::max(max_items, num_items + 1 + GS_FORM_BUTTONS);
  const auto size = static_cast<std::size_t>(max_items);
  // Taking the larger size means an array is never cut short. Growing may move the elements, so
  // callers should keep the returned index rather than a reference to an entry.
  for (auto* texts : {&labels, &descriptions, &prompts, &strings}) texts->resize(std::max(texts->size(), size));
  for (auto* numbers : {&types, &int_lower, &int_upper, &int_values}) numbers->resize(std::max(numbers->size(), size));
  for (auto* reals : {&real_lower, &real_upper, &real_values}) reals->resize(std::max(reals->size(), size));
  ranges.resize(std::max(ranges.size(), size));
  log_values.resize(std::max(log_values.size(), size));
  ++num_items;
  // Only the fields common to all types are set here; the add functions below fill in the value
  // that belongs to the type, using the returned index.
  types[k] = type;
  labels[k] = label;
  descriptions[k] = description;
  prompts[k] = prompt;
  return k;
}

std::size_t GS_FORM_ITEMS::add_integer(std::string_view label, std::string_view description, std::string_view prompt,
                                       bool range, int32_t lower, int32_t upper, int32_t value) {
  const std::size_t k = add(GS_FORM_INTEGER, label, description, prompt);
  ranges[k] = range;
  int_lower[k] = lower;
  int_upper[k] = upper;
  int_values[k] = value;
  return k;
}

std::size_t GS_FORM_ITEMS::add_real(std::string_view label, std::string_view description, std::string_view prompt,
                                    bool range, float lower, float upper, float value) {
  const std::size_t k = add(GS_FORM_REAL, label, description, prompt);
  ranges[k] = range;
  // Reals are stored in the float arrays of the items, which GS_FORM widens to double for the
  // form.
  real_lower[k] = lower;
  real_upper[k] = upper;
  real_values[k] = value;
  return k;
}

std::size_t GS_FORM_ITEMS::add_logical(std::string_view label, std::string_view description, std::string_view prompt,
                                       bool value) {
  const std::size_t k = add(GS_FORM_LOGICAL, label, description, prompt);
  log_values[k] = value;
  return k;
}

std::size_t GS_FORM_ITEMS::add_text(int32_t type, std::string_view label, std::string_view description,
                                    std::string_view prompt, std::string_view value) {
  const std::size_t k = add(type, label, description, prompt);
  // The type decides what the string means: free text, a choice, a data type or a file name, each
  // with its own editor.
  strings[k] = value;
  return k;
}

std::size_t GS_FORM_ITEMS::add_code(int32_t type, std::string_view label, std::string_view description,
                                    std::string_view prompt, int32_t value) {
  const std::size_t k = add(type, label, description, prompt);
  // For types whose value is a code, such as a colour or a scan type; the form shows the code's
  // name instead of the number.
  int_values[k] = value;
  return k;
}

std::string gs_form_value_text(int32_t type, int32_t int_value, bool log_value, double real_value,
                               std::string_view text) {
  std::string out;
  switch (type) {
    case GS_FORM_INTEGER:
      IO_ITOC(out, int_value);
      break;
    case GS_FORM_LOGICAL:
      out = log_value ? "YES" : "NO";
      break;
    case GS_FORM_REAL:
      // The conversion goes through float, so that the text shows the precision the value is
      // edited in.
      IO_RTOC(out, static_cast<float>(real_value));
      break;
    case GS_FORM_DOUBLE:
      IO_DTOC(out, real_value);
      break;
    case GS_FORM_COLOUR: {
      bool found = false;
      // The lookup has a status of its own that is not passed on, so a colour without a name
      // cannot end the form.
      int32_t status = STATUS_GOOD;
      GS_GIVE_COLOURNAME(int_value, found, out, status);
      break;
    }
    case GS_FORM_SCAN_TYPE:
      out = scan_type_name(int_value);
      break;
    case GS_FORM_TEXT:
    case GS_FORM_DATA_TYPE:
    case GS_FORM_CHOICE: {
      const auto n = static_cast<std::size_t>(gs_trimmed_length(text));
      // Long text keeps its start: 46 characters become the first 42 and "...", again 45 in all.
      // Exactly 45 are shown whole.
      out = n > VALUE_CHARS ? std::string(text.substr(0, VALUE_CHARS - 3)) + "..." : std::string(text.substr(0, n));
      break;
    }
    case GS_FORM_INPUT_FILE:
    case GS_FORM_OUTPUT_FILE:
    case GS_FORM_DIRECTORY: {
      const auto n = static_cast<std::size_t>(gs_trimmed_length(text));
      // File names keep their end instead, where the file's own name stands: of 60 characters the
      // last 45 are shown, from index 15 on.
      out = n > VALUE_CHARS ? std::string(text.substr(n - VALUE_CHARS, VALUE_CHARS)) : std::string(text.substr(0, n));
      break;
    }
    default:
      break;
  }
  return std::string(trim_blanks(out));
}

}  // namespace talvo

void GS_FORM(int32_t max_title, int32_t num_title, const std::vector<std::string>& title, int32_t max_info,
             int32_t num_info, const std::vector<std::string>& info, int32_t max_items, int32_t num_items,
             std::vector<std::string>& labels, const std::vector<int32_t>& types,
             const std::vector<std::string>& descriptions, std::vector<std::string>& prompts,
             const std::vector<bool>& ranges, const std::vector<int32_t>& int_lower,
             const std::vector<int32_t>& int_upper, const std::vector<float>& real_lower,
             const std::vector<float>& real_upper, std::vector<int32_t>& int_values, std::vector<bool>& log_values,
             std::vector<float>& real_values, std::vector<std::string>& strings, int32_t& result, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_FORM ";
  if (status_bad_on_entry(status, POSITION)) return;
  result = GS_FORM_CANCELLED;
  if (!counts_ok(max_items, num_items, POSITION, status)) return;
  const auto n = static_cast<std::size_t>(num_items);
  // These three are checked here because the copies below would read past the end of a shorter
  // array. The other arrays are checked by GS_FORM_D.
  if (!long_enough(n, real_lower, real_upper, real_values)) return status_fail(status, GS_BASE + 5, POSITION);
  const std::vector<double> lower(real_lower.begin(), real_lower.begin() + static_cast<std::ptrdiff_t>(n));
  const std::vector<double> upper(real_upper.begin(), real_upper.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<double> values(real_values.begin(), real_values.begin() + static_cast<std::ptrdiff_t>(n));
  GS_FORM_D(max_title, num_title, title, max_info, num_info, info, max_items, num_items, labels, types, descriptions,
            prompts, ranges, int_lower, int_upper, lower, upper, int_values, log_values, values, strings, result,
            status);
  // The values are copied back whatever the result. An ordinary real that was not edited returns
  // unchanged, since float to double and back loses nothing.
  for (std::size_t k = 0; k < n; ++k) real_values[k] = static_cast<float>(values[k]);
}

void GS_FORM(const std::vector<std::string>& title, const std::vector<std::string>& info, GS_FORM_ITEMS& items,
             int32_t& result, int32_t& status) {
  const auto num_title = static_cast<int32_t>(title.size());
  const auto num_info = static_cast<int32_t>(info.size());
  // An empty title or info still passes a maximum of 1, because GS_DRAW_FORM refuses a title
  // maximum below 1. The counts themselves stay 0.
  GS_FORM(std::max(1, num_title), num_title, title, std::max(1, num_info), num_info, info, items.max_items,
          items.num_items, items.labels, items.types, items.descriptions, items.prompts, items.ranges, items.int_lower,
          items.int_upper, items.real_lower, items.real_upper, items.int_values, items.log_values, items.real_values,
          items.strings, result, status);
}

bool talvo::form_accepted(const std::vector<std::string>& title, const std::vector<std::string>& info,
                          GS_FORM_ITEMS& items, int32_t& status) {
  int32_t result = GS_FORM_CANCELLED;
  GS_FORM(title, info, items, result, status);
  // A real failure keeps its own status, so that the caller can tell it from the cancel reported
  // below.
  if (status != STATUS_GOOD) return false;
  if (result != GS_FORM_OK) {
    // A cancel becomes the escape status, so callers can leave through their usual status check
    // and need not look at a result code.
    status = STATUS_USER_ESCAPE;
    return false;
  }
  return true;
}

void GS_FORM_D(int32_t max_title, int32_t num_title, const std::vector<std::string>& title, int32_t /*max_info*/,
               int32_t num_info, const std::vector<std::string>& info, int32_t max_items, int32_t num_items,
               std::vector<std::string>& labels, const std::vector<int32_t>& types,
               const std::vector<std::string>& descriptions, std::vector<std::string>& prompts,
               const std::vector<bool>& ranges, const std::vector<int32_t>& int_lower,
               const std::vector<int32_t>& int_upper, const std::vector<double>& real_lower,
               const std::vector<double>& real_upper, std::vector<int32_t>& int_values, std::vector<bool>& log_values,
               std::vector<double>& real_values, std::vector<std::string>& strings, int32_t& result, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_FORM_D ";
  if (status_bad_on_entry(status, POSITION)) return;
  // Every end but "O.K." reports the form as cancelled, so that a caller
  // that reads only the result never takes values that were not confirmed.
  result = GS_FORM_CANCELLED;
  if (!counts_ok(max_items, num_items, POSITION, status)) return;
  const auto n = static_cast<std::size_t>(num_items);
  // The labels and prompts need five entries more than the other arrays, as the buttons are
  // written behind the variables: 3 variables need 8 labels but 3 types.
  if (!long_enough(n + GS_FORM_BUTTONS, labels, prompts) ||
      !long_enough(n, types, descriptions, ranges, int_lower, int_upper, real_lower, real_upper, int_values,
                   log_values, real_values, strings) ||
      num_info < 0 || info.size() < static_cast<std::size_t>(num_info) || num_title < 0 ||
      title.size() < static_cast<std::size_t>(num_title)) {
    return status_fail(status, GS_BASE + 5, POSITION);
  }

  for (std::size_t b = 0; b < GS_FORM_BUTTONS; ++b) {
    // This writes into the caller's arrays and replaces whatever stood there. With 3 variables the
    // buttons take indices 3 to 7.
    labels[n + b] = BUTTON_LABELS[b];
    prompts[n + b] = BUTTON_PROMPTS[b];
  }
  const auto menu_count = num_items + GS_FORM_BUTTONS;

  // The values follow the order of the members in Form. Several neighbours have the same type,
  // such as the lower and upper limits, so a swap would compile without complaint.
  Form form{max_title, num_title, title,     num_info,    info,   max_items, num_items, labels,   types,
            descriptions, prompts, ranges,   int_lower,   int_upper, real_lower, real_upper, int_values,
            log_values, real_values, strings, {},          1};
  form.longest = std::max(1, gs_longest_text(num_items, labels));
  form.value_texts.resize(n);
  // The texts must be ready before the first draw, which refuses a list shorter than the number of
  // variables.
  for (std::size_t k = 0; k < n; ++k) form.value_texts[k] = form.value_text(k);

  // Remembered for the end, so that a view is restored only if one was saved. Without a window the
  // loop still runs and takes its answers from GS_INP_MENUCHOICE.
  const bool graphics = PG_INQ_OPEN(status);
  KeptView kept;
  if (graphics) {
    // The view is read before the unit transformation replaces it, and the interface region before
    // the draw moves it.
    GS_INQ_DDDR(kept.data.x_min, kept.data.y_min, kept.data.x_max, kept.data.y_max, status);
    GS_INQ_DGPP(kept.page.x_min, kept.page.y_min, kept.page.x_max, kept.page.y_max, status);
    GS_INQ_GUIREGION(kept.gui.x_min, kept.gui.y_min, kept.gui.x_max, kept.gui.y_max, status);
    const GS_REGION unit{0.0f, 0.0f, 1.0f, 1.0f};
    set_transformation(unit, unit, status);
    form.draw(status);
  }

  bool ended = false;
  while (status == STATUS_GOOD && !ended) {
    int32_t type = GS_TYPE_NOTHING;
    // Set anew in each round, so that a wait without a choice cannot repeat the last answer;
    // upper-casing turns it into the "NULL" tested below.
    std::string command = "null";
    float x = 0.0f;
    float y = 0.0f;
    GS_INP_MENUCHOICE(max_items, menu_count, labels, GS_WAIT_OFF_BOXES, type, command, x, y, status);
    const std::string answer = to_upper(trim_blanks(command));
    bool redraw = type == GS_TYPE_REDRAW;
    // A click beside the boxes returns with no type, and it is then that a form with form_print
    // set is printed. The redraw brings the window's form back afterwards.
    if (status == STATUS_GOOD && type == GS_TYPE_NOTHING && gs_store().form_print && PG_INQ_OPEN(status)) {
      print_form(form, status);
      redraw = true;
    }
    // A click beside the boxes and a repaint leave no answer.
    if (status != STATUS_GOOD || answer == "NULL" || answer.empty()) {
    } else if (answer == "O.K.") {
      result = GS_FORM_OK;
      ended = true;
    } else if (answer == "CANCEL") {
      ended = true;
    } else if (answer == "?") {
      // The list holds the variables' prompts first and the five button descriptions after them,
      // so one message explains every button on the page.
      GS_MESSAGE(menu_count, menu_count, prompts, status);
      redraw = true;
    } else if (answer == "INFO") {
      GS_FORM_HELP(true, status);
      redraw = true;
    } else if (answer == "HELP") {
      GS_MESSAGE(std::max(1, num_info), num_info, info, status);
      redraw = true;
    } else {
      // Every variable of that label is edited, one after the other.
      for (std::size_t k = 0; k < n && status == STATUS_GOOD; ++k) {
        // Case and outer blanks do not matter in a label. The button words and "NULL" are tested
        // first, so a variable must not use one of them as its label. A redraw asked for by one
        // edit is kept while later ones run.
        if (to_upper(trim_blanks(labels[k])) == answer && form.edit(k, status)) redraw = true;
      }
    }
    // One draw at the end of the round serves all requests made in it.
    if (redraw && status == STATUS_GOOD && PG_INQ_OPEN(status)) form.draw(status);
    if (status != STATUS_GOOD) {
      // The status is kept for the caller. The end of the input ends the
      // form as a cancel does, and its escape goes on to the menus, which
      // end the run; any other bad status is explained, with a good status
      // of the warning's own.
      if (status != STATUS_USER_ESCAPE || !stdin_at_end()) {
        int32_t write_status = STATUS_GOOD;
        IO_WRITE("WARNING: Problem in form widget, bad internal error status", write_status);
        IO_STATUS_REPORT(status);
      }
      // A bad status also stops the loop, so no further answer can change this result.
      result = GS_FORM_CANCELLED;
    }
  }

  if (graphics) {
    // The form's status may be bad here, and calls given it might do nothing; a fresh one lets the
    // view be restored and leaves the caller's status alone.
    int32_t restore_status = STATUS_GOOD;
    // The window may have been closed while the form was shown, so it is asked for again before
    // the transformation is set.
    if (PG_INQ_OPEN(restore_status)) set_transformation(kept.data, kept.page, restore_status);
    GS_SET_GUIREGION(kept.gui.x_min, kept.gui.y_min, kept.gui.x_max, kept.gui.y_max, restore_status);
  }
}
