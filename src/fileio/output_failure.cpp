/*
 * Turns a failed output into a report of the file and the reason, shown as a graphical warning box
 * or a console line. The public functions choose title and reason and pass through one shared
 * helper, except a failed header of a pair, which goes to the text output report. Success paths
 * report nothing.
 */
#include "fileio/output_failure.h"

#include <cerrno>

#include "dialogue/console/messages.h"
#include "dialogue/outputs/paired_outputs.h"
#include "dialogue/outputs/text_output_failure.h"
#include "dialogue/outputs/unwritable_reason.h"
#include "dialogue/outputs/write_failure.h"
#include "fileio/fileio_state.h"
#include "graphics/system/session/macro_graphics.h"

namespace talvo {

namespace {

void report(bool graphical, std::string_view title, std::string_view what, const std::string& path,
            const std::string& reason, int32_t& status) {
  // The lines are kept in the shared state on the console path too, and each report replaces those
  // of the one before.
  std::vector<std::string>& lines = fileio_state().output_failure_lines;
  lines = {std::string(title), path, reason_line(reason)};
  if (graphical)
    macro_graphics().GS_FWARNING(lines, status);
  else
    say(unwritable_warning(what, path, reason));
}

}  // namespace

void report_unopened_output(bool graphical, std::string_view what, const std::string& path, int32_t& status) {
  report(graphical, "ERROR IN OPENING FILE", what, path, unwritable_reason(path), status);
}

void report_untranslated_output(bool graphical, std::string_view what, const std::string& name, int32_t& status) {
  report(graphical, "PROBLEM WITH FILE DIRECTORY PATH (NO DIRECTORY ?)", what, name, unwritable_reason(name), status);
  // Console only: the box already says this in its title.
  if (!graphical) say(PATH_PROBLEM_LINE);
}

bool refused_without_name(bool graphical, std::string_view what, std::string_view name, int32_t& status) {
  if (!trim_blanks(name).empty()) return false;
  // The empty path replaces a name of blanks, so "  " and "" give the same report.
  report_unopened_output(graphical, what, "", status);
  return true;
}

void report_failed_output(bool graphical, std::string_view what, const std::string& path, int error,
                          int32_t& status) {
  report(graphical, "ERROR IN WRITING OUTPUT FILE", what, path, write_failure_reason(error), status);
}

void report_held_outputs(replacement_batch& batch, bool graphical, std::string_view what, int32_t& status) {
  for (const held_replacement_failure& failure : batch.finish()) {
    int32_t box = STATUS_GOOD;
    // Once a failure has left status bad, later ones get a fresh good status, so each is still
    // reported and the first bad status is kept.
    report_failed_output(graphical, what, failure.target, failure.error, status == STATUS_GOOD ? status : box);
  }
}

int commit_reported_pair(file_replacement& data, file_replacement& header, bool graphical,
                         const paired_output_names& names, int32_t& status) {
  switch (commit_pair(data, header)) {
    case pair_failure::none:
      return 0;
    case pair_failure::data:
      report_failed_output(graphical, names.data_kind, names.data_path, errno, status);
      return 1;
    case pair_failure::header:
      // A lost header leaves status untouched, so the caller learns of it from the 2 alone.
      report_text_output_failure(names.header_kind, names.header_path, errno);
      return 2;
  }
  return 0;
}

}  // namespace talvo
