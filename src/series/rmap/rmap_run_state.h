// What the map routines keep between calls for the rest of the run: the
// section offered by the next transfer, the running angles of the series
// mapping with their steps, the dark-current choice, and the name of the
// volume file written last.
#pragma once

#include <cstdint>
#include <string>

namespace talvo {

// Diffractometer angles of an image, radians.
struct rmap_angles {
  double chi = 0.0;
  double phi = 0.0;
  double omega = 0.0;
  double two_theta = 0.0;
};

struct rmap_run_state {
  int32_t transfer_section = 1;

  // Angles of the next member of a series and their change from one member
  // to the next (0.1 degree of phi to begin with).
  rmap_angles start;
  rmap_angles delta{0.0, 0.0017453292, 0.0, 0.0};

  bool subtract_dark = true;
  std::string dark_file = "dark_current.cbf";

  std::string volume_file;
};

rmap_run_state& rmap_run();

}  // namespace talvo
