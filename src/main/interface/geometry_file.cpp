/*
 * Saves the main geometry values and the region of interest as "KEY = value" text and reads them
 * back. Saving builds the lines from the records and replaces the file in one step. Loading checks
 * the header, collects the values in working copies through two tables of keys, and then hands
 * over the experiment values, and the region only if it fits the data. Both commands keep their
 * file names in the interface state, so each answer becomes the next default.
 */
#include "main/interface/geometry_file.h"

#include <cstdio>
#include <string_view>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/outputs/replace_file.h"
#include "dialogue/outputs/text_output_failure.h"
#include "dialogue/outputs/unwritable_reason.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "dialogue/text/tokens.h"
#include "main/interface/interface_state.h"

using namespace talvo;

namespace {

constexpr std::string_view kSavePosition = "Subroutine TVO_SAVEGEOMETRY V0.2";
constexpr std::string_view kLoadPosition = "Subroutine TVO_LOADGEOMETRY V0.3";
// A line with more tokens than this is passed over as a whole, not cut short.
constexpr int kGeometryMaxTokens = 20;
constexpr std::size_t kGeometryTokenLength = 80;

std::string real_line(std::string_view key, float value) { return std::string(key) + " = " + format_g(value, 12, 5); }
std::string element_line(std::string_view key, int32_t value) {
  return std::string(key) + " = " + format_i(value, 10);
}

// The real keys of the file and the record field each one fills.
struct real_key {
  std::string_view key;
  // Pointers to members let one loop in read_line fill any field, so a new real value needs a row
  // in the table and a line in geometry_file_lines, with the same spelling of the key.
  float EXPERIMENT_RECORD::*field;
  bool EXPERIMENT_RECORD::*flag;  // set when the value converts; nullptr for none
};

// Where a group has several values, one key carries its flag: X_BEAM_CENTRE sets
// beam_centre_defined, while a file with Y_BEAM_CENTRE alone changes y_beam and leaves the flag as
// it was.
constexpr real_key kRealKeys[] = {
    {"WAVELENGTH", &EXPERIMENT_RECORD::wavelength, &EXPERIMENT_RECORD::wavelength_defined},
    {"SAMPLE_DISTANCE", &EXPERIMENT_RECORD::sample_distance, &EXPERIMENT_RECORD::distance_defined},
    {"TILT_ROTATION", &EXPERIMENT_RECORD::tilt_plane_rotation, &EXPERIMENT_RECORD::tilt_defined},
    {"TILT_ANGLE", &EXPERIMENT_RECORD::tilt_angle, nullptr},
    {"DETECTOR_ROTATION", &EXPERIMENT_RECORD::detector_rotation, nullptr},
    {"X_BEAM_CENTRE", &EXPERIMENT_RECORD::x_beam, &EXPERIMENT_RECORD::beam_centre_defined},
    {"Y_BEAM_CENTRE", &EXPERIMENT_RECORD::y_beam, nullptr},
    {"X_PIXEL_SIZE", &EXPERIMENT_RECORD::x_pixel_size, nullptr},
    {"Y_PIXEL_SIZE", &EXPERIMENT_RECORD::y_pixel_size, nullptr},
};

struct element_key {
  std::string_view key;
  int32_t REGION_RECORD::*field;
};

constexpr element_key kElementKeys[] = {
    {"X_START_ELEMENT", &REGION_RECORD::x_start},
    {"Y_START_ELEMENT", &REGION_RECORD::y_start},
    {"X_END_ELEMENT", &REGION_RECORD::x_end},
    {"Y_END_ELEMENT", &REGION_RECORD::y_end},
};

// One "KEY = value" line into the record or the region; anything else is
// passed over.
void read_line(std::string_view line, EXPERIMENT_RECORD& e, REGION_RECORD& region, bool& region_given) {
  // The status is local, so a line that cannot be split or converted is skipped without failing
  // the whole load.
  int32_t status = STATUS_GOOD;
  bool all_fitted = false;
  int num_tokens = 0;
  std::vector<std::string> tokens;
  IO_TOKENS(line, kGeometryMaxTokens, all_fitted, num_tokens, tokens, status);
  // The key is the first token and the value the third. The second, where a written file has the
  // equals sign, is not examined, and tokens after the third are ignored.
  if (status != STATUS_GOOD || !all_fitted || num_tokens < 3) return;
  const std::string key = tokens[0].substr(0, kGeometryTokenLength);
  const std::string value = tokens[2].substr(0, kGeometryTokenLength);
  for (const real_key& k : kRealKeys) {
    if (key != k.key) continue;
    bool ok = false;
    float v = 0.0f;
    IO_TOKTR(value, ok, v, status);
    // A value that does not convert leaves both the field and its flag as they were.
    if (ok) {
      e.*k.field = v;
      if (k.flag) e.*k.flag = true;
    }
    return;
  }
  for (const element_key& k : kElementKeys) {
    if (key != k.key) continue;
    bool ok = false;
    int32_t v = 0;
    IO_TOKTI(value, ok, v, status);
    if (ok) {
      region.*k.field = v;
      // One converted key is enough to make the region count as given; the elements not named in
      // the file keep the values the caller started with.
      region_given = true;
    }
    return;
  }
}

bool region_inside(const DIM_RECORD& dim, const REGION_RECORD& r) {
  // Elements count from 1 and both ends belong to the region. With dim.x = 100, a range of 1 to
  // 100 passes, as does 100 to 100, while 0 to 50, 1 to 101 and 60 to 50 are refused.
  return 1 <= r.x_start && r.x_start <= r.x_end && r.x_end <= dim.x && 1 <= r.y_start && r.y_start <= r.y_end &&
         r.y_end <= dim.y;
}

// Writes the lines under a temporary name beside the file and renames it over
// the file: true when every line reached the disk.
bool write_file(const std::string& file_name, const std::vector<std::string>& lines, int32_t& status) {
  int translate_code = 0;
  std::string target;
  IO_TRANS_PATH(file_name, translate_code, target, status);
  if (status != STATUS_GOOD) return false;
  // A name that cannot be translated gives a warning and false but leaves the status good, so the
  // session goes on. The reason is worked out from the typed name if the translation failed,
  // otherwise from the target.
  if (translate_code != 0 || target.empty()) {
    IO_WRITE(unwritable_warning("geometry file", file_name,
                                unwritable_reason(translate_code != 0 ? std::string(trim_blanks(file_name)) : target)),
             status);
    return false;
  }
  int open_code = 1;
  switch (replace_text_file(GEOMETRY_UNIT, target, lines, open_code, status)) {
    case replace_result::written: return true;
    case replace_result::not_opened:
      // The warning is for a refusal with a good status; if the status is already bad, it carries
      // the failure to the caller instead.
      if (status == STATUS_GOOD) IO_WRITE(unwritable_warning("geometry file", target, unwritable_reason(target)), status);
      return false;
    case replace_result::not_written: report_text_output_failure(GEOMETRY_UNIT, "geometry file"); return false;
  }
  return false;
}

}  // namespace

namespace talvo {

geometry_file_state& geometry_files() { return interface_state().geometry_files; }

void geometry_files_reset_for_tests() { interface_state().geometry_files = geometry_file_state{}; }

// The header has to be the first line, because the loader compares that line before anything else.
// The blank line after it has too few tokens and is passed over by read_line.
std::vector<std::string> geometry_file_lines(const EXPERIMENT_RECORD& e, const REGION_RECORD& roi) {
  return {GEOMETRY_HEADER,
          " ",
          real_line("WAVELENGTH", e.wavelength),
          real_line("SAMPLE_DISTANCE", e.sample_distance),
          real_line("TILT_ROTATION", e.tilt_plane_rotation),
          real_line("TILT_ANGLE", e.tilt_angle),
          real_line("DETECTOR_ROTATION", e.detector_rotation),
          real_line("X_BEAM_CENTRE", e.x_beam),
          real_line("Y_BEAM_CENTRE", e.y_beam),
          real_line("X_PIXEL_SIZE", e.x_pixel_size),
          real_line("Y_PIXEL_SIZE", e.y_pixel_size),
          element_line("X_START_ELEMENT", roi.x_start),
          element_line("Y_START_ELEMENT", roi.y_start),
          element_line("X_END_ELEMENT", roi.x_end),
          element_line("Y_END_ELEMENT", roi.y_end)};
}

}  // namespace talvo

void TVO_SAVEGEOMETRY(const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, kSavePosition)) return;
  IO_IMAGE_CHECK(data, status);
  if (status != STATUS_GOOD) {
    // The code from the image check is moved up by TVO_BASE: a check result of 3 is reported as
    // TVO_BASE + 3.
    status_fail(status, TVO_BASE + status, kSavePosition);
    return;
  }
  // This is a reference to the kept name, so the answer to the prompt is also the default at the
  // next save.
  std::string& file_name = geometry_files().save_file;
  IO_INPSTRING(true, "GEOMETRY FILE NAME", 1, {"Enter Name of file to save geometrical values"}, 1,
               {"Unacceptable input"}, 11, file_name, status);
  if (status != STATUS_GOOD) return;
  // A file that could not be written has been named with the reason; an
  // old file stays as it was.
  write_file(file_name, geometry_file_lines(experiment, data.roi), status);
}

void TVO_LOADGEOMETRY(IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, kLoadPosition)) return;
  std::string& file_name = geometry_files().load_file;
  int length = 0;
  IO_INPS(true, "GEOMETRY FILE NAME", 1, {"Enter Name of file containing geometrical values"}, 1,
          {"Unacceptable input"}, 11, length, file_name, status);
  if (status != STATUS_GOOD) return;
  // The opening gets its own copy, so the name kept as the default stays as the prompt left it.
  std::string open_name = file_name;
  int open_code = 1;
  IO_OPEN_ASCIIFILE(false, "READ", GEOMETRY_UNIT, open_name, open_code, status);
  if (status != STATUS_GOOD) return;
  if (open_code != 0) {
    IO_WRITE("WARNING: File not found", status);
    return;
  }

  // Lines are read at the unit itself: the end of the file is where reading
  // stops, not an error to be recorded.
  std::string line;
  // The unit is closed on this way out as well, since each load uses the same unit number.
  if (unit_read_line(GEOMETRY_UNIT, line) != UNIT_OK || trim_blanks(line) != GEOMETRY_HEADER) {
    unit_close(GEOMETRY_UNIT);
    IO_WRITE("WARNING: File is not a TALVO geometry file", status);
    return;
  }
  // Values go into copies because keys may come in any order and a region can only be judged when
  // complete. With a present x range of 1 to 100, a file giving 150 and then 200 passes through
  // 150 to 100, which would be refused if tested line by line.
  EXPERIMENT_RECORD read = experiment;
  REGION_RECORD region = data.roi;
  bool region_given = false;
  while (unit_read_line(GEOMETRY_UNIT, line) == UNIT_OK) read_line(line, read, region, region_given);
  unit_close(GEOMETRY_UNIT);
  // The experiment values are taken before the region is tested, so a region that is refused does
  // not hold them back.
  experiment = read;
  if (!region_given) return;
  if (region_inside(data.dim, region)) {
    data.roi = region;
  } else {
    IO_WRITE("WARNING: The region in the file lies outside the data array; the region is unchanged", status);
  }
}
