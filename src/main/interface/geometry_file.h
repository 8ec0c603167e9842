// The geometry file: the main geometry values of the current experiment
// record and the region of interest of the current data, kept in a text
// file of "KEY = value" lines in the record's own units (metres, radians,
// pixels), and read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Asks for the file name and writes the geometry file. The file is written
// under a temporary name in the same folder and renamed over the old one
// when every line has reached it; a failure is reported and the old file
// kept.
void TVO_SAVEGEOMETRY(const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment,
                      int32_t& status);

// Asks for the file name and reads a geometry file into the experiment
// record and the region of interest of the data. Keys may come in any order
// and any subset; lines that do not parse and values that do not convert
// are skipped. A region that would not lie inside the data array is not
// taken: the region stays as it was, with a warning.
void TVO_LOADGEOMETRY(talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

namespace talvo {

inline constexpr int GEOMETRY_UNIT = 20;
inline constexpr const char* GEOMETRY_HEADER = "! TALVO Experimental Geometry Parameter File";

// The file names the two commands offer as defaults, kept for the run.
struct geometry_file_state {
  std::string save_file = "talvo.geo";
  std::string load_file = "talvo.geo";
};

geometry_file_state& geometry_files();

// For tests: both names back to "talvo.geo".
void geometry_files_reset_for_tests();

// The 15 lines of the file for a record and a region.
std::vector<std::string> geometry_file_lines(const EXPERIMENT_RECORD& experiment, const REGION_RECORD& region);

}  // namespace talvo
