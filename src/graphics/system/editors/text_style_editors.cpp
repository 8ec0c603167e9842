/*
 * Asks for the styles of the label, title, enumeration and annotation texts, and for one font or
 * colour to be given to the graph as a whole. The single-text editors load a TextStyle from the
 * store, let the questions change it and write it back, with the shared questions kept in one
 * helper. The font and colour editors instead pass one answer to a routine that sets many texts at
 * once. The general colour and the proposed label number survive between calls in the editor
 * memory.
 */
#include <cmath>
#include <string>

#include "dialogue/status.h"
#include "graphics/system/graphs/annotations.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/graph_style_sets.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/editors/style_editors.h"
#include "graphics/system/editors/style_questions.h"

using namespace talvo;

namespace {

// A text style as the title and axis-label styles keep it.
struct TextStyle {
  // The annotation label editor leaves this flag alone, as its inquiry and setter have no such
  // setting.
  bool draw = false;
  int32_t font = 1;
  int32_t colour = 1;
  float height = 1.0f;
  float width = 1.0f;
  float spacing = 0.0f;
};

// The font, colour, size and spacing questions of a text whose prompts
// begin with `name` and whose help lines speak of `what`.
void ask_text_style(const std::string& name, const std::string& what, TextStyle& s, int32_t& status) {
  // The questions change the struct in place and store nothing, so the caller must still write it
  // back. After a bad status they skip themselves, which is why the X-axis label and title editors
  // call this helper without checking first.
  gs_ask_integer(name + " FONT INDICE", -100, 100, {"Enter indice for text font for " + what}, s.font, status);
  gs_ask_colour(name + " COLOUR", s.colour, status);
  gs_ask_real(name + " CHARACTER HEIGHT SCALE FACTOR", 0.0f, 100.0f,
              {"Enter scale factor for " + what + " character height"}, s.height, status);
  gs_ask_real(name + " CHARACTER WIDTH SCALE FACTOR", 0.0f, 10.0f,
              {"Enter scale factor for " + what + " character width"}, s.width, status);
  gs_ask_real(name + " CHARACTER SPACING", -5.0f, 10.0f, {"Enter scale factor for " + what + " character spacing"},
              s.spacing, status);
}

// Degrees and radians of the annotation label angle, with pi in single
// precision as the label style keeps it.
constexpr float PI_FLOAT = 3.1415926f;

}  // namespace

void GS_INP_YLABELSTYLE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_YLABELSTYLE ")) return;
  TextStyle s;
  GS_INQ_YLABELSTYLE(s.draw, s.font, s.colour, s.height, s.width, s.spacing, status);
  gs_ask_yes_no("OUTPUT Y-AXIS LABEL", {"Enter YES for Y-axis label on graph, NO for no Y-axis label"}, s.draw,
                status);
  if (s.draw && status == STATUS_GOOD) {
    int32_t orientation = 1;
    GS_INQ_YLABELORIENTATION(orientation, status);
    gs_ask_integer("Y-AXIS LABEL ORIENTATION", 1, 2, {"1 = rotated vertical, 2 = horizontal"}, orientation, status);
    // The orientation is a group of its own and is written before the font questions. An escape in
    // those keeps the new orientation but leaves the rest of the label style unchanged.
    GS_SET_YLABELORIENTATION(orientation, status);
    ask_text_style("Y-AXIS LABEL", "Y-axis label", s, status);
  }
  // Runs for a NO as well: the flag is then stored as false while font, colour and sizes go back
  // as inquired, so they return when the label is switched on again.
  GS_SET_YLABELSTYLE(s.draw, s.font, s.colour, s.height, s.width, s.spacing, status);
}

void GS_INP_XLABELSTYLE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_XLABELSTYLE ")) return;
  TextStyle s;
  GS_INQ_XLABELSTYLE(s.draw, s.font, s.colour, s.height, s.width, s.spacing, status);
  gs_ask_yes_no("OUTPUT X-AXIS LABEL", {"Enter YES for X-axis label on graph, NO for no X-axis label"}, s.draw,
                status);
  if (s.draw) ask_text_style("X-AXIS LABEL", "X-axis label", s, status);
  GS_SET_XLABELSTYLE(s.draw, s.font, s.colour, s.height, s.width, s.spacing, status);
}

void GS_INP_TITLESTYLE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_TITLESTYLE ")) return;
  TextStyle s;
  GS_INQ_TITLESTYLE(s.draw, s.font, s.colour, s.height, s.width, s.spacing, status);
  gs_ask_yes_no("OUTPUT TITLE", {"Enter YES for title on graph, NO for no title"}, s.draw, status);
  if (s.draw) ask_text_style("TITLE", "title", s, status);
  GS_SET_TITLESTYLE(s.draw, s.font, s.colour, s.height, s.width, s.spacing, status);
}

void GS_INP_FONT(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_FONT ")) return;
  // The fonts of the texts may differ, so the offer is always font 1.
  int32_t font = 1;
  gs_ask_integer("TEXT FONT INDICE", -100, 100, {"Enter indice for text font for all text in diagram"}, font,
                 status);
  // Accepting the offered default is an answer like any other and passes font 1 on to all texts;
  // only an escape leaves the fonts alone.
  GS_MSET_FONT(font, status);
}

void GS_INP_ACOLOURS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_ACOLOURS ")) return;
  int32_t colour = gs_editor_memory().general_colour;
  gs_ask_colour("GENERAL LINE / TEXT COLOUR", colour, status);
  // Leaves before the memory is touched, so an escape does not alter the colour offered next time.
  if (status != STATUS_GOOD) return;
  // Stored ahead of the setting call, so the choice is offered again even if that call fails.
  gs_editor_memory().general_colour = colour;
  GS_MSET_COLOURS(colour, status);
}

void GS_INP_ENUMERATIONSTYLE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_ENUMERATIONSTYLE ")) return;
  // The X axes are finished and stored before the Y axes are asked, so an escape in the second
  // round keeps the first.
  for (const bool x_axis : {true, false}) {
    const std::string name = x_axis ? "X-AXES" : "Y-AXES";
    const std::string what = x_axis ? "X-axes" : "Y-axes";
    TextStyle s;
    int32_t field = 10;
    int32_t fraction = 2;
    bool shortening = true;
    bool constant = false;
    if (x_axis) {
      GS_INQ_XAXISENUM(s.draw, s.font, s.colour, s.height, s.width, s.spacing, field, fraction, shortening, constant,
                       status);
    } else {
      GS_INQ_YAXISENUM(s.draw, s.font, s.colour, s.height, s.width, s.spacing, field, fraction, shortening, constant,
                       status);
    }
    gs_ask_yes_no("OUTPUT " + name + " ENUMERATION",
                  {"YES for " + what + " enumerated, NO for no " + what + " enumerated"}, s.draw, status);
    // Character width and spacing have no question here, yet they are inquired and written back
    // because the setter takes the complete style; leaving them out of the inquiry would reset
    // them to the initial values of the struct.
    if (s.draw) {
      gs_ask_integer(name + " ENUMERATION FONT INDICE", -100, 100,
                     {"Enter indice for text font for " + what + " enumeration"}, s.font, status);
      gs_ask_colour(name + " ENUMERATION COLOUR INDEX", s.colour, status);
      gs_ask_real(name + " ENUMERATION CHARACTER HEIGHT SCALE FACTOR", 0.01f, 100.0f,
                  {"Enter scale factor for " + what + " enumeration character height"}, s.height, status);
      gs_ask_integer(name + " ENUMERATION FIELD LENGTH", 1, 20,
                     {"Maximum number of characters for each enumeration number"}, field, status);
      gs_ask_integer(name + " ENUMERATION FRACTION LENGTH", 0, 20,
                     {"Maximum number of characters in fractional part of each enumeration number"}, fraction,
                     status);
      gs_ask_yes_no(name + " ENUMERATION AUTOMATIC SHORTENING",
                    {"YES if unnecessary characters should be removed from enumeration numbers"}, shortening, status);
      gs_ask_yes_no(name + " ENUMERATION CONSTANT LENGTH",
                    {"YES if all " + what + " numbers should use the same number of characters"}, constant, status);
    }
    if (x_axis) {
      GS_SET_XAXISENUM(s.draw, s.font, s.colour, s.height, s.width, s.spacing, field, fraction, shortening, constant,
                       status);
    } else {
      GS_SET_YAXISENUM(s.draw, s.font, s.colour, s.height, s.width, s.spacing, field, fraction, shortening, constant,
                       status);
    }
  }
}

void GS_INP_ALABELSTYLES(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INP_ALABELSTYLES ")) return;
  int32_t label = gs_editor_memory().next_label;
  gs_ask_integer("NUMBER OF ANNOTATION LABEL", 1, 40, {"Enter number of annotation label to set style attributes"},
                 label, status);
  TextStyle s;
  float angle = 0.0f;
  // Must follow the number question, since it fetches the style of the chosen label as defaults
  // for the questions below.
  GS_INQ_ALABELSTYLE(label, s.font, s.colour, s.height, s.width, s.spacing, angle, status);
  // The store keeps radians while the user types degrees: a stored 1.5707963 is offered as about
  // 90. The way back uses the same constant, so an accepted default returns to the same angle
  // apart from rounding.
  float degrees = angle * 180.0f / PI_FLOAT;
  gs_ask_integer("LABEL FONT INDICE", -100, 100, {"Enter indice for text font for annotation label"}, s.font, status);
  gs_ask_colour("ANNOTATION LABEL COLOUR", s.colour, status);
  gs_ask_real("ANNOTATION LABEL CHARACTER HEIGHT SCALE FACTOR", 0.0f, 100.0f,
              {"Enter scale factor for annotation label character height"}, s.height, status);
  gs_ask_real("ANNOTATION LABEL CHARACTER WIDTH SCALE FACTOR", 0.0f, 10.0f,
              {"Enter scale factor for annotation label character width"}, s.width, status);
  gs_ask_real("LABEL CHARACTER SPACING", -5.0f, 10.0f, {"Enter scale factor for annotation label character spacing"},
              s.spacing, status);
  gs_ask_real("ANGLE (degrees)", -360.0f, 360.0f, {"Enter label direction angle (anti-clockwise)"}, degrees, status);
  GS_SET_ALABELSTYLE(label, s.font, s.colour, s.height, s.width, s.spacing, degrees * PI_FLOAT / 180.0f, status);
  // Proposes the following label next time, but only if this one was stored. After 12 comes 13,
  // and after 40 the remainder 0 plus 1 leads back to label 1.
  if (status == STATUS_GOOD) gs_editor_memory().next_label = label % 40 + 1;
}
