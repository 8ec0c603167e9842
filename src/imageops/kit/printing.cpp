/*
 * Draws a named kind of graphics into an output file by running its drawing routine between
 * GS_ON_PRINT and GS_OFF_PRINT. Drawing starts only when the file is reported open with a good
 * status, and the window is made active again even if the drawing fails. A file that cannot be
 * opened is treated as a warning, while other errors go back to the caller. A separate switch
 * flips the colour setting that the graphics system holds.
 */
#include "imageops/kit/printing.h"

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/graphs/contours.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/three_d/hidden_lines_3d.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/three_d/surface_3d.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/banner_page.h"
#include "imageops/kit/pixel_readouts.h"
#include "records/main_state.h"

namespace {

constexpr std::string_view kPrintingPosition = "Subroutine TVO_PRINT V0.12";
// The error number of a file that could not be opened.
constexpr int32_t kOpenFailure = 1000;

// The name must match exactly, so the caller trims its blanks first. An unknown name gives a
// warning and leaves the status alone, so the caller still ends the page as usual.
void draw(std::string_view kind, talvo::IMAGE_RECORD& data, int32_t& status) {
  if (kind == "masked_image") {
    GS_MPLOT(data, status);
  } else if (kind == "image") {
    GS_PLOT(data, status);
  } else if (kind == "3-d lines") {
    GS_3DLINES(true, data, status);
  } else if (kind == "3-d surface") {
    GS_3DSURFACE(data, status);
  } else if (kind == "banner") {
    TVO_DRAW_BANNER(talvo::VERSION_TEXT, status);
  } else if (kind == "contour") {
    GS_2DCONTOUR(data, status);
  } else if (kind == "x/y graph") {
    TVO_XYGRAPH(data, status);
  } else {
    talvo::say("WARNING: Unknown type of graphics to output");
  }
}

}  // namespace

void TVO_PRINT(bool graphical, const std::string& print_type, talvo::IMAGE_RECORD& data, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kPrintingPosition)) return;
  int32_t check = STATUS_GOOD;
  // The check applies to every kind of graphics, even the banner, which draws nothing from the
  // data.
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPrintingPosition);

  // Without the low-level graphics there is no workstation to draw the page
  // on: no file is asked for, so none is left empty.
  int32_t s = STATUS_GOOD;
  if (!PG_INQ_OPEN(s)) {
    say("WARNING: Graphics system is turned off. You must \"EXIT\" and restart TALVO");
    return;
  }
  bool open = false;
  GS_ON_PRINT(graphical, open, status);
  if (open && status == STATUS_GOOD) {
    // A drawing error stays in status while the page is ended with s, and is looked at again
    // below.
    draw(trim_blanks(print_type), data, status);
    // The window becomes the active workstation again whatever the drawing
    // left in the status.
    s = STATUS_GOOD;
    GS_OFF_PRINT(s);
    if (graphical) {
      GS_CLOSE_PS(s);
      // The window is active again by now, so this prompt does not land on the printed page.
      GS_FPROMPT(1, 1, {"FINISHED WRITING FILE"}, status);
      GS_UPDATE(status);
    }
    say("INFO: Finished writing graphics file");
  }
  // Only the failure to open is cleared, so that the caller can carry on. The reset comes before
  // the warning box, which is handed the same status.
  if (status != STATUS_GOOD && IO_STATUS_ERRNUM(status) == kOpenFailure) {
    IO_STATUS_RESET(status);
    if (graphical) GS_FWARNING(1, 1, {"PROBLEM WRITING FILE: (SEE TERMINAL WINDOW)"}, status);
  }
}

void TVO_POSTSCRIPT(int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, "Subroutine TVO_POSTSCRIPT V0.2")) return;
  say("WARNING: The user input may change for this option");
  bool colour = true;
  // These two settings are filled by the inquiry and handed back as they came, so that only the
  // colour changes.
  int32_t unused_1 = 0;
  int32_t unused_2 = 0;
  GS_INQ_POSTSCRIPT(colour, unused_1, unused_2, status);
  colour = !colour;
  GS_SET_POSTSCRIPT(colour, unused_1, unused_2, status);
  say(colour ? "INFO: Colour PostScript output will be produced"
             : "INFO: Black and white PostScript output will be produced");
}
