/*
 * Checks that a distortion spline can be written to a text file and read back, and that damaged
 * files and impossible limits are reported while the spline already held stays as it was. A
 * generated spline goes through the fixture's writer, and the tests inspect, damage or read back
 * the resulting text. Results come by two routes: the reader's code tells what it made of the
 * file, while the fixture's status carries errors such as a bad limit or an unreadable number. The
 * calls of a test share that status, so it must be reset after an expected error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "distortion/distortion_state.h"
#include "distortion/spline_fields.h"
#include "distortion/spline_file.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"
#include "support/scripted_input.h"
#include "distortion_fixtures.h"

namespace talvo::test::spline_file_test {
namespace {

// A spline with 13 x 9 knots and distinct values everywhere, negative ones
// among them.
DISTORTION_SPLINE varied_spline() {
  DISTORTION_SPLINE s;
  // Room for 100 knots each way matches the default limit that the fixture's read passes on.
  s.allocate(100, 100);
  s.valid = {0.5f, 0.0f, 1024.0f, 987.25f};
  s.grid_spacing = 5000.0f;
  s.x_pixel_size = 49.97e-6f;
  s.y_pixel_size = 50.31e-6f;
  // v runs on from the X surface into the Y surface, so the two get different coefficients. Each
  // step flips the sign and enlarges the value by 7.31 %: 3.371240, -3.617678, 3.882130 and so on.
  float v = -3.14159f;
  for (SPLINE_SURFACE_VALUES* d : {&s.x_distortion, &s.y_distortion}) {
    d->nx = 13;
    d->ny = 9;
    for (int i = 0; i < 13; ++i) d->x_knots[i] = static_cast<float>(i) * 80.125f;
    for (int i = 0; i < 9; ++i) d->y_knots[i] = static_cast<float>(i) * 101.5f;
    // A bicubic spline has (nx - 4) * (ny - 4) coefficients, here 9 * 5 = 45.
    for (int i = 0; i < 45; ++i) d->coefficients[i] = (v *= -1.0731f);
  }
  return s;
}

class SplineFile : public ScriptedInput {
 protected:
  ScratchFolder folder{"spline_file"};

  // Writes the spline to a file of the folder, answering the name prompt.
  std::string write(const DISTORTION_SPLINE& spline, bool distorted_to_ideal, const std::string& name) {
    set_input(folder.path(name) + "\n");
    ConsoleCapture console;
    TVO_OUT_SPATIAL(distorted_to_ideal, spline, status);
    EXPECT_EQ(status, STATUS_GOOD);
    return read_file(folder.path(name));
  }

  // Reads a file with limits of 100 knots into `into`; the console lines.
  std::vector<std::string> read(const std::string& name, DISTORTION_SPLINE& into, int32_t& code,
                                int32_t limit = 100) {
    std::string file = folder.path(name);
    ConsoleCapture console;
    // The status is not checked here, because some callers expect an error; each has to look at it
    // itself.
    TVO_IN_SPATIAL(true, limit, limit, file, code, into, status);
    return console.lines();
  }
};

// Splits at CRLF pairs. A final CRLF adds no empty entry, because the loop stops once start
// reaches the end, while a blank line inside the text does give an empty string. A tail without
// CRLF is kept with a marker, so that it cannot equal a properly ended line.
std::vector<std::string> split_crlf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST_F(SplineFile, WrittenFileHasTheFixedLayout) {
  const std::vector<std::string> lines = split_crlf(write(varied_spline(), true, "layout.spline"));
  // 7 heading lines, 2 x (3 heading + 3 x-knot + 2 y-knot + 9 coefficient lines).
  ASSERT_EQ(lines.size(), 7u + 2u * 17u);
  // Indexes 0 to 6 are the heading, 7 to 23 the X block and 24 to 40 the Y block. A line of the Y
  // block is therefore 17 after its X counterpart: the knot counts stand at 9 and 26. The damage
  // cases below rely on these indexes.
  EXPECT_EQ(lines[0], "SPATIAL DISTORTION SPLINE INTERPOLATION COEFFICIENTS");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "  VALID REGION");
  EXPECT_EQ(lines[3], " 0.5000000E+00 0.0000000E+00 0.1024000E+04 0.9872500E+03");
  EXPECT_EQ(lines[5], "  GRID SPACING, X-PIXEL SIZE, Y-PIXEL SIZE");
  // Pixel sizes are held as 49.97e-6 but written multiplied by a million, as 49.97.
  EXPECT_EQ(lines[6], " 0.5000000E+04 0.4997000E+02 0.5031000E+02");
  EXPECT_EQ(lines[8], "  X-DISTORTION");
  EXPECT_EQ(lines[9], "    13     9");
  // Five fields of 14 characters fill a line.
  EXPECT_EQ(lines[10].size(), 70u);
  EXPECT_EQ(lines[12].size(), 3u * 14u);  // the last of the x knots: 13 = 5 + 5 + 3
  EXPECT_EQ(lines[14].size(), 4u * 14u);  // 9 = 5 + 4 y knots
  // A minus sign takes the column that is blank for a positive number, so neighbouring fields can
  // touch and must be separated by width, not by blanks.
  EXPECT_EQ(lines[15], " 0.3371240E+01-0.3617678E+01 0.3882130E+01-0.4165914E+01 0.4470442E+01");
  EXPECT_EQ(lines[23].size(), 70u);
  EXPECT_EQ(lines[24], "");
  EXPECT_EQ(lines[25], "  Y-DISTORTION");
  for (const std::string& line : lines) EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
}

TEST_F(SplineFile, RoundTripKeepsEveryValueAndRewritesTheSameBytes) {
  const DISTORTION_SPLINE written = varied_spline();
  const std::string first = write(written, true, "a.spline");
  DISTORTION_SPLINE read_back;
  // Starts at a value that is not expected, so that a reader which never sets the code fails the
  // test.
  int32_t code = -1;
  read("a.spline", read_back, code);
  ASSERT_EQ(code, 0);
  // Scaling by a million on the way out and back can cost a last bit, hence the comparison with a
  // tolerance.
  EXPECT_FLOAT_EQ(read_back.x_pixel_size, 49.97e-6f);
  EXPECT_FLOAT_EQ(read_back.y_pixel_size, 50.31e-6f);
  EXPECT_EQ(read_back.valid.y_max, 987.25f);
  for (auto [w, r] : {std::pair{&written.x_distortion, &read_back.x_distortion},
                      std::pair{&written.y_distortion, &read_back.y_distortion}}) {
    EXPECT_EQ(r->nx, 13);
    EXPECT_EQ(r->ny, 9);
    // Knots are multiples of 80.125 up to 961.5, which seven digits hold exactly, so equality can
    // be asked for.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(r->x_knots[i], w->x_knots[i]);
    // Seven digits after the point leave a relative rounding error of up to 5e-7, reached when the
    // mantissa is near 0.1; 1e-6 covers that.
    for (int i = 0; i < 45; ++i) EXPECT_NEAR(r->coefficients[i], w->coefficients[i], 1e-6 * std::fabs(w->coefficients[i]));
  }
  // Comparing the bytes also covers what is not compared above, such as the y knots and the grid
  // spacing.
  EXPECT_EQ(write(read_back, true, "b.spline"), first);
}

TEST_F(SplineFile, IdealToDistortedSortIsMarkedAndRefused) {
  const std::string text = write(varied_spline(), false, "other.spline");
  // The marking line has 67 characters; with CRLF and the first two letters of the usual title
  // that makes 71. The marker is thus an extra line in front of the normal layout.
  EXPECT_EQ(text.substr(0, 71), "DISTORTION FUNCTION FROM IDEAL TO DISTORTED GRID, MEASURED ON IDEAL\r\nSP");
  DISTORTION_SPLINE s;
  int32_t code = 0;
  const auto lines = read("other.spline", s, code);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"WARNING: File is wrong sort of distortion spline function",
                                             "         (ideal grid to distorted grid spline)"}));
}

// Damaged files: each leaves the spline that was there as it was.
TEST_F(SplineFile, DamagedFilesLeaveTheSplineAsItWas) {
  const std::string good = write(varied_spline(), true, "good.spline");
  const std::vector<std::string> lines = split_crlf(good);
  auto join = [](const std::vector<std::string>& ls, std::size_t count) {
    std::string t;
    for (std::size_t i = 0; i < count && i < ls.size(); ++i) t += ls[i] + "\r\n";
    return t;
  };
  auto with_line = [&](std::size_t index, const std::string& text) {
    std::vector<std::string> ls = lines;
    ls[index] = text;
    return join(ls, ls.size());
  };
  struct damaged_case {
    const char* what;
    std::string text;
    int32_t code;
    int32_t status;
    bool not_spline_message;
  };
  // The image text is given its length because it begins with a zero byte, which would otherwise
  // end it at once. Two negative counts are used together since their product, 10000, is positive
  // and looks plausible. The cases at index 26 fail in the Y block, after a sound X block has gone
  // by, so they show that the X half is not stored early.
  const damaged_case cases[] = {
      {"an image", std::string("\x00\x01\x02 binary", 10), 2, STATUS_GOOD, true},
      {"empty file", "", 2, STATUS_GOOD, true},
      {"ends after the headings", join(lines, 8), 2, STATUS_GOOD, true},
      {"ends inside the X coefficients", join(lines, 20), 2, STATUS_GOOD, true},
      {"ends before the last coefficient line", join(lines, lines.size() - 1), 2, STATUS_GOOD, true},
      {"X knots over the limit", with_line(9, "   200     9"), 1, STATUS_GOOD, false},
      {"Y knots over the limit", with_line(26, "    13   101"), 1, STATUS_GOOD, false},
      {"negative knot counts", with_line(9, "  -100  -100"), 2, STATUS_GOOD, true},
      {"fewer than 8 knots", with_line(26, "     7     9"), 2, STATUS_GOOD, true},
      {"unreadable number", with_line(15, " 0.3371331E+01-0.36178x5E+01"), 2, 111008, false},
  };
  for (const damaged_case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(folder.path("bad.spline"), c.text);
    // The held spline differs from the one in the file, so a partial store would show up.
    DISTORTION_SPLINE held = shift_spline({0.0f, 0.0f, 10.0f, 10.0f}, 0.25f, -0.5f);
    const DISTORTION_SPLINE before = held;
    int32_t code = -1;
    status = STATUS_GOOD;
    const auto console = read("bad.spline", held, code);
    // Where an error status is expected the code is not compared; the status alone decides.
    if (c.status != STATUS_GOOD) {
      EXPECT_EQ(status, c.status);
    } else {
      EXPECT_EQ(status, STATUS_GOOD);
      EXPECT_EQ(code, c.code);
    }
    // Compared in both directions: the message must be the last line where it is expected and must
    // not be where another outcome applies.
    EXPECT_EQ(!console.empty() && console.back() == "WARNING: File is not a distortion spline function file",
              c.not_spline_message);
    EXPECT_EQ(held.x_distortion.coefficients, before.x_distortion.coefficients);
    EXPECT_EQ(held.y_distortion.x_knots, before.y_distortion.x_knots);
    EXPECT_EQ(held.x_pixel_size, before.x_pixel_size);
    EXPECT_EQ(held.valid.x_max, before.valid.x_max);
  }
}

TEST_F(SplineFile, MissingFileGivesCodeThreeAndLimitsAreChecked) {
  DISTORTION_SPLINE s;
  int32_t code = 0;
  read("missing.spline", s, code);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(status, STATUS_GOOD);
  std::string name = "x";
  // The limit of 0 is what must be reported, whether or not a file of this name exists.
  TVO_IN_SPATIAL(true, 0, 100, name, code, s, status);
  EXPECT_EQ(status, 110001);
}

TEST_F(SplineFile, LabelsAreNotReadButLinesCount) {
  std::string text = write(varied_spline(), true, "labels.spline");
  const std::size_t at = text.find("  VALID REGION");
  // Only the 14 characters of the label are replaced and its CRLF stays, so the following values
  // keep their line positions.
  text.replace(at, 14, "whatever text here");
  write_file(folder.path("labels.spline"), text);
  DISTORTION_SPLINE s;
  int32_t code = -1;
  read("labels.spline", s, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(s.valid.x_max, 1024.0f);
}

TEST(SplineFields, RealFieldsReadAsTheFileAllows) {
  const struct {
    const char* field;
    float value;
  } cases[] = {
      {" 0.1234567E+03", 123.4567f}, {"-0.5000000E-01", -0.05f}, {"              ", 0.0f},
      {"   12 34567   ", 0.1234567f},  // blanks ignored, implied point before the last 7 digits
      {"5", 5.0e-7f},                 {"15E+02", 1.5e-4f},        {"  -2.5        ", -2.5f},
  };
  // Without a point, the last seven digits are the fraction: "5" is 0.0000005 and "15E+02" is
  // 0.0000015 * 100 = 1.5e-4. A written point takes precedence, as in -2.5. The start value -99
  // shows that a blank field really stores 0.
  for (const auto& c : cases) {
    float v = -99.0f;
    EXPECT_TRUE(read_spline_real(c.field, v)) << c.field;
    EXPECT_FLOAT_EQ(v, c.value) << c.field;
  }
  float v = 0.0f;
  EXPECT_FALSE(read_spline_real(" 0.12x4567E+03", v));
  // 0.12345678 is rounded, not cut, to seven digits, giving 0.1234568.
  EXPECT_EQ(spline_real_field(-1234.5678f), "-0.1234568E+04");
  EXPECT_EQ(spline_real_field(0.0f), " 0.0000000E+00");
  int32_t n = -1;
  EXPECT_TRUE(read_spline_integer("      ", n));
  EXPECT_EQ(n, 0);
}

TEST_F(SplineFile, WriterRefusesCountsOutsideItsLimitsBeforeAsking) {
  const struct {
    const char* what;
    int32_t max_x, max_y, nx, ny;
    int32_t expected;
  } cases[] = {
      {"no room for x knots", 0, 100, 13, 9, 110001},
      {"no room for y knots", 100, 0, 13, 9, 110002},
      {"x knots over the limit", 12, 100, 13, 9, 110005},
      {"no y knots", 100, 100, 13, 0, 110006},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DISTORTION_SPLINE s = varied_spline();
    s.max_x_knots = c.max_x;
    s.max_y_knots = c.max_y;
    // Just the Y surface gets the counts of the case. With ny = 0 the X surface is still a valid
    // 13 x 9, so that row shows that the Y counts are checked too.
    s.y_distortion.nx = c.nx;
    s.y_distortion.ny = c.ny;
    status = STATUS_GOOD;
    set_input("");
    TVO_OUT_SPATIAL(true, s, status);
    EXPECT_EQ(status, c.expected);
  }
}

}  // namespace
}  // namespace talvo::test::spline_file_test
