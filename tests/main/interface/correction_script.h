// What the end-to-end runs of the detector corrections share: their frames
// and splines written by the program's own writers, the answers to the
// correction form, and the reading of the text files the runs write.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/console/stdin_reader.h"
#include "dialogue/records.h"
#include "distortion/distortion_types.h"
#include "distortion/spline_file.h"
#include "fileio/native/native_format.h"

namespace talvo::test {

// The image written in the native format to the file named, with a
// detector of 100 micron pixels; the writer asks for the name. False when
// it did not write the file.
inline bool write_native_frame(const std::filesystem::path& file, const IMAGE_RECORD& image, int32_t& status) {
  EXPERIMENT_RECORD detector{};
  detector.x_pixel_size = detector.y_pixel_size = 100.0e-6f;
  std::istringstream answer(file.string() + "\n");
  stdin_substitute(&answer);
  int32_t written = -1;
  FIO_OUT_TALVO(false, "", image, detector, written, status);
  stdin_substitute(nullptr);
  return written == 0;
}

// The spline written to the file named; the writer asks for the name.
inline void write_spline_file(const std::filesystem::path& file, const DISTORTION_SPLINE& spline, int32_t& status) {
  std::istringstream answer(file.string() + "\n");
  stdin_substitute(&answer);
  TVO_OUT_SPATIAL(true, spline, status);
  stdin_substitute(nullptr);
}

// The correction form: nothing, or the spatial distortion correction from
// the spline file "<spline>.spline".
inline std::string correction_form(const std::string& spline) {
  return spline.empty() ? "SPATIAL DIS.\nNO\nO.K.\n" : "SPATIAL DIS.\nYES\nSD FILE\n" + spline + ".spline\nO.K.\n";
}

// The values of a text file after its heading lines.
inline std::vector<double> values_after(const std::string& text, int headings) {
  std::istringstream in(text);
  std::string line;
  for (int k = 0; k < headings && std::getline(in, line); ++k) {
  }
  std::vector<double> values;
  double v = 0.0;
  while (in >> v) values.push_back(v);
  return values;
}

}  // namespace talvo::test
