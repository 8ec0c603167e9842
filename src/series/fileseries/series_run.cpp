#include "series/fileseries/series_run.h"

#include <algorithm>
#include <new>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/graphs/plot_data.h"
#include "series/fileseries/file_identity.h"
#include "series/fileseries/fileseries_state.h"

namespace talvo {

namespace {

constexpr std::size_t kBoxName = 80;

}  // namespace

bool series_entry_checked(const IMAGE_RECORD& current, std::string_view position, int32_t& status) {
  if (current.dim.x < 1) {
    status_fail(status, TVO_BASE + 1, position);
    return false;
  }
  if (current.dim.y < 1) {
    status_fail(status, TVO_BASE + 2, position);
    return false;
  }
  return true;
}

void series_pause(float seconds, int32_t& status) {
  const fileseries_pause pause = fileseries_state().pause;
  if (pause != nullptr)
    pause(seconds, status);
  else
    IO_SLEEP(seconds, status);
}

void series_started(int32_t& status) {
  macro_graphics().GS_BACKGROUND(status);
  macro_graphics().GS_FPROMPT({"AUTOMATIC SEQUENCE INPUT STARTED"}, status);
  macro_graphics().GS_UPDATE(status);
}

namespace {

// How the input of a member is shown: the "INPUTTING FILE:" box before it
// and the "INFO: Input" line after it, the line alone, or nothing, for a
// series that shows its own.
enum class member_notice { box_and_line, line, none };

member_notice notice_of(bool show_box) { return show_box ? member_notice::box_and_line : member_notice::line; }

// The sizes a member's image may have, and how the warning for one left out
// reads: naming the file's own size and the first file's, or saying only
// that it is larger (the sum's words).
struct member_sizes {
  image_size_rule rule = image_size_rule::any;
  image_file_size size;
  bool larger_words = false;
};

// The warning for a member left out for its size, naming the file's own
// size and the first file's.
void size_warning(const std::string& name, const member_sizes& sizes, const image_file_size& file, int32_t& status) {
  const std::string own = "WARNING: The file " + name + " is " + std::to_string(file.x) + " by " +
                          std::to_string(file.y) + " pixels, ";
  const std::string first = std::to_string(sizes.size.x) + " by " + std::to_string(sizes.size.y);
  IO_WRITE(own + (sizes.larger_words ? "larger than the " + first + " of" : "not " + first + " as") +
               " the first file of the series",
           status);
}

// The member read; a file whose image the rule does not take is left out
// with a warning, its record marked undefined like that of a file that
// could not be read. The readers give the image's size from the file's
// header before they read the data, and stop there when the rule does not
// take it; for a file whose reader does not give it, the size read is
// compared.
bool member_read(const INPUT_OPTIONS_BLOCK& options, const std::string& name, member_notice notice,
                 const member_sizes& sizes, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status != STATUS_GOOD) return false;
  if (notice == member_notice::box_and_line) {
    macro_graphics().GS_FPROMPT({"INPUTTING FILE:", name.substr(0, kBoxName)}, status);
    macro_graphics().GS_UPDATE(status);
  }
  data.defined = false;
  std::string file_name = name;
  const image_size_watch watch(sizes.rule, sizes.size);
  FIO_GUI_INPUT({}, FIO_INPUT_NAMED_FILE, options, file_name, data, experiment, status);
  // A file that cannot be read is the member's failure, not the run's.
  if (status != STATUS_GOOD && status != STATUS_USER_ESCAPE) {
    IO_STATUS_RESET(status);
    data.defined = false;
  }
  if (status != STATUS_GOOD) return false;
  const image_file_size file = watch.found().value_or(image_file_size{data.size.x, data.size.y});
  if (watch.refused() || (data.defined && !image_size_taken(sizes.rule, sizes.size, file))) {
    size_warning(name, sizes, file, status);
    data.defined = false;
    return false;
  }
  if (!data.defined) return false;
  if (notice != member_notice::none) IO_WRITE("INFO: Input " + name, status);
  return true;
}

}  // namespace

bool series_member_read(const INPUT_OPTIONS_BLOCK& options, const std::string& name, bool show_box,
                        IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t& status) {
  return member_read(options, name, notice_of(show_box), {}, data, experiment, status);
}

bool series_member_of_size_read(const INPUT_OPTIONS_BLOCK& options, const std::string& name, bool show_box,
                                const image_file_size& size, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment,
                                int32_t& status) {
  return member_read(options, name, notice_of(show_box), {image_size_rule::equal, size}, data, experiment, status);
}

bool series_member_no_larger_read(const INPUT_OPTIONS_BLOCK& options, const std::string& name, bool show_box,
                                  const image_file_size& size, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment,
                                  int32_t& status) {
  return member_read(options, name, notice_of(show_box), {image_size_rule::within, size}, data, experiment, status);
}

bool series_member_within_size_read(const INPUT_OPTIONS_BLOCK& options, const std::string& name, bool show_box,
                                    const image_file_size& size, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment,
                                    int32_t& status) {
  return member_read(options, name, notice_of(show_box), {image_size_rule::within, size, true}, data, experiment,
                     status);
}

bool series_member_of_size_read_unshown(const INPUT_OPTIONS_BLOCK& options, const std::string& name,
                                        const image_file_size& size, IMAGE_RECORD& data,
                                        EXPERIMENT_RECORD& experiment, int32_t& status) {
  return member_read(options, name, member_notice::none, {image_size_rule::equal, size}, data, experiment, status);
}

bool take_series_mask(const IMAGE_RECORD& record, series_mask& mask) {
  mask.defined = record.mask_defined;
  try {
    mask.flags = record.mask;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void restore_series_mask(const series_mask& mask, IMAGE_RECORD& record) {
  // The record keeps its arrays: a mask of other dimensions is not its own.
  if (mask.flags.size() != record.mask.size()) return;
  std::copy(mask.flags.begin(), mask.flags.end(), record.mask.begin());
  record.mask_defined = mask.defined;
}

void series_background_read(const INPUT_OPTIONS_BLOCK& options, std::string& file_name, IMAGE_RECORD& background,
                            EXPERIMENT_RECORD& experiment, int32_t& status) {
  for (bool confirmed = false; !confirmed && status == STATUS_GOOD;) {
    FIO_GUI_INPUT({"SELECT FILE CONTAINING BACKGROUND IMAGE", "(click on \"HELP\" for list of formats)"},
                  FIO_INPUT_SELECTION, options, file_name, background, experiment, status);
    if (status != STATUS_GOOD) return;
    background.title = "Background";
    if (background.defined) GS_MPLOT(background, status);
    confirmed = false;
    macro_graphics().GS_INPL({"FILE O.K."}, {"Enter \"YES\" if the file is O.K."}, confirmed, status);
  }
}

void series_member_missing(std::string_view name, int32_t& status) {
  IO_WRITE("WARNING: File not input: " + std::string(name), status);
}

std::string series_output_name(std::string_view input_name, std::string_view extension, int32_t& status) {
  int return_code = 0;
  std::string output;
  IO_FILEEXTENSION(trim_blanks(input_name), trim_blanks(extension), return_code, output, status);
  return std::string(trim_blanks(output));
}

bool series_outputs_clear(const TVO_FILE_SERIES& series, std::string_view extension, int32_t& status) {
  const int32_t n = series_member_count(series);
  std::vector<std::string> members;
  members.reserve(static_cast<std::size_t>(n));
  for (int32_t k = 0; k < n && status == STATUS_GOOD; ++k) members.push_back(series_member_name(series, k, status));
  // Each name's identity is worked out once, so the check grows with the
  // length of the series and not with its square.
  file_identities identities;
  file_identity_set inputs;
  for (const std::string& member : members) inputs.insert(identities.of(member));
  for (const std::string& member : members) {
    if (member.empty()) continue;
    const std::string output = series_output_name(member, extension, status);
    if (!inputs.holds(identities.of(output))) continue;
    IO_WRITE("WARNING: The output file " + output + " would replace an input image of the series", status);
    macro_graphics().GS_FWARNING({"THE OUTPUT FILES WOULD REPLACE INPUT IMAGES",
                                  "OF THE SERIES: CHOOSE ANOTHER FILE EXTENSION",
                                  "(NOTHING HAS BEEN WRITTEN)"},
                                 status);
    return false;
  }
  return true;
}

void show_profile(int32_t points, const float* x, const float* y, std::string_view title, std::string_view x_label,
                  int32_t& status) {
  if (status != STATUS_GOOD) return;
  int32_t open_status = STATUS_GOOD;
  if (!PG_INQ_OPEN(open_status)) return;
  int32_t draw_status = STATUS_GOOD;
  GS_XYSGRAPH(points, 1, points, x, y, title, x_label, "Intensity", draw_status);
}

void series_timing_report(std::string_view lead, double seconds, int32_t x_size, int32_t y_size, int64_t images,
                          bool per_day, int32_t& status) {
  const double rate = seconds > 0.0 ? 2.0 * static_cast<double>(x_size) * static_cast<double>(y_size) *
                                          static_cast<double>(images) * 60.0 / 1048576.0 / seconds
                                    : 0.0;
  IO_WRITE(std::string(lead) + format_f(seconds, 12, 3) + " seconds", status);
  IO_WRITE("INFO: Assuming 16 bit, " + format_f(rate, 12, 2) + " MBytes of input data processed per minute", status);
  IO_WRITE("      equivalent to " + format_f(rate * 60.0 / 1024.0, 12, 2) + " GBytes per hour", status);
  if (per_day)
    IO_WRITE("      equivalent to " + format_f(rate * 1440.0 / 1048576.0, 12, 2) + " TBytes per day", status);
}

}  // namespace talvo
