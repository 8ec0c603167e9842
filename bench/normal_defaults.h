// The text of an ordinary defaults file for the benchmarks: the two header
// lines and 300 entries of the kinds a run keeps (sizes, pixel sizes,
// switches, distances, names of files).
#pragma once

#include <string>

inline std::string normal_defaults_text() {
  std::string text = "DATABASE DEFAULT VALUES FILE\n!!! DO NOT ALTER YOURSELF !!!\n";
  const char* values[] = {"2048", "1.000000E-04", "TRUE", "FALSE", "0.300000", "/data/run_0001/image_00001.cbf"};
  for (int i = 0; i < 300; ++i)
    text += "SETTING_" + std::to_string(i) + "_OF_THE_RUN\n" + std::string(values[i % 6]) + "\n";
  return text;
}
