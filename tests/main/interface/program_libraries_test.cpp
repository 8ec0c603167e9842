// The shared libraries the program asks the dynamic loader for at start:
// the CBF library (and the fifty it needs) is loaded only when a CBF file
// is first read or written, LAPACK when a matrix is first inverted and the
// X libraries when a display is first opened, so the program names none of
// them.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace talvo::test::program_libraries_test {
namespace {

// The "NEEDED" entries of the program's dynamic section, as readelf lists
// them; empty when readelf cannot be run.
std::string needed_libraries(const std::string& program) {
  const std::string command = "readelf -d '" + program + "' 2>/dev/null";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (pipe == nullptr) return {};
  std::string needed;
  char line[512];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr)
    if (std::string(line).find("(NEEDED)") != std::string::npos) needed += line;
  return needed;
}

TEST(ProgramLibraries, TheCbfLibraryIsNotLoadedAtStart) {
  const std::string needed = needed_libraries(TALVO_PROGRAM);
  if (needed.empty()) GTEST_SKIP() << "readelf (binutils) is not available";
  EXPECT_NE(needed.find("libc.so"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("libcbf"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("hdf5"), std::string::npos) << needed;
}

TEST(ProgramLibraries, TheXAndLapackLibrariesAreNotLoadedAtStart) {
  const std::string needed = needed_libraries(TALVO_PROGRAM);
  if (needed.empty()) GTEST_SKIP() << "readelf (binutils) is not available";
  for (const char* library : {"libX11.", "libXext.", "libXft.", "libfontconfig.", "libfreetype.", "liblapack.",
                              "libblas.", "libgfortran."})
    EXPECT_EQ(needed.find(library), std::string::npos) << library << " in\n" << needed;
}

}  // namespace
}  // namespace talvo::test::program_libraries_test
