/*
 * Lets the user pick a way to define the beam centre and stores the outcome in the experiment
 * record. TVO_BEAMCENTRE loops over choices that come from menu boxes in graphical mode or from
 * the terminal otherwise. Choices found in kClickQuestions go through clicked_method, which
 * collects clicks, has the engine compute the centre and reports a fitted ring; projection and
 * keyboard input are handed to their own routines. The Clicks buffers are shared by the turns of
 * the loop, and flags returned in MethodEnd decide whether the loop breaks, returns, reports the
 * centre or asks again.
 */
#include "calibration/beam_centre/beam_centre_menu.h"

#include <string>
#include <vector>

#include "calibration/beam_centre/beam_centre_engine.h"
#include "calibration/calibration_state.h"
#include "imageops/kit/image_click.h"
#include "calibration/calibrant/cone_geometry.h"
#include "calibration/integration/projection_centre.h"
#include "dialogue/console/menus.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/images/image_range.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "graphics/system/widgets/window_format.h"
#include "records/experiment_prompts.h"

using namespace talvo;

namespace {

// Names the routine both in the entry check and when the image check fails.
constexpr const char* kBeamCentreMenuPosition = "Subroutine TVO_BEAMCENTRE V0.15";
// This is both the length of the click buffers and the largest limit given to the click input. A
// limit above the buffer length would let the count run past the vectors in positions().
constexpr int32_t kMaxClicks = 100;

// These strings are also the keys of the dispatch: TVO_BEAMCENTRE and kClickQuestions compare
// against the exact text, so a renamed item has to be renamed there too. The number of items is
// written out as 10 in draw_menu and in both menu input calls, and must follow a change in length.
const std::vector<std::string> kItems = {"?",
                                         "HELP",
                                         "2-D GAUSSIAN FIT",
                                         "AVERAGED GRAPHICAL",
                                         "CIRCLE COORDINATES",
                                         "ELLIPSE COORDINATES",
                                         "GRAPHICAL COORDINATE",
                                         "FIT 1-D PROJECTION",
                                         "KEYBOARD",
                                         "NO CHANGE"};

// The calls that show this list pass its length as a literal 10, so an added or removed line means
// changing them as well.
const std::vector<std::string> kHelp = {"?: This discription list of commands",
                                        "HELP: On defining the beam centre",
                                        "2-D GAUSSIAN FIT: Fit direct beam mark with 2-D Gaussian",
                                        "AVERAGED GRAPHICAL: Average of average symmetry centres",
                                        "CIRCLE COORDINATES: Least squares fit on >=3 coordinates",
                                        "ELLIPSE COORDINATES: Least squares fit on >=5 coordinates",
                                        "GRAPHICAL COORDINATE: Single graphical input coordinate",
                                        "FIT 1-D PROJECTION: Fit symmetry of projected region",
                                        "KEYBOARD: Single keyboard entered X/Y coordinate",
                                        "NO CHANGE: Use existing beam centre"};

// TVO_BEAMCENTRE_WELCOME_TEXT passes the length of this text as a literal 79, blank lines
// included. Adding or removing a line here requires the same change there.
const std::vector<std::string> kWelcome = {
    "",
    "      -------------------------",
    "      Welcome to the TALVO Beam",
    "            Centre Graphical Menu",
    "      -------------------------",
    "",
    "",
    "This menu allows you to choose one",
    "of a variety of methods to use to",
    "define the beam centre. This choice",
    "is given as the best method depends",
    "on the particular beam-line, or the",
    "particular type of data. If a direct",
    "mark of the beam has been imaged",
    "using a semi-transparent beam-stop",
    "of an equivalent method, then using",
    "the \"2-D GAUSSIAN FIT\" is likely to",
    "be the best method.",
    "",
    "The available methods are:",
    "",
    "2-D GAUSSIAN FIT: A 2-D Gaussian is",
    "   fitted to a well defined peak e.g.",
    "   the direct beam mark. The user",
    "   clicks on the approximate centre",
    "   of the peak. The beam centre is",
    "   set to the centre of the fitted",
    "   peak.",
    "",
    "AVERAGED GRAPHICAL: This allows you",
    "   click on pairs of (symmetrical)",
    "   peaks. The centre is calculated",
    "   from the average of the inputs.",
    "",
    "CIRCLE COORDINATES: Three or more",
    "   coordinates should be entered,",
    "   which all fall on the same circle",
    "   e.g. powder ring. A best fit",
    "   circle is fitted to the entered",
    "   coordinates.",
    "",
    "ELLIPSE COORDINATES: Five or more",
    "   coordinates should be entered,",
    "   which all fall on the same",
    "   ellipse e.g. a powder ring on a",
    "   non-orthogonal detector. A best",
    "   fit ellipse is fitted to the",
    "   entered coordinates, to find the",
    "   best fit centre.",
    "",
    "GRAPHICAL COORDINATE: A single",
    "  coordinate is entered graphical",
    "  to define directly the beam",
    "  centre.",
    "",
    "FIT 1-D PROJECTION: This is a",
    "   specialised method for grazing",
    "   incidence SAXS data. The user",
    "   defines a projection line and",
    "   region. A 1-D projection is",
    "   calculated and is fitted with",
    "   a function symmetric about the",
    "   \"beam centre\". This centre is",
    "   refined. This defines one",
    "   coordinate, and the user can",
    "   define the other.",
    "",
    "KEYBOARD: The coordinate is",
    "  entered as two real numbers",
    "  using the keyboard.",
    "",
    "NO CHANGE: No input, use",
    "   existing beam centre.",
    "",
    "---------------",
    "END OF HELP TEXT",
    "---------------",
    "",
    ""};

// The menu in the graphics window, laid out by the page's shape.
void draw_menu(const std::string& title, int32_t& status) {
  int32_t format = 0;
  float width = 1.0f;
  float height = 1.0f;
  GS_INQ_WINDOWFORMAT(format, width, height, status);
  // The height is tested first so that a zero height never reaches the division. A page of 1.5 by
  // 1.0 has the ratio 1.5 and takes the first layout; a square page, or one with no usable height,
  // takes the second.
  if (height > 0.0f && width / height > 1.2f)
    GS_SET_MENULAYOUT(1, 1, 14, 12, status);
  else
    GS_SET_MENULAYOUT(0, 2, 14, 12, status);
  GS_FMENU(1, 1, {title}, 10, 10, kItems, status);
}

// The radius and error lines of the circle and ellipse methods.
void error_lines(int32_t count, int32_t fitted, float error, float x_pixel_size, int32_t& status) {
  // The argument fitted is the smallest number of points that fixes the curve, 3 for a circle and
  // 5 for an ellipse. With just that many points there is nothing left over to estimate an error
  // from, so no number is printed.
  if (count > fitted) {
    // The error arrives in metres. An error of 0.0002 with an X pixel size of 0.0001 is printed as
    // 0.2 mm and as 2 pixels.
    IO_WRITE("INFO: Estimated coordinate radial position error (mm) = " + format_g(error * 1000.0f, 14, 7), status);
    IO_WRITE("INFO: Estimated coordinate radial position error (X pixels) = " + format_g(error / x_pixel_size, 14, 7),
             status);
  } else {
    IO_WRITE("INFO: The coordinate radial position error is totally undetermined", status);
  }
}

// Both vectors keep their full length for the whole menu; just the first count entries belong to
// the current input, and the rest are zeros or left from earlier clicks.
struct Clicks {
  std::vector<float> x = std::vector<float>(kMaxClicks, 0.0f);
  std::vector<float> y = std::vector<float>(kMaxClicks, 0.0f);
  int32_t count = 0;
};

// One click input of the menu; false when the method must not go on (the
// status then says why).
bool clicks(IMAGE_RECORD& data, const std::string& prompt, const std::vector<std::string>& info, int32_t max,
            Clicks& c, int32_t& status) {
  // The same object is used again when the menu asks a second time, so the count of the earlier
  // input is cleared before a new one starts.
  c.count = 0;
  GS_INPS_FCOORDINATES(true, data, prompt, static_cast<int32_t>(info.size()), info, false, max, c.count, c.x, c.y,
                       status);
  return status == STATUS_GOOD;
}

// The clicked positions and the record's centre and pixel sizes as the
// input of one method.
BeamCentreInput positions(int32_t method, const Clicks& c, const EXPERIMENT_RECORD& experiment) {
  BeamCentreInput input;
  input.method = method;
  // The engine takes the vector length as the number of positions. Copying the whole buffer would
  // add the unused entries as points, so the copy ends at count.
  input.x.assign(c.x.begin(), c.x.begin() + c.count);
  input.y.assign(c.y.begin(), c.y.begin() + c.count);
  // The present centre goes in with the clicks because the engine returns it when the method has
  // too few positions.
  input.x_beam = experiment.x_beam;
  input.y_beam = experiment.y_beam;
  input.x_pixel_size = experiment.x_pixel_size;
  input.y_pixel_size = experiment.y_pixel_size;
  return input;
}

// The method's centre, written into the record.
BeamCentreResult compute(const BeamCentreInput& input, EXPERIMENT_RECORD& experiment, int32_t& status) {
  // The centre is written back without looking at enough_positions. That is harmless for too few
  // clicks, as the engine has then returned the centre that positions() took from this same
  // record.
  BeamCentreResult r;
  beam_centre_from_positions(input, r, status);
  experiment.x_beam = r.x_beam;
  experiment.y_beam = r.y_beam;
  return r;
}

// The click input of a method that computes the centre from positions.
struct ClickQuestion {
  // Has to match the text of an entry in kItems, or the menu choice never reaches this question.
  std::string_view choice;
  int32_t method;
  std::string prompt;
  std::vector<std::string> info;
  // The limit given to the click input; it must not exceed kMaxClicks, the length of the buffers.
  int32_t max_positions;
};

// One row for each method that starts from clicks. The Gaussian and the single coordinate use one
// position and so allow one click, while the others allow as many as the buffers hold. A further
// click method needs a row here, an item in kItems and a case in the engine.
const std::vector<ClickQuestion> kClickQuestions = {
    {"2-D GAUSSIAN FIT", BEAM_GAUSSIAN, "CLICK ON DIRECT BEAM MARK",
     {"Click on or near to direct beam mark.", "So long as you are not too far from the",
      "edge of the mark the algorithm should be", "able to find the centre."},
     1},
    {"AVERAGED GRAPHICAL", BEAM_AVERAGED, "DEFINE PAIRS OF SYMMETRIC COORDINATES",
     {"Click on pairs of point which are symmetric about a", "centre of symmetry e.g. centres of peaks. Make sure",
      "that the number of coordinates entered is even. The", "average of the input points will be used for the",
      "beam centre."},
     kMaxClicks},
    {"CIRCLE COORDINATES", BEAM_CIRCLE, "INPUT CONCENTRIC COORDINATES (>=3)",
     {"Click on three or more coordinates on an ellipse, or", "circle, which is centred about the beam centre. If",
      "more than three coordinates are entered, the least", "squares positional error solution will be used, and",
      "an error estimate will be output."},
     kMaxClicks},
    {"ELLIPSE COORDINATES", BEAM_ELLIPSE, "INPUT COORDINATES ON ELLIPSE (>=5)",
     {"Click on five or more coordinates on an ellipse, or", "circle, which is centred about the beam centre. If",
      "more than five coordinates are entered, the least", "squares positional error solution will be used, and",
      "an error estimate will be output."},
     kMaxClicks},
    {"GRAPHICAL COORDINATE", BEAM_GRAPHICAL, "DEFINE BEAM/SYMMETRY CENTRE",
     {"Click directly on the estimated position of the", "beam centre."},
     1},
};

// Returns a pointer into kClickQuestions, which the caller must not free, or null for choices such
// as "HELP" and "KEYBOARD" that the menu loop handles itself. The loop uses it both to decide
// whether the image must be plotted and to run the method.
const ClickQuestion* click_question(std::string_view choice) {
  for (const ClickQuestion& q : kClickQuestions)
    if (q.choice == choice) return &q;
  return nullptr;
}

// The radii, axis angle and error of a fitted ring.
void fit_lines(int32_t method, const BeamCentreResult& r, int32_t count, float x_pixel_size, int32_t& status) {
  const float px = x_pixel_size;
  // The circle has one radius and leaves here; what follows assumes an ellipse, so a new method
  // code must be handled before that point.
  if (method == BEAM_CIRCLE) {
    IO_WRITE("INFO: Best fit radius (mm) = " + format_g(r.radius1 * 1000.0f, 14, 7), status);
    IO_WRITE("INFO: Best fit radius (X-pixels) = " + format_g(r.radius1 / px, 14, 7), status);
    error_lines(count, 3, r.radial_error, px, status);
    return;
  }
  IO_WRITE("INFO: Best fit radius 1, radius 2 (mm) = " + format_g(r.radius1 * 1000.0f, 14, 7) +
               format_g(r.radius2 * 1000.0f, 14, 7),
           status);
  // Both radii are divided by the X pixel size, so the second is also in X pixels whatever the
  // direction of its axis.
  IO_WRITE("INFO: Best fit radius 1, radius 2 (X-pixels) = " + format_g(r.radius1 / px, 14, 7) +
               format_g(r.radius2 / px, 14, 7),
           status);
  // The fit gives radians; 0.5 is printed as about 28.65 degrees.
  IO_WRITE("INFO: Best fit angle of axis 1 (degrees) = " + format_g(r.angle * 180.0f / CAL_PI, 14, 7), status);
  error_lines(count, 5, r.radial_error, px, status);
}

// How a method ended: stopped, its click input ended with a bad status;
// leave, the menu returns at once; ended, the menu returns after the
// centre lines when they are due.
struct MethodEnd {
  // The difference between stopped and leave lies in the escape handling. A stopped method breaks
  // out of the menu loop, where a user escape is turned into "no change"; leave returns directly
  // and passes the status on as it is.
  bool stopped = false;
  bool leave = false;
  bool ended = false;
  bool centre_lines = false;
};

// The positions asked for, the centre computed from them and reported.
MethodEnd clicked_method(const ClickQuestion& q, IMAGE_RECORD& data, bool full_info, Clicks& c, int32_t& method,
                         EXPERIMENT_RECORD& experiment, float& radius1, float& radius2, float& angle,
                         float& radial_error, int32_t& status) {
  // The flags start false, so a return before they are set would let the menu ask again. The
  // record is changed in compute(), after the click input has ended well.
  MethodEnd end;
  if (!clicks(data, q.prompt, q.info, q.max_positions, c, status)) {
    end.stopped = true;
    return end;
  }
  BeamCentreInput input = positions(q.method, c, experiment);
  if (q.method == BEAM_GAUSSIAN) {
    // Without a click the fit has no pixel to start from. The menu ends as "no change", and
    // centre_lines stays false so that no centre is reported.
    if (c.count < 1) {
      method = BEAM_NO_CHANGE;
      end.ended = true;
      return end;
    }
    // The prompt is sent out with GS_UPDATE before the fit starts, as the fit runs inside
    // compute() and nothing is drawn until it is done.
    GS_FPROMPT(1, 1, {"REFINING BEAM CENTRE: PLEASE WAIT"}, status);
    GS_UPDATE(status);
    input.data = &data;
    // The Gaussian fit starts from a pixel index, so the click is looked up in the axis values for
    // each direction. The other methods use the clicked coordinates directly.
    GS_CAL_WCTOPIX(data.dim.x, data.roi.x_end, data.XAXIS.data(), c.x[0], input.start_x, status);
    GS_CAL_WCTOPIX(data.dim.y, data.roi.y_end, data.YAXIS.data(), c.y[0], input.start_y, status);
  } else {
    // These methods have their code set before the computation, so it stands even when the fit
    // returns a bad status. The Gaussian waits for its outcome, because a failure has a code of
    // its own.
    method = q.method;
  }
  const BeamCentreResult r = compute(input, experiment, status);
  // A bad status from the computation skips the warnings and result lines below, which would
  // otherwise describe a fit that did not finish.
  end.leave = status != STATUS_GOOD;
  if (end.leave) return end;
  end.ended = end.centre_lines = true;
  if (q.method == BEAM_GAUSSIAN) {
    method = r.fit_failed ? BEAM_GAUSSIAN_FAILED : BEAM_GAUSSIAN;
    // A failed fit has a good status but still returns from the menu at once, so the caller learns
    // of it through BEAM_GAUSSIAN_FAILED and no centre lines are printed.
    end.leave = r.fit_failed;
  } else if (q.method == BEAM_CIRCLE && !r.enough_positions) {
    // The radius and error arguments keep their old values here, and the menu still ends, with the
    // centre lines showing the centre kept from before.
    GS_FWARNING(1, 1, {"WARNING: Less than three coordinates input"}, status);
  } else if (q.method == BEAM_ELLIPSE && !r.enough_positions) {
    // The user chooses again.
    GS_FWARNING(1, 1, {"WARNING: Less than five coordinates input"}, status);
    // Only ended is taken back. The flag centre_lines stays true, so the kept centre is printed
    // and marked before the menu asks again.
    end.ended = false;
  } else if (q.method == BEAM_CIRCLE || q.method == BEAM_ELLIPSE) {
    // The caller's values are replaced only after a fit that had enough points; the circle leaves
    // radius2 and angle alone.
    radius1 = r.radius1;
    radial_error = r.radial_error;
    if (q.method == BEAM_ELLIPSE) {
      radius2 = r.radius2;
      angle = r.angle;
    }
    if (full_info) fit_lines(q.method, r, c.count, experiment.x_pixel_size, status);
  }
  return end;
}

}  // namespace

void TVO_BEAMCENTRE_WELCOME_TEXT(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_BEAMCENTRE_WELCOME_TEXT V0.3")) return;
  int32_t font = 1;
  // The current font is read first and set again after the message, so text drawn later keeps its
  // look.
  PG_INQ_TEXTFONT(font, status);
  PG_TEXTFONT(2, status);
  GS_MESSAGE(79, 79, kWelcome, status);
  PG_TEXTFONT(font, status);
}

void TVO_BEAMCENTRE(bool graphical, IMAGE_RECORD& data, bool full_info, int32_t& method,
                    EXPERIMENT_RECORD& experiment, float& radius1, float& radius2, float& angle, float& radial_error,
                    int32_t& status) {
  if (status_bad_on_entry(status, kBeamCentreMenuPosition)) return;
  // The check has its own status variable so that its code can be added to TVO_BASE and reported
  // under this routine's name.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kBeamCentreMenuPosition);
  if (graphical) draw_menu("BEAM CENTRE:", status);

  // A reference, so a choice typed at the terminal stays in the calibration state and is there for
  // the next call. Choices made in the graphics window do not change it.
  std::string& last = calibration_state().beam_centre_choice;
  const float px = experiment.x_pixel_size;
  const float py = experiment.y_pixel_size;
  Clicks c;
  for (;;) {
    bool redraw = false;
    bool ended = false;
    bool centre_lines = false;
    // This text matches no menu item, so a turn that brings no choice falls through the chain
    // below and at most redraws.
    std::string choice = "null";
    if (graphical) {
      int32_t type = GS_TYPE_NOTHING;
      float x = 0.0f;
      float y = 0.0f;
      GS_INP_MENUCHOICE(10, 10, kItems, GS_WAIT_OFF_BOXES, type, choice, x, y, status);
      if (status != STATUS_GOOD) return;
      if (type == GS_TYPE_REDRAW) {
        redraw = true;
        choice = "null";
      } else if (type == GS_TYPE_OFF_BOXES) {
        bool redraw_menu = false;
        // A click beside the boxes is passed to TVO_CLICK with the image. It can ask for the image
        // or the menu to be redrawn, and both requests lead to the same redraw of image and menu
        // at the end of the turn.
        TVO_CLICK(data, x, y, experiment, redraw, redraw_menu, status);
        redraw = redraw || redraw_menu;
        choice = "null";
      }
    } else {
      IO_MENU(true, "INPUT METHOD FOR BEAM CENTRE", 10, kHelp, 1, {"Enter one of available choices"}, 10, 10,
              kItems, last, status);
      choice = last;
    }
    // This test has to stand before the general one below, which would hand the escape to the
    // caller as a bad status.
    if (status == STATUS_USER_ESCAPE) {
      // An escape typed at the menu leaves the centre as it was.
      IO_STATUS_RESET(status);
      method = BEAM_NO_CHANGE;
      return;
    }
    if (status != STATUS_GOOD) return;

    // A view owns no text, so choice must stay unchanged for the rest of the turn.
    const std::string_view ch = trim_blanks(choice);
    // In terminal mode this call has not drawn the image yet, so it is plotted before a method
    // that works on it. "KEYBOARD" and "NO CHANGE" need no picture.
    if ((click_question(ch) != nullptr || ch == "FIT 1-D PROJECTION") && !graphical) GS_MPLOT(data, status);

    if (ch == "?") {
      if (graphical) {
        GS_MESSAGE(10, 10, kHelp, status);
        redraw = true;
      } else {
        IO_TEXT(10, kHelp, status);
      }
    } else if (ch == "HELP") {
      TVO_BEAMCENTRE_WELCOME_TEXT(status);
      // In terminal mode this has no effect, because the redraw below also requires graphical.
      redraw = true;
    } else if (const ClickQuestion* question = click_question(ch)) {
      const MethodEnd end = clicked_method(*question, data, full_info, c, method, experiment, radius1, radius2, angle,
                                           radial_error, status);
      // The break leads to the escape handling after the loop, while the return on the next line
      // goes past it.
      if (end.stopped) break;
      if (end.leave) return;
      ended = end.ended;
      centre_lines = end.centre_lines;
    } else if (ch == "FIT 1-D PROJECTION") {
      TVO_PROJECTFIT(data, experiment, status);
      if (status != STATUS_GOOD) break;
      // Set after the status check, so an escape or error in the projection fit does not leave
      // this code behind.
      method = BEAM_PROJECTION;
      ended = centre_lines = true;
    } else if (ch == "KEYBOARD") {
      TVO_INP_BEAMCENTRE(graphical, experiment.x_beam, experiment.y_beam, status);
      if (status != STATUS_GOOD) break;
      method = BEAM_KEYBOARD;
      // Unlike the fitted methods, typed values end the menu without the centre lines or the mark.
      ended = true;
    } else if (ch == "NO CHANGE") {
      method = BEAM_NO_CHANGE;
      ended = true;
    }

    if (centre_lines && status == STATUS_GOOD) {
      // Each coordinate uses its own pixel size: 500 pixels of 0.0001 m are printed as 50 mm.
      IO_WRITE("INFO: Beam/symmetry centre (mm) = (" + format_g(experiment.x_beam * px * 1000.0f, 14, 7) + "," +
                   format_g(experiment.y_beam * py * 1000.0f, 14, 7) + ")",
               status);
      IO_WRITE("INFO: Beam/symmetry centre (pixels) = (" + format_g(experiment.x_beam, 14, 7) + "," +
                   format_g(experiment.y_beam, 14, 7) + ")",
               status);
      GS_MARK(experiment.x_beam, experiment.y_beam, 2.0f, status);
      GS_UPDATE(status);
    }

    experiment.beam_centre_defined = true;
    if (redraw && graphical && status == STATUS_GOOD) {
      // The image comes first and the menu after it, since the plot would otherwise be drawn over
      // a fresh menu.
      GS_MPLOT(data, status);
      draw_menu("BEAM CENTRE MENU", status);
    }
    if (status != STATUS_GOOD) return;
    if (ended) {
      // A user working at the terminal may still be looking at the graphics window, so the prompt
      // there says where input continues.
      if (!graphical) {
        GS_FPROMPT(1, 1, {"CONTROL RETURNED TO TERMINAL WINDOW"}, status);
        GS_UPDATE(status);
      }
      return;
    }
  }
  // A click input or a method ended with a bad status.
  if (status == STATUS_USER_ESCAPE) {
    // An escape during a method counts as "no change" and gives the caller a good status. Other
    // bad statuses pass through untouched.
    IO_STATUS_RESET(status);
    method = BEAM_NO_CHANGE;
  }
}
