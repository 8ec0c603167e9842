/*
 * Holds the general help on filling in forms as a fixed list of lines and shows it in one of two
 * ways. The gui flag decides: false writes the lines to the console, true hands them to a message
 * box. For the box the text font is changed and then put back, so a form that asks for this help
 * from its INFO button can go on drawing with its own font. The list is built once and shared by
 * later calls.
 */
#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/widgets/message_boxes.h"

namespace talvo {

// One string is one line of the display, and the titles are centred by leading blanks, so an edit
// must keep the lines short and those blanks in place. The caller gets a reference to the one
// shared list, not a copy.
const std::vector<std::string>& gs_form_help_text() {
  static const std::vector<std::string> text{
      "---------------------------------------------------------",
      "           INTERACTIVE VARIABLE UPDATING FORM",
      "---------------------------------------------------------",
      "",
      "A form shows a set of related control variables on one",
      "page, so that any number of them can be checked and",
      "changed in any order before the command goes on.",
      "",
      "At the top of the form is a row of buttons:",
      "",
      "\"O.K.\": Accepts the values as they are shown and returns",
      "to the command, which then goes on with them.",
      "",
      "\"CANCEL\": Interrupts the operation; the command does not",
      "go on with the values of the form.",
      "",
      "\"?\": Lists the buttons of the form, the variables'",
      "buttons and the form buttons, each with a short",
      "description of what it is for.",
      "",
      "\"HELP\": Gives help specific to the variables of this",
      "form and the values that they require.",
      "",
      "\"INFO\": Shows this general information on using forms.",
      "",
      "Below the buttons are three columns:",
      "",
      "\"DESCRIPTIONS\": A description of each variable.",
      "",
      "\"VALUES\": The present value of each variable. A long",
      "text is shortened to its first characters followed by",
      "\"...\"; a long file name shows only its last characters,",
      "which hold the name of the file itself.",
      "",
      "\"CHANGE\": A button for each variable. Click on the",
      "button of a variable to change its value.",
      "",
      "Clicking on the button of a numeric or text variable",
      "opens an input box below the form. The box shows the",
      "prompt of the variable and, for a number which must lie",
      "within limits, the allowed range. The current value is",
      "shown in the entry field and may be edited: the cursor",
      "keys move within the text, and characters may be deleted",
      "and inserted. Finish the input with the <Return> or",
      "<Enter> key, or click on \"O.K.\" in the input box.",
      "\"CANCEL\" in the input box leaves the value unchanged.",
      "\"HELP\" in the input box gives help on the value.",
      "",
      "A value outside its allowed range, or a text which is",
      "not a valid number, is refused with a message, and the",
      "value is asked for again.",
      "",
      "Clicking on the button of a \"YES\" or \"NO\" variable",
      "toggles its value: \"YES\" becomes \"NO\", and \"NO\" becomes",
      "\"YES\". Click on it again to go back.",
      "",
      "Some variables are chosen from a menu instead of being",
      "typed: a colour, a type of scan or of data, or one of a",
      "list of choices. Click on the wanted item of the menu.",
      "",
      "File name variables open the file selection, in which a",
      "file may be chosen from the lists of files and",
      "directories, or its name typed.",
      "",
      "Each time a value has been changed, the value column",
      "shows the new value, so that the whole set of values can",
      "be checked before \"O.K.\" is chosen.",
      "",
      "Any number of variables may be changed, and the same",
      "variable may be changed as many times as is wanted.",
      "",
      "When an input macro is running, each line of the macro",
      "names a variable or a form button. The line after the",
      "name of a variable gives its new value, and the form is",
      "ended by a line \"O.K.\" or \"CANCEL\".",
      "",
      "When a macro is being recorded, the names of the",
      "variables changed, their new values and the button that",
      "ended the form are written to the macro.",
      "",
      "If the graphics window is resized or covered while the",
      "form is shown, the form is drawn again.",
      "",
      "After \"O.K.\" or \"CANCEL\" the form is removed, and the",
      "command draws its own page again.",
      "",
      "Forms are used by many commands, for example to set the",
      "parameters of an integration, a calibration, a fit or",
      "the output of a file, so that these sets of values can",
      "be changed and checked together.",
      "",
      "---------------------------------------------------------",
      "                    END OF HELP TEXT",
      "---------------------------------------------------------",
  };
  return text;
}

}  // namespace talvo

void GS_FORM_HELP(bool gui, int32_t& status) {
  using namespace talvo;
  // With a bad status on entry nothing is shown and the status is left as it came.
  if (status != STATUS_GOOD) return;
  const std::vector<std::string>& text = talvo::gs_form_help_text();
  // The count comes from the list itself, so lines can be added or removed above without a number
  // to change here.
  const auto count = static_cast<int32_t>(text.size());
  // The console path ends here and never touches a font, so it needs no open window.
  if (!gui) {
    IO_TEXT(count, text, status);
    return;
  }
  // The text is shown in the fixed-width font, and the caller's font is put
  // back afterwards.
  const bool window = PG_INQ_OPEN(status);
  // This start value is only a fallback for the inquiry below; it is used only if a window was
  // open.
  int32_t font = 1;
  if (window) {
    // The font must be asked for before it is changed, or font 2 would be taken for the caller's
    // and stay set.
    PG_INQ_TEXTFONT(font, status);
    PG_TEXTFONT(2, status);
  }
  GS_MESSAGE(count, count, text, status);
  // A status of its own lets the font go back even when the message box failed, and keeps a
  // failure here from replacing the status the caller will read.
  int32_t font_status = STATUS_GOOD;
  // The window is asked for again because it may have been closed while the message was shown.
  if (window && PG_INQ_OPEN(font_status)) PG_TEXTFONT(font, font_status);
}
