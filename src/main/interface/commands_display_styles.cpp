// The keyboard commands of the colour table and the contour plot.
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/colour_tables.h"
#include "graphics/system/graphs/contours.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/editors/style_editors.h"
#include "main/interface/command_actions.h"
#include "records/main_state.h"

namespace talvo::command {

void colour_table(command_context&, int32_t& status) {
  GS_INP_LUT(status);
  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, status);
  if (status != STATUS_GOOD || style.table < 1 || style.table > GS_NUM_COLOUR_TABLES) return;
  // The next start-up restores the table from the database.
  const std::string name(gs_master_table(style.table).name);
  int code = 0;
  IO_SET_KEYVALUE("COLOUR_TABLE", static_cast<int>(name.size()), name, code, status);
}

void contour_plot(command_context& c, int32_t& status) {
  const IMAGE_RECORD& data = *record_pointers().current_data;
  if (IO_REGION_NY(data.roi) > 1) {
    GS_2DCONTOUR(data, status);
    c.graphics_type = "contour";
  } else {
    // A single row has no contours: it is drawn as a curve.
    const REGION_RECORD& roi = data.roi;
    const std::size_t row = data.index(1, roi.y_start);
    GS_XYSGRAPH(data.dim.x, roi.x_start, roi.x_end, data.XAXIS.data(), data.data.data() + row, data.title,
                data.x_axis_label, data.z_axis_label, status);
    c.graphics_type = "x/y graph";
  }
  GS_UPDATE(status);
}

}  // namespace talvo::command
