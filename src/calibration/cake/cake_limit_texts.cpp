/*
 * Builds the explanation lines shown while a limit of the region is asked. The start and outer
 * texts are fixed, so each is made once, on the first call, and returned by reference; the end and
 * inner texts take wording from the caller and are returned by value.
 */
#include "calibration/cake/cake_limit_texts.h"

namespace talvo {

const std::vector<std::string>& cake_start_info() {
  static const std::vector<std::string> info = {"Click on a coordinate to define the starting",
                                                "azimuth of the region to be transformed to",
                                                "2-theta or other scans. If you click in the",
                                                "message box (yellow, therefore active), then",
                                                "the X-axis (azimuth 0.0) will be used as the",
                                                "start of the region."};
  return info;
}

std::vector<std::string> cake_end_info(std::string_view last_line) {
  // The view is copied into a string of its own, so the caller's text need not outlive the call.
  return {"Click on a coordinate to define the end", "azimuth of the region to be transformed to",
          "2-theta or other scans. If you click in the", "message box (yellow, therefore active), then",
          std::string(last_line)};
}

std::vector<std::string> cake_inner_info(std::string_view first_line, std::string_view second_line) {
  // The caller's two lines must lead into the fixed third line, which continues their sentence.
  return {std::string(first_line),
          std::string(second_line),
          "in the prompt box (yellow therefore active) the beam",
          "centre will be used and the output scans will be",
          "defined starting from 0.0 angle or radius in the",
          "2-theta / radial direction."};
}

const std::vector<std::string>& cake_outer_info() {
  static const std::vector<std::string> info = {"Click on coordinate to define outer limit",
                                                "of \"cake\" region to be transformed."};
  return info;
}

}  // namespace talvo
