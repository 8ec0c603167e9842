// Test files written once per test program by the committed scripts, and a
// graphics binding that keeps the lines of warning boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

#include "graphics/system/session/macro_graphics.h"
#include "support/scratch_folder.h"

namespace talvo::test {

// Whether python3 runs at all; asked once per test program.
inline bool python_present() {
  static const bool present = std::system("python3 -c pass > /dev/null 2>&1") == 0;
  return present;
}

// The folder into which the committed script (in the test data folder)
// wrote its files, below the test program's scratch folder. Each script runs
// once per test program: starting the interpreter costs far more than the
// tests that read the files. Empty when python3 is not there; a script that
// fails is a failure of every test that asks for its files.
inline std::string script_files(const std::string& script) {
  if (!python_present()) return std::string();
  static std::map<std::string, bool> made;
  const std::filesystem::path dir = short_scratch_root() / "script_files" / script;
  auto found = made.find(script);
  if (found == made.end()) {
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    const std::string command =
        "python3 " TALVO_TEST_DATA "/" + script + " " + dir.string() + " > /dev/null 2>&1";
    found = made.emplace(script, std::system(command.c_str()) == 0).first;
  }
  if (!found->second) {
    ADD_FAILURE() << script << " failed to write its files";
    return std::string();
  }
  return dir.string();
}

// Copies the files of the script into a test's own folder, where the test
// may change them; false when they are not there (see script_files).
inline bool copy_script_files(const std::string& script, const std::filesystem::path& folder) {
  const std::string from = script_files(script);
  if (from.empty()) return false;
  std::filesystem::copy(from, folder,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  return true;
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
