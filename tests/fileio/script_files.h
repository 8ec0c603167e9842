// Test files written once per test program by the committed scripts, and a
// graphics binding that keeps the lines of warning boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "graphics/system/macro_graphics.h"

namespace talvo::test {

// The folder into which the committed script (in the test data folder)
// wrote its files, once per test program; empty when python3 is not there.
inline std::string script_files(const std::string& script) {
  if (std::system("python3 -c pass > /dev/null 2>&1") != 0) return std::string();
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("talvo_script_files_" + std::to_string(::getpid()));
  static bool cleanup = false;
  const std::filesystem::path dir = root / script;
  if (std::filesystem::exists(dir)) return dir.string();
  const std::string command =
      "python3 " TALVO_TEST_DATA "/" + script + " " + dir.string() + " > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::string();
  if (!cleanup) {
    cleanup = true;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(root, ignored);
    });
  }
  return dir.string();
}

inline std::string pilatus_files() { return script_files("make_pilatus_files.py"); }

// The pixel values beside an image, as the script wrote them.
inline std::vector<int32_t> raw_values(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<int32_t> values(bytes.size() / 4);
  std::memcpy(values.data(), bytes.data(), values.size() * 4);
  return values;
}

// Keeps the lines of every warning box while it is installed.
class WarningBoxes : public MacroGraphics {
 public:
  WarningBoxes() { set_macro_graphics(this); }
  ~WarningBoxes() override { set_macro_graphics(nullptr); }
  void GS_FWARNING(const std::vector<std::string>& lines, int32_t& status) override { boxes.push_back(lines); }
  std::vector<std::vector<std::string>> boxes;
};

}  // namespace talvo::test
