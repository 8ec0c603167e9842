#include "graphics/system/session/postscript_output.h"

#include <cerrno>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/outputs/text_output_failure.h"
#include "dialogue/outputs/unwritable_reason.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "dialogue/files/text_units.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/input/input_protocol.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/widgets/text_entry.h"
#include "graphics/system/widgets/window_format.h"

using namespace talvo;

namespace talvo {

int32_t gs_postscript_device(int32_t window_format, bool colour, float x_extent, float y_extent) {
  bool landscape = window_format == GS_FORMAT_LANDSCAPE;
  if (window_format != GS_FORMAT_PORTRAIT && window_format != GS_FORMAT_LANDSCAPE) {
    landscape = y_extent > 0.0f && x_extent / y_extent > 1.001f;
  }
  if (colour) return landscape ? PG_DEVICE_PS_COLOUR_LANDSCAPE : PG_DEVICE_PS_COLOUR_PORTRAIT;
  return landscape ? PG_DEVICE_PS_GREY_LANDSCAPE : PG_DEVICE_PS_GREY_PORTRAIT;
}

}  // namespace talvo

void GS_OPEN_PS(std::string_view file_name, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_OPEN_PS ";
  if (status_bad_on_entry(status, POSITION)) return;
  const std::string name(trim_blanks(file_name));
  if (name.find_first_not_of(' ') == std::string::npos) return status_fail(status, GS_BASE + 33, POSITION);
  if (gs_store().postscript_file_open) return;

  int32_t format = 0;
  float x_extent = 0.7071f;
  float y_extent = 1.0f;
  GS_INQ_WINDOWFORMAT(format, x_extent, y_extent, status);
  const int32_t device = gs_postscript_device(format, gs_store().postscript_colour, x_extent, y_extent);

  errno = 0;
  const int code = unit_open(GS_POSTSCRIPT_UNIT, name, UnitMode::Replace);
  if (code != UNIT_OK) {
    // The file and the reason, then the open's own lines with the system's
    // error number.
    const int error = errno;
    IO_WRITE(unwritable_warning("PostScript file", name, unwritable_reason(name)), status);
    for (const std::string& line : {std::string(" "), std::string("ERROR: Failed to open ASCII text file. May be you do not"),
                                    std::string("       have write permission. "), std::string(" "),
                                    "       IOSTAT = " + format_i(error, 8),
                                    std::string("       (This value is system dependent; see system documentation.)"),
                                    std::string(" ")})
      IO_WRITE(line, status);
    return status_fail(status, IO_BASE + 1000, POSITION);
  }
  // The driver's last line is stepped back over at the close, in a named
  // pipe too.
  unit_keep_last_line(GS_POSTSCRIPT_UNIT);
  // The driver writes the text height into the prolog: a run that has not
  // drawn any text yet starts the file with the page's standard height.
  if (!(pg_table().text_height > 0.0f)) PG_TEXTHEIGHT(1.0f / 60.0f, status);
  PG_OPEN_WK(GS_POSTSCRIPT_WORKSTATION, GS_POSTSCRIPT_UNIT, device, status);
  if (status != STATUS_GOOD) {
    unit_discard(GS_POSTSCRIPT_UNIT);
    IO_STATUS_SAVE(POSITION);
    return;
  }
  gs_store().postscript_file_open = true;
}

void GS_ON_PRINT(bool gui, bool& open, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_ON_PRINT ")) return;
  open = false;
  if (!gs_store().postscript_file_open) {
    std::string name;
    int32_t num_chars = 0;
    const std::vector<std::string> help{"File to store graphics"};
    const std::vector<std::string> error{"Enter <RETURN> for no file storage"};
    const char* prompt = "Enter name of PostScript output file or <RETURN>";
    // The answer is taken as typed; "?" and "HELP" ask for the help line, as
    // at every other prompt, and never name a file.
    constexpr int32_t kAsTypedWithHelp = 11;
    for (;;) {
      name.clear();
      if (gui) {
        GS_INPS(false, prompt, 1, help, 1, error, kAsTypedWithHelp, num_chars, name, status);
      } else {
        int length = 0;
        IO_INPS(false, prompt, 1, help, 1, error, kAsTypedWithHelp, length, name, status);
      }
      if (status != STATUS_GOOD) return;
      const std::string answer = to_upper(trim_blanks(name));
      if (answer != "?" && answer != "HELP") break;
      // The help box adds nothing to the recorded macro: replayed, the
      // recorded "?" shows the help and the next line answers.
      const bool recording = gs_pause_recording();
      GS_MESSAGE(help, status);
      gs_resume_recording(recording);
      if (status != STATUS_GOOD) return;
    }
    if (!trim_blanks(name).empty()) GS_OPEN_PS(name, status);
    if (status != STATUS_GOOD) return;
  }
  open = gs_store().postscript_file_open;
  if (!open) return;
  IO_WRITE("INFO: Writing graphics file: Please wait", status);
  PG_DEACTIVATE_WK(GS_WINDOW_WORKSTATION, status);
  PG_ACTIVATE_WK(GS_POSTSCRIPT_WORKSTATION, status);
}

void GS_OFF_PRINT(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_OFF_PRINT ")) return;
  PG_UPDATE(GS_POSTSCRIPT_WORKSTATION, 0, status);
  PG_DEACTIVATE_WK(GS_POSTSCRIPT_WORKSTATION, status);
  PG_ACTIVATE_WK(GS_WINDOW_WORKSTATION, status);
}

void GS_CLOSE_PS(int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_CLOSE_PS ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_store().postscript_file_open) return;
  PG_CLOSE_WK(GS_POSTSCRIPT_WORKSTATION, status);
  // The driver's last line prepares a page that never comes: the end line
  // takes its place.
  unit_backspace(GS_POSTSCRIPT_UNIT);
  IO_WRITE_FILE(GS_POSTSCRIPT_UNIT, "% End of PostScript file", status);
  if (unit_close(GS_POSTSCRIPT_UNIT) != UNIT_OK && status == STATUS_GOOD) {
    report_text_output_failure(GS_POSTSCRIPT_UNIT, "PostScript file");
    status_fail(status, IO_BASE + 1010, POSITION);
  }
  gs_store().postscript_file_open = false;
}
