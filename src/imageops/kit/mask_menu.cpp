/*
 * Builds the mask editor's menu as a table of rows and runs it on the current data. TVO_MASK
 * checks the record, passes a region of one column or one row to TVO_1DMASK, and otherwise gives
 * mask_rows to run_kit_loop. A row joins an item, its help line and an action that receives the
 * turn's records and the status. The rows are rebuilt from mask_defined, which decides whether
 * disabling or enabling is offered. mask_menu_items takes its list from the same rows, so the two
 * cannot drift apart.
 */
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fileio/native/mask_files.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/mask_menus.h"
#include "imageops/kit/mask_operations.h"
#include "imageops/kit/mask_shapes.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/kit/kit_state.h"
#include "records/main_state.h"
#include "maths/arrays/arithmetic.h"

using namespace talvo;

namespace {

// Lines are found by the text before the colon, so an item renamed in mask_rows must be renamed
// here too, or its help line comes back empty. "ENABLE MASK" carries its line in its own row.
const std::vector<std::string> kMaskMenuHelp = {"EXIT: Exit from sub-menu",
                                                "?: Display list of commands with short description",
                                                "CLEAR MASK: Un-mask all elements",
                                                "ZOOM IN: Graphical region definition",
                                                "UN-ZOOM: Make region displayed bigger",
                                                "FULL UN-ZOOM: View whole of data image",
                                                "MASK PEAKS (5): Mask out peaks (Diameter 5 pixels)",
                                                "MASK PEAKS (9): Mask out peaks (Diameter 9 pixels)",
                                                "MASK PEAKS (15): Mask out peaks (Diameter 15 pixels)",
                                                "MASK PEAKS (27): Mask out peaks (Diameter 27 pixels)",
                                                "MASK POLYGON: Coordinate definition of region to mask off",
                                                "UN-MASK POLYGON: Coordinate definition of region to un-mask",
                                                "UPDATE DISPLAY: Redraw image, including masked regions",
                                                "Z-SCALING: Automatic or user control of intensity display range",
                                                "MASK ARC: Enter three coordinates plus width to define arc mask",
                                                "THRESHOLD MASK: Use data values to define masked pixels",
                                                "GROW MASK: Mask pixels touching masked pixels",
                                                "INVERT MASK: Set masked elements to un-masked and vice versa",
                                                "LOAD MASK: Input a previously saved mask from a selected file",
                                                "SAVE MASK: Save current mask to a named output file",
                                                "SIGNIFICANT PIXELS: Mask pixels significantly above window average",
                                                "DISABLE MASK: Temporary disable masking (but keep mask)",
                                                "BOOLEAN OPS: Perform boolean operations on main and memory masks"};

// The radius of each peak item, in elements.
float peak_radius(const std::string& item) {
  // TVO_MASKPEAKS compares distances between element centres with this radius, so 2.5 reaches two
  // elements each way from the centre, five across, and 4.55 reaches four each way, nine across.
  if (item == "MASK PEAKS (5)") return 2.5f;
  if (item == "MASK PEAKS (9)") return 4.55f;
  if (item == "MASK PEAKS (15)") return 7.55f;
  if (item == "MASK PEAKS (27)") return 13.55f;
  // With a radius of 0 only the clicked element itself would be masked.
  return 0.0f;
}

// The help line of an item.
std::string mask_help_of(std::string_view item) { return help_line_of(kMaskMenuHelp, item); }

// The rows of the mask menu for the masking flag.
std::vector<kit_row> mask_rows(bool graphical, bool masking_on) {
  // Each row acts on the current data whether or not it holds data; the
  // peak items mask with their own radius.
  const auto row = [](std::string item, kit_redraw redraw, std::function<void(kit_turn&, int32_t&)> action) {
    // The item is copied, not moved, because the same call also reads it for the help lookup and
    // the order in which arguments are evaluated is not fixed.
    return interface_row(item, mask_help_of(item), redraw, std::move(action), false);
  };
  // The first argument picks the shared button and so its action; the second is the text shown and
  // looked up in the help. "FULL" thus appears here as "FULL UN-ZOOM". The item is renamed only
  // after shared_row has found the button, since that throws for a name it does not know.
  const auto shared = [](std::string_view item, std::string_view as) {
    kit_row r = without_data_check(shared_row(item, mask_help_of(std::string(as))));
    r.item = std::string(as);
    return r;
  };
  using enum menu_redraw;
  std::vector<kit_row> rows = {
      shared_row("EXIT", mask_help_of("EXIT")),
      shared_row("?", mask_help_of("?")),
      row("CLEAR MASK", everything,
          [](kit_turn& t, int32_t& s) {
            // The whole defined data, also outside a zoomed region.
            MA_L1VALUE(t.data.dim, REGION_RECORD{1, 1, t.data.size.x, t.data.size.y}, 0, t.data.mask.data(), s);
            // The bytes are zeroed as well as the flag, so "ENABLE MASK" has nothing to bring
            // back. "DISABLE MASK" below clears only the flag, and enabling then restores the same
            // mask.
            t.data.mask_defined = false;
          }),
      shared("ZOOM IN", "ZOOM IN"),
      shared("UN-ZOOM", "UN-ZOOM"),
      shared("FULL", "FULL UN-ZOOM")};
  // The captured pointer refers to a string literal, which lives for the whole run, so the action
  // stays valid after this loop; the radius is looked up when the action runs.
  for (const char* item : {"MASK PEAKS (5)", "MASK PEAKS (9)", "MASK PEAKS (15)", "MASK PEAKS (27)"})
    rows.push_back(
        row(item, everything, [item](kit_turn& t, int32_t& s) { TVO_MASKPEAKS(peak_radius(item), t.data, s); }));
  // One routine serves both polygon items: true writes masked bytes, false clears them, and both
  // leave masking on.
  rows.push_back(row("MASK POLYGON", everything, [](kit_turn& t, int32_t& s) { TVO_MASKPOLYGON(true, t.data, s); }));
  rows.push_back(
      row("UN-MASK POLYGON", everything, [](kit_turn& t, int32_t& s) { TVO_MASKPOLYGON(false, t.data, s); }));
  // Only the redraw.
  rows.push_back(row("UPDATE DISPLAY", everything, [](kit_turn&, int32_t&) {}));
  rows.push_back(shared("Z-SCALING", "Z-SCALING"));
  rows.push_back(row("MASK ARC", everything, [](kit_turn& t, int32_t& s) { TVO_MASKARC(t.data, s); }));
  // The first argument is a constant true, so the comparison is asked through GS_INPL and the
  // longer console warning is not written.
  rows.push_back(
      row("THRESHOLD MASK", everything, [](kit_turn& t, int32_t& s) { TVO_MASKTHRESHOLD(true, t.data, s); }));
  // Captured by value, because the action runs after mask_rows has returned.
  rows.push_back(
      row("GROW MASK", everything, [graphical](kit_turn& t, int32_t& s) { TVO_MASKGROW(graphical, t.data, s); }));
  rows.push_back(row("INVERT MASK", everything, [](kit_turn& t, int32_t& s) { TVO_MASKINVERT(t.data, s); }));
  // Loading and saving are given the same mask_file of the kept state, "talvo.msk" at the start of
  // a run.
  rows.push_back(row("LOAD MASK", everything, [graphical](kit_turn& t, int32_t& s) {
    int32_t code = 0;
    FIO_IN_MASK(graphical, kit_state().mask_file, t.data, code, s);
  }));
  rows.push_back(row("SAVE MASK", everything, [graphical](kit_turn& t, int32_t& s) {
    int32_t code = 0;
    FIO_OUT_MASK(graphical, kit_state().mask_file, t.data, code, s);
  }));
  rows.push_back(
      row("SIGNIFICANT PIXELS", everything, [](kit_turn& t, int32_t& s) { TVO_MASKSIGNIFICANT(t.data, s); }));
  // The last-but-one item offers the opposite of the masking flag.
  if (masking_on)
    rows.push_back(row("DISABLE MASK", everything, [](kit_turn& t, int32_t&) { t.data.mask_defined = false; }));
  else
    rows.push_back(interface_row(
        "ENABLE MASK", "ENABLE MASK: Turn data masking on", everything,
        [](kit_turn& t, int32_t&) { t.data.mask_defined = true; }, false));
  // Only the status is passed on; the sub-menu is not given this turn's records.
  rows.push_back(row("BOOLEAN OPS", everything, [](kit_turn&, int32_t& s) { TVO_GUI_BOOLEAN_OPS(s); }));
  return rows;
}

}  // namespace

namespace talvo {

// The graphical flag is only captured by actions, which are not run here, so either value gives
// the same items.
std::vector<std::string> mask_menu_items(bool masking_on) { return row_items(mask_rows(false, masking_on)); }

}  // namespace talvo

void TVO_MASK(bool graphical, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_MASK ";
  if (status_bad_on_entry(status, kPosition)) return;
  {
    // The reference is confined to this block because the records may be swapped while the menu
    // runs; the functions given to the loop below fetch the pointer anew at each call.
    IMAGE_RECORD& data = *record_pointers().current_data;
    int32_t check = STATUS_GOOD;
    IO_IMAGE_CHECK(data, check);
    // The check has its own status so that its code can be moved into this program's range: a
    // check of 5 is reported as TVO_BASE + 5.
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
    // The ends are inclusive, so equal start and end mean a single column or row. This is tested
    // on entry only, before the loop starts.
    if (data.roi.x_start == data.roi.x_end || data.roi.y_start == data.roi.y_end)
      return TVO_1DMASK(graphical, *record_pointers().current_experiment, data, status);
  }
  kit_interface ui;
  // A function rather than a fixed list, so that each call sees the masking flag as the last
  // action left it.
  ui.rows = [graphical] { return mask_rows(graphical, record_pointers().current_data->mask_defined); };
  ui.draw_display = from_second_turn([](int32_t& s) { GS_MPLOT(*record_pointers().current_data, s); });
  ui.layout = {FILL_ACROSS_ROWS, 4, 12, 17, true};
  ui.read_out_without_data = true;
  ui.before = sub_menu_other_input;
  ui.turn_ends = sub_menu_turn_ends;
  kit_context context;
  // Works together with without_data_check on the zoom rows: the row lets the choice through, and
  // this lets "UN-ZOOM" and "FULL" change the region of an empty record. The context's record
  // functions stay unset, which selects the current data and experiment.
  context.zoom_without_data = true;
  run_kit_loop(ui, context, status);
}
