/*
 * Edits the drawing style of a range of curves, either by console questions or by a chain of
 * forms. Both ways follow the same path: get the range and the three switches, then for each
 * switch that is on read the details of the first curve, let the user change them and write them
 * to every curve of the range. The switches themselves are written last. The range is kept in the
 * shared editor memory between calls. A bad status stops the remaining writes, but nothing already
 * written is undone.
 */
#include "graphics/system/editors/curve_style_editor.h"

#include <string>
#include <vector>

#include "dialogue/status.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/editors/style_editors.h"
#include "graphics/system/editors/style_questions.h"
#include "graphics/system/widgets/warning_boxes.h"

using namespace talvo;

namespace {

// What a curve draws, as opposed to how it is drawn. range_form fills this struct by position, and
// as all three fields are bool a change in their order would still compile.
struct Flags {
  bool line = true;
  bool markers = false;
  bool errors = false;
};

// The line details of one curve, carried as a whole from reading to writing. Fields the user
// leaves alone are copied as well, so the other curves of the range lose their own values and take
// those of the first. The forms assign the fields by position, so their order must match the list
// there.
struct Lines {
  int32_t type = 1;
  int32_t colour = 1;
  float width = 1.0f;
  bool closed = false;
  int32_t interpolation = 0;
};

// Gathered from two places in the store: type, colour and size belong to the plain marker calls,
// width, fill and fill colour to the soft marker calls. Both pairs of calls must be kept together,
// or half of the style would be lost.
struct Markers {
  int32_t type = 1;
  int32_t colour = 1;
  float size = 1.0f;
  float width = 1.0f;
  bool fill = false;
  int32_t fill_colour = 1;
};

// The box type counts from 0 (cross hair), the line type from 1 (solid). The first three fields
// are integers filled by position in the forms, so swapping two of them would go unnoticed by the
// compiler.
struct Errors {
  int32_t type = 0;
  int32_t line_type = 1;
  int32_t colour = 1;
  float width = 1.0f;
};

// Reading the first curve of a range and writing every curve of it.
Lines read_lines(int32_t curve, int32_t& status) {
  Lines l;
  GS_INQ_CURVELINES(curve, l.type, l.colour, l.width, l.closed, l.interpolation, status);
  return l;
}
Markers read_markers(int32_t curve, int32_t& status) {
  Markers m;
  GS_INQ_CURVEMARKERS(curve, m.type, m.colour, m.size, status);
  GS_INQ_CURVESOFTMARKERS(curve, m.width, m.fill, m.fill_colour, status);
  return m;
}
Errors read_errors(int32_t curve, int32_t& status) {
  Errors e;
  GS_INQ_CURVEERRORS(curve, e.type, e.line_type, e.colour, e.width, status);
  return e;
}
void write_lines(int32_t first, int32_t last, const Lines& l, int32_t& status) {
  // The loop ends at the first curve the setter refuses. For curves 3 to 6 with a refusal at 5,
  // curves 3 and 4 keep the new style and 6 is not tried. The status is also tested before the
  // first pass, so after a failed question or inquiry nothing is written. The other write
  // functions work the same way.
  for (int32_t c = first; c <= last && status == STATUS_GOOD; ++c)
    GS_SET_CURVELINES(c, l.type, l.colour, l.width, l.closed, l.interpolation, status);
}
void write_markers(int32_t first, int32_t last, const Markers& m, int32_t& status) {
  for (int32_t c = first; c <= last && status == STATUS_GOOD; ++c) {
    GS_SET_CURVEMARKERS(c, m.type, m.colour, m.size, status);
    // If the call above fails, the bad status is passed on here and then ends the loop.
    GS_SET_CURVESOFTMARKERS(c, m.width, m.fill, m.fill_colour, status);
  }
}
void write_errors(int32_t first, int32_t last, const Errors& e, int32_t& status) {
  for (int32_t c = first; c <= last && status == STATUS_GOOD; ++c)
    GS_SET_CURVEERRORS(c, e.type, e.line_type, e.colour, e.width, status);
}
void write_flags(int32_t first, int32_t last, const Flags& f, int32_t& status) {
  // Only the switches change here; the details of an element that is switched off stay in the
  // store and are offered again when it is switched on later.
  for (int32_t c = first; c <= last && status == STATUS_GOOD; ++c)
    GS_SET_CURVESTYLE(c, f.line, f.markers, f.errors, status);
}

const StyleHelp MARKER_TYPES_HELP = {
    "Marker types are:",
    "1 = . (not scaled), 2 = X, 3 = *, 4 = o, 5 = +, 6 = square",
    "7 = Rotated square (kite), 8 = triangle, 9 = upside down triangle,",
    "10 = six-pointed star, 11 = Convolution sign (circle with diagonal cross),",
    "12 = Circle with horizontal cross, 13 = * (Two coloured)",
};

void console(int32_t max_curves, int32_t& status) {
  GS_EDITOR_MEMORY& memory = gs_editor_memory();
  int32_t first = memory.first_curve;
  gs_ask_integer("NUMBER OF FIRST CURVE", 1, max_curves, {"Enter first curve in range to set style of curves"}, first,
                 status);
  // The first curve just given is the default, so accepting it edits a single curve. As it is also
  // the lower limit of the question, no separate check of the order is needed.
  int32_t last = first;
  gs_ask_integer("NUMBER OF LAST CURVE", first, max_curves, {"Enter last curve in range to set style of curves"}, last,
                 status);
  // The memory is updated only after both answers are good, so an abandoned dialogue does not
  // alter the range offered next time.
  if (status != STATUS_GOOD) return;
  memory.first_curve = first;
  memory.last_curve = last;

  Flags f;
  // Read after the range question, so the defaults belong to the curve the user has just chosen.
  GS_INQ_CURVESTYLE(first, f.line, f.markers, f.errors, status);

  gs_ask_yes_no("DRAW LINE", {"Enter YES for a line drawn between data values"}, f.line, status);
  // The status is tested as well, so a failed question does not lead into the detail questions
  // with an old answer.
  if (f.line && status == STATUS_GOOD) {
    Lines l = read_lines(first, status);
    gs_ask_integer("LINE TYPE", 1, 4, LINE_TYPE_HELP, l.type, status);
    gs_ask_colour("LINE COLOUR", l.colour, status);
    gs_ask_real("LINE WIDTH SCALE FACTOR", 0.0f, 100.0f, {"Scale factor for thickness of line"}, l.width, status,
                REAL_NUMBER);
    gs_ask_yes_no("LINE CLOSED", {"YES: if the end points are to be joined"}, l.closed, status);
    gs_ask_integer("INTERPOLATION METHOD", 0, 2, {"0 = Straight line, 1 = Cubic Spline, 2 = Piecewise monotonic"},
                   l.interpolation, status);
    // Each block writes its details before the next element is asked about, so line settings
    // remain even if the marker questions are broken off.
    write_lines(first, last, l, status);
  }

  gs_ask_yes_no("DRAW MARKERS", {"Enter YES to draw markers at data values"}, f.markers, status);
  if (f.markers && status == STATUS_GOOD) {
    Markers m = read_markers(first, status);
    gs_ask_integer("MARKER TYPE", 1, 13, MARKER_TYPES_HELP, m.type, status);
    gs_ask_colour("MARKER COLOUR", m.colour, status);
    gs_ask_real("MARKER SCALE FACTOR", 0.0f, 100.0f, {"Scale factor for size of marker"}, m.size, status, REAL_NUMBER);
    gs_ask_real("MARKER LINE WIDTH SCALE FACTOR", 0.0f, 100.0f, {"Scale factor for line width used to draw marker"},
                m.width, status, REAL_NUMBER);
    gs_ask_yes_no("MARKER FILL AREA", {"YES if area enclosing markers are to be filled"}, m.fill, status);
    // Without filling the question is left out, and the fill colour of the first curve is still
    // copied to the whole range.
    if (m.fill) gs_ask_colour("MARKER FILL COLOUR", m.fill_colour, status);
    write_markers(first, last, m, status);
  }

  gs_ask_yes_no("DRAW ERROR BOXES", {"Enter YES to draw error boxes around data values"}, f.errors, status);
  if (f.errors && status == STATUS_GOOD) {
    Errors e = read_errors(first, status);
    gs_ask_integer("ERROR BOX TYPE", 0, 2, {"0 = Cross hair, 1 = Kite, 2 = Rectangle"}, e.type, status);
    gs_ask_integer("ERROR BOX LINE TYPE", 1, 4, LINE_TYPE_HELP, e.line_type, status);
    gs_ask_colour("ERROR BOX COLOUR", e.colour, status);
    gs_ask_real("ERROR BOX LINE WIDTH SCALE FACTOR", 0.0f, 100.0f,
                {"Scale factor for thickness of line for error boxes"}, e.width, status, REAL_NUMBER);
    write_errors(first, last, e, status);
  }

  // Reached after a failure too, but the status test in write_flags then keeps all switches as
  // they were.
  write_flags(first, last, f, status);
}

// The forms. Each holds up to 11 entries: its variables and the five
// buttons.
constexpr int32_t FORM_SIZE = 11;

const std::vector<std::string> RANGE_INFO = {
    "Curve Output Styles",
    "",
    "Output styles for many different curves",
    "may be set individually or together in a",
    "block. The range of curves for which the",
    "styles will be set are defined with the",
    "\"FIRST CURVE\" and \"LAST CURVE\" buttons.",
    "For each curve the output of a line",
    "through the data coordinates, markers",
    "drawn at the data coordinates, and",
    "error boxes centred on the data points",
    "may be selected.",
};

const std::vector<std::string> LINE_INFO = {
    "Control of style of line output",
    "",
    "The type of line (solid, dashed, dotted,",
    "dash-dot) may be selected, together with",
    "the colour, and the width.",
    "",
    "Optionally, curves may be closed by",
    "drawing a line from the last data point",
    "to the first, and a choice of interpolation",
    "methods are available allowing smooth lines",
    "to be drawn between the data points",
};

const std::vector<std::string> MARKER_INFO = {
    "Control of style of marker output",
    "",
    "The type of marker (dot, cross, circle,",
    "etc.) may be selected, together with",
    "the colour, size, and the line width.",
    "",
    "Optionally, markers defining interiors",
    "may be filled with a specified colour.",
    "",
    "The following choice of markers is",
    "available:",
    "1 = . (not scaled), 2 = X, 3 = *,",
    "4 = o, 5 = +, 6 = square",
    "7 = Rotated square (kite),",
    "8 = triangle, 9 = upside down triangle,",
    "10 = six-pointed star,",
    "11 = Convolution sign",
    "     (circle with diagonal cross),",
    "12 = Circle with horizontal cross,",
    "13 = * (Two coloured cross)",
};

const std::vector<std::string> ERROR_INFO = {
    "Control of style of error box output",
    "",
    "The type of error boxes (cross-hair, kite,",
    "rectangle) may be selected, together with",
    "the colour, line type and width.",
};

// The prompt of the marker type: three texts joined and cut to the prompt
// width.
std::string marker_prompt() {
  // The first text alone has 97 characters, so the cut at 120 falls inside the entry for type 11.
  // The complete list of types is in MARKER_INFO, shown with the same form.
  std::string text = "1 = ., 2 = X, 3 = *, 4 = o, 5 = +, 6 = square, 7 = kite, 8 = triangle, 9 = upside down triangle, ";
  text += "10 = star, 11 = Convolution sign ";
  text += "12 = Circle with horizontal cross, 13 = * (Two coloured)";
  return text.substr(0, 120);
}

// The range form until its range is sound; false after "CANCEL".
bool range_form(int32_t max_curves, Flags& f, int32_t& status) {
  GS_EDITOR_MEMORY& memory = gs_editor_memory();
  for (;;) {
    // The form is built anew on each round. After a refused range the curve numbers are again
    // those in the memory, while the switches keep what was just entered, because f is updated
    // before the range is checked.
    GS_FORM_ITEMS items(FORM_SIZE);
    const auto first = items.add_integer("FIRST CURVE", "FIRST CURVE TO SET OUTPUT STYLE",
                                         "Enter number of first curve in range of curves to set output style", true, 1,
                                         max_curves, memory.first_curve);
    const auto last = items.add_integer("LAST CURVE", "LAST CURVE TO SET OUTPUT STYLE",
                                        "Enter number of last curve in range of curves to set output style", true, 1,
                                        max_curves, memory.last_curve);
    const auto line = items.add_logical("DRAW LINE", "OUTPUT LINE THROUGH COORDINATES",
                                        "Enter \"YES\" to set output of lines through coordinates", f.line);
    const auto markers = items.add_logical("DRAW MARKERS", "DRAW MARKERS AT COORDINATE POINTS",
                                           "Enter \"YES\" to set output of markers at coordinates", f.markers);
    const auto errors = items.add_logical("DRAW ERRORS", "DRAW ERRORS BOXES (IF ERRORS DEFINED)",
                                          "Enter \"YES\" to set output of error boxes coordinates", f.errors);
    // Returning here leaves the memory and f untouched, and the caller then writes nothing at all.
    if (!form_accepted({"CURVES OUTPUT STYLES", "CONTROL FORM"}, RANGE_INFO, items, status)) return false;
    // Each add call returns the index under which the entry's value is read back from the array of
    // its kind.
    f = {items.log_values[line], items.log_values[markers], items.log_values[errors]};
    // Each field is limited only to 1 up to max_curves, so the order of the two has to be checked
    // here. Equal numbers are a valid range of one curve; 5 to 3 brings the warning and the form
    // again.
    if (items.int_values[last] >= items.int_values[first]) {
      memory.first_curve = items.int_values[first];
      memory.last_curve = items.int_values[last];
      return true;
    }
    GS_FWARNING(2, 2, {"\"LAST CURVE\" CANNOT BE SMALLER", "THAN \"FIRST CURVE\""}, status);
    if (status != STATUS_GOOD) return false;
  }
}

void forms(int32_t max_curves, int32_t& status) {
  GS_EDITOR_MEMORY& memory = gs_editor_memory();
  Flags f;
  // The range and the switches share one form, so the switches shown are those of the remembered
  // first curve, read before the user can enter another one.
  GS_INQ_CURVESTYLE(memory.first_curve, f.line, f.markers, f.errors, status);
  if (status != STATUS_GOOD || !range_form(max_curves, f, status)) return;
  // Taken from the memory after range_form has succeeded, which is where it leaves the accepted
  // range.
  const int32_t first = memory.first_curve;
  const int32_t last = memory.last_curve;

  if (f.line) {
    Lines l = read_lines(first, status);
    GS_FORM_ITEMS items(FORM_SIZE);
    const auto type = items.add_integer(
        "LINE TYPE", "LINE TYPE FOR DRAWING THROUGH POINTS",
        "Enter style used for drawing lines(1 = solid, 2 = dashed, 3 = dotted, 4 = dot-dash)", true, 1, 4, l.type);
    // A colour is entered as a code but comes back as an integer, so it is read from int_values
    // below.
    const auto colour = items.add_code(GS_FORM_COLOUR, "COLOUR", "COLOUR OF LINES TO DRAW",
                                       "Enter colour to draw lines", l.colour);
    // The forms accept scale factors from 0.1, whereas the console questions start at 0.
    const auto width = items.add_real("WIDTH", "SCALE FACTOR FOR LINE WIDTHS",
                                      "Enter scale factor for line widths e.g. 2 = double thickness lines", true, 0.1f,
                                      100.0f, l.width);
    const auto closed =
        items.add_logical("CLOSE", "CLOSE LOOPS FROM LAST POINT TO FIRST",
                          "Enter \"YES\" to close figures by drawing at line from the last to first point", l.closed);
    const auto interpolation = items.add_integer(
        "INTERPOLATION", "TYPE OF INTERPOLATION METHOD",
        "Enter interpolation type: 0 = Linear, 1 = Cubic Spline, 2 = Piecewise monotonic", true, 0, 2,
        l.interpolation);
    // Cancelling leaves before write_flags, so the switches chosen in the range form are dropped
    // as well. The same holds for the marker and error box forms.
    if (!form_accepted({"LINE OUTPUT STYLE", "CONTROL FORM"}, LINE_INFO, items, status)) return;
    l = {items.int_values[type], items.int_values[colour], items.real_values[width], items.log_values[closed],
         items.int_values[interpolation]};
    write_lines(first, last, l, status);
  }

  if (f.markers && status == STATUS_GOOD) {
    Markers m = read_markers(first, status);
    // This is the fullest form: six variables and five buttons fill all 11 places, so a further
    // field would need a larger FORM_SIZE.
    GS_FORM_ITEMS items(FORM_SIZE);
    const auto type =
        items.add_integer("MARKER", "MARKER TYPE FOR DRAWING COORDINATES", marker_prompt(), true, 1, 13, m.type);
    const auto colour = items.add_code(GS_FORM_COLOUR, "COLOUR", "COLOUR OF MARKERS TO DRAW",
                                       "Enter colour to draw markers", m.colour);
    const auto size = items.add_real("SIZE", "SCALE FACTOR FOR MARKER SIZES",
                                     "Enter scale factor for marker sizese.g. 2 = twice as large as default", true,
                                     0.1f, 100.0f, m.size);
    const auto width = items.add_real("WIDTH", "LINE WIDTH FOR DRAWING MARKERS",
                                      "Enter scale factor for width of lines used to draw the markers", true, 0.1f,
                                      100.0f, m.width);
    const auto fill =
        items.add_logical("FILLED", "FILL INTERIOR OF MARKERS",
                          "Enter \"YES\", if the interior of markers (when existent) is to be filled", m.fill);
    const auto fill_colour =
        items.add_code(GS_FORM_COLOUR, "FILL COLOUR", "FILL COLOUR FOR MARKER INTERIORS",
                       "Enter colour used to fill interior of markers (when existent)", m.fill_colour);
    if (!form_accepted({"MARKERS OUTPUT STYLE", "CONTROL FORM"}, MARKER_INFO, items, status)) return;
    // The order follows the fields of Markers, not the calls of the store: size and width are both
    // real numbers and would swap silently.
    m = {items.int_values[type], items.int_values[colour], items.real_values[size], items.real_values[width],
         items.log_values[fill], items.int_values[fill_colour]};
    write_markers(first, last, m, status);
  }

  if (f.errors && status == STATUS_GOOD) {
    // Built from the first curve of the accepted range, which may differ from the curve whose
    // switches the range form showed.
    Errors e = read_errors(first, status);
    GS_FORM_ITEMS items(FORM_SIZE);
    const auto type = items.add_integer("BOX TYPE", "ERROR BOX TYPE FOR COORDINATES",
                                        "Error box type: 0 = Cross hair, 1 = Kite, 2 = Rectangle", true, 0, 2, e.type);
    const auto line_type =
        items.add_integer("LINE TYPE", "LINE TYPE FOR DRAWING ERROR BOXES",
                          "Error box line type: 1 = solid, 2 = dashed, 3 = dotted, 4 = dot-dash", true, 1, 4,
                          e.line_type);
    const auto colour = items.add_code(GS_FORM_COLOUR, "COLOUR", "COLOUR OF ERROR BOXES TO DRAW",
                                       "Enter colour to draw error boxes", e.colour);
    const auto width = items.add_real("WIDTH", "LINE WIDTH FOR DRAWING ERROR BOXES",
                                      "Enter scale factor for width of lines used to draw the error boxes", true, 0.1f,
                                      100.0f, e.width);
    if (!form_accepted({"ERROR BOXES OUTPUT", "STYLE CONTROL FORM"}, ERROR_INFO, items, status)) return;
    e = {items.int_values[type], items.int_values[line_type], items.int_values[colour], items.real_values[width]};
    write_errors(first, last, e, status);
  }

  // Coming last, this switches elements on or off only once every form needed has been accepted
  // and its details stored.
  write_flags(first, last, f, status);
}

}  // namespace

// Chooses between the two dialogues after finding the highest curve number, which both use as the
// upper limit of the range. Neither function returns a value; the outcome is told by the status
// alone.
void GS_INP_CURVESTYLES(bool gui, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_CURVESTYLES ")) return;
  int32_t max_curves = 40;
  GS_INQ_MAXCURVES(max_curves, status);
  if (gui) {
    forms(max_curves, status);
  } else {
    console(max_curves, status);
  }
}
