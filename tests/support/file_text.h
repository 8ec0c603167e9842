// Whole files as text: what a test wrote or had written, and files the test
// lays down for the program to read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace talvo::test {

// Everything in the file, byte for byte; empty when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the file with exactly these bytes.
inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace talvo::test
