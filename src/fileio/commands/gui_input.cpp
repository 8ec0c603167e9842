#include "fileio/commands/gui_input.h"

#include <algorithm>
#include <cctype>

#include "dialogue/database.h"
#include "dialogue/messages.h"
#include "dialogue/paths.h"
#include "dialogue/status.h"
#include "fileio/commands/override_input.h"
#include "fileio/detector/cbf_image.h"
#include "fileio/detector/tiff_input.h"
#include "fileio/native/native_format.h"
#include "graphics/system/macro_graphics.h"
#include "graphics/system/page_regions.h"
#include "graphics/system/warning_boxes.h"

namespace {

using namespace talvo;

constexpr std::string_view kPosition = "Subroutine FIO_GUI_INPUT V0.1";
// The overload value of plain TIFF input.
constexpr float kTiffOverload = 65334.5f;

const std::vector<std::string> kHelp = {
    "Data for the program main data array is required, normally",
    "input a file stored on disk. The file selection tool will",
    "help you to search directories and find the required file.",
    " ",
    "The following file formats are presently supported:",
    " ",
    "  .cbf: Crystallographic Binary File image format",
    "  .mccd: TIFF format from MAR CCD camera",
    "  .tvo: TALVO format",
    "  .tif: Adobe TIFF format",
    "  .tiff: Adobe TIFF format"};

void record_input(std::string_view format, const std::string& file_name, const IMAGE_RECORD& data,
                  const EXPERIMENT_RECORD& experiment, int32_t& status) {
  int rc = 0;
  IO_SET_RKEYVALUE("#OVERLOAD_VALUE", data.overload_value, rc, status);
  IO_SET_KEYVALUE("#INPUT_FORMAT", static_cast<int>(format.size()), format, rc, status);
  IO_SET_RKEYVALUE("X_PIXEL_SIZE", experiment.x_pixel_size, rc, status);
  IO_SET_RKEYVALUE("Y_PIXEL_SIZE", experiment.y_pixel_size, rc, status);
  std::string directory;
  IO_DIRPATH(file_name, directory, status);
  std::string_view d = trim_blanks(directory);
  if (d.size() > 256) d = d.substr(0, 256);
  IO_SET_KEYVALUE("DEFAULT_OUTPUT_DIRECTORY", static_cast<int>(d.size()), d, rc, status);
}

}  // namespace

namespace talvo {

std::string gui_input_format(std::string_view file_name) {
  const std::string name(trim_blanks(file_name));
  const std::size_t dot = name.find_last_of('.');
  const std::size_t slash = name.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "tvo") return "TALVO STANDARD FORMAT";
  if (extension == "tif" || extension == "tiff" || extension == "mccd") return "TIFF";
  if (extension == "cbf") return "CBF";
  return "";
}

}  // namespace talvo

void FIO_GUI_INPUT(int32_t max_lines, int32_t num_lines, const std::vector<std::string>& prompt, int32_t mode,
                   const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name,
                   talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  (void)input_options;
  if (status_bad_on_entry(status, kPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, FIO_BASE + check, kPosition);

  if (mode == 0) {
    const auto n = static_cast<std::size_t>(std::clamp(std::min(num_lines, max_lines), 0,
                                                        static_cast<int32_t>(prompt.size())));
    const std::vector<std::string> lines(prompt.begin(), prompt.begin() + static_cast<std::ptrdiff_t>(n));
    bool cancelled = false;
    std::string chosen = file_name;
    macro_graphics().GS_FILESELECTION(lines, kHelp, GS_FILE_INPUT, cancelled, chosen, status);
    if (status != STATUS_GOOD) return;
    if (cancelled) {
      data.defined = false;
      return;
    }
    file_name = chosen;
  }

  const std::string format = gui_input_format(file_name);
  if (format.empty()) {
    say("WARNING: Unknown file format");
    return;
  }
  std::string title;
  IO_NODIRPATH(file_name, title, status);
  int32_t result = 1;
  std::string name = file_name;
  if (format == "TALVO STANDARD FORMAT") {
    FIO_IN_TALVO(true, name, data, experiment, result, status);
  } else if (format == "TIFF") {
    FIO_IN_IQ(true, false, false, name, result, data, status);
    data.overload_value = kTiffOverload;
  } else {
    FIO_IN_CBF(true, name, data, experiment, result, status);
  }
  if (result == 0 && status == STATUS_GOOD) data.title = std::string(trim_blanks(title));
  if (result == -1) return;
  if (result != 0) {
    GS_FWARNING(2, 2, {"WARNING: PROBLEM INPUTTING DATA FROM FILE:", file_name}, status);
    return;
  }
  if (status != STATUS_GOOD || data.size.x < 1 || data.size.y < 1) return;

  data.defined = true;
  IO_IMAGE_ROIFULL(data, status);
  FIO_OVERRIDE_INPUT(experiment, status);
  GS_SET_IDR(0.0f, 0.0f, static_cast<float>(data.size.x), static_cast<float>(data.size.y), status);
  record_input(format, file_name, data, experiment, status);
}
