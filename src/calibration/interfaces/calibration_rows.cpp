/*
 * Builds three menu rows and readies the graph for a new scan. Each row function only describes
 * its row: the command runs later, when the row's action is called with a kit_turn, and it reports
 * through the status passed in with it. show_scan stands apart from the rows and is meant to
 * follow a command that has replaced the data by a scan.
 */
#include "calibration/interfaces/calibration_rows.h"

#include "calibration/beam_centre/beam_centre_menu.h"
#include "calibration/cake/cake_menu.h"
#include "calibration/calibrant/calibrant_command.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/page_regions.h"

namespace talvo {

kit_row beam_centre_row() {
  return interface_row("BEAM CENTRE", "BEAM CENTRE: Determine beam centre by a choice of methods",
                       kit_redraw::menu_only, [](kit_turn& t, int32_t& status) {
                         int32_t method = 0;
                         float radius1 = 0.0f;
                         float radius2 = 0.0f;
                         float angle = 0.0f;
                         float error = 0.0f;
                         TVO_BEAMCENTRE(true, t.data, true, method, t.experiment, radius1, radius2, angle, error,
                                        status);
                       });
}

kit_row calibrant_row(bool display_when_refused) {
  kit_row row = interface_row("CALIBRANT", "CALIBRANT: Refine wavelength, distance, tilt, etc from powder",
                              kit_redraw::menu_only,
                              [](kit_turn& t, int32_t& status) { TVO_CALIBRANT(t.data, t.experiment, status); });
  row.display_when_refused = display_when_refused;
  return row;
}

// The action keeps a reference, so the integer passed in must outlive the row, and a later change
// to it is seen at the next click.
kit_row cake_row(int32_t& lorentz_type) {
  return interface_row("CAKE", "CAKE: Versatile multiple 2-theta scans integration", kit_redraw::menu_only,
                       [&lorentz_type](kit_turn&, int32_t& status) { TVO_CAKE(true, lorentz_type, status); });
}

void show_scan(int32_t& status) {
  GS_SET_AUTODDR(true, true, true, true, status);
  bool line = false;
  bool markers = false;
  bool errors = false;
  GS_INQ_CURVESTYLE(1, line, markers, errors, status);
  // A curve with a line or markers keeps its style. Line, markers and errors of false, false, true
  // become true, false, true, so the error setting survives.
  if (!line && !markers) GS_SET_CURVESTYLE(1, true, markers, errors, status);
}

}  // namespace talvo
