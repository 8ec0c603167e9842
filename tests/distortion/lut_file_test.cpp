/*
 * Writes distortion look-up tables to scratch files, compares the bytes with a layout worked out
 * by hand, and reads the tables back. The fixture drives the writer through scripted console
 * answers and calls the reader directly; the last test goes through the prompting loader instead.
 * Two results are kept apart throughout: the status stays good when a table or file is refused,
 * while the console lines and the return code tell of the refusal. Tests that read need a file
 * written earlier in the same test, and the damaged files are made by altering one good file at
 * known byte offsets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "distortion/lut_build.h"
#include "distortion/lut_file.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"
#include "support/scripted_input.h"
#include "distortion_fixtures.h"

namespace talvo::test::lut_file_test {
namespace {

using fractions9 = std::array<uint8_t, 9>;

// Puts the whole weight of 255 in fraction 0 of every pixel, so each pixel's nine fractions
// already add up to the 255 that the writer demands. The pixel sizes are the ones that kHeader
// spells out.
DISTORTION_LUT identity_table(int32_t columns, int32_t rows) {
  DISTORTION_LUT lut;
  int32_t status = STATUS_GOOD;
  lut.allocate(columns, rows, status);
  lut.defined = {columns, rows};
  lut.defined_flag = true;
  lut.x_pixel_size = 1.0e-4f;
  lut.y_pixel_size = 1.0e-4f;
  for (std::size_t e = 0; e < lut.x_shift.size(); ++e) lut.fractions[9 * e] = 255;
  return lut;
}

// Pixel numbers start at 1, and each pixel owns nine consecutive fractions. The sum is not checked
// here, which lets a test build a table that must be refused.
void set_fractions(DISTORTION_LUT& lut, int32_t x, int32_t y, const fractions9& f) {
  std::copy(f.begin(), f.end(), lut.fractions.begin() + static_cast<std::ptrdiff_t>(9 * lut.entry(x, y)));
}

// The start of the header for a 4 by 3 table: lines of 44, 31, 31, 25, 25 and 36 bytes with their
// line ends, 192 in all. The byte offsets used in the tests below depend on these fixed widths.
const std::string kHeader =
    "DISTORTION CORRECTION LOOK-UP TABLE V02.00\r\n"
    "X_PIXEL_SIZE =  1.0000000E-04\r\n"  // 1.0e-4 as entered, not its nearest float's digits
    "Y_PIXEL_SIZE =  1.0000000E-04\r\n"
    "X_NUMBER =            4\r\n"
    "Y_NUMBER =            3\r\n"
    "BYTES_PER_PIXEL_LUT =            1\r\n";

class LutFile : public ScriptedInput {
 protected:
  ScratchFolder folder{"lut_file"};

  // Writes through the console questions; the console lines.
  std::vector<std::string> write(const DISTORTION_LUT& lut, const IMAGE_RECORD& data, const std::string& name,
                                 bool flat_field) {
    // The answers must stand in the order of the questions: first the file name, then whether to
    // store the flat field.
    set_input(folder.path(name) + "\n" + (flat_field ? "YES" : "NO") + "\n");
    int32_t code = 0;
    ConsoleCapture console;
    TVO_OUT_DCLUT(false, "", lut, data, code, status);
    return console.lines();
  }
  std::vector<std::string> read(const std::string& name, DISTORTION_LUT& lut, IMAGE_RECORD& data, int32_t& code,
                                bool& flat_field) {
    ConsoleCapture console;
    // The dimensions of the data array are passed as the room available, so a file with more
    // columns or rows than the array has must be refused.
    TVO_IN2DCLUT(folder.path(name), code, lut, data.dim.x, data.dim.y, data.data.data(), flat_field, status);
    return console.lines();
  }
};

// Each shift byte holds the change from the previous pixel, dX + 7 in the high half and dY + 7 in
// the low half, so no change is 0x77. The first pixel of a row is compared with the first pixel of
// the row before. In the fractions, bit k - 1 of the mask says that f(k) is not zero. The last
// fraction in use is left out, being 255 less the sum of the others.
TEST_F(LutFile, HeaderAndSectionsAreLaidOutByteForByte) {
  DISTORTION_LUT lut = identity_table(4, 3);
  set_fractions(lut, 2, 1, {0, 0, 0, 0, 255, 0, 0, 0, 0});       // mask 8, f(0) stored, f(4) implied
  set_fractions(lut, 3, 1, {100, 0, 0, 0, 0, 0, 0, 0, 155});     // mask 128, f(8) implied
  set_fractions(lut, 4, 1, {60, 60, 0, 60, 75, 0, 0, 0, 0});     // mask 1 + 4 + 8
  lut.x_shift[lut.entry(1, 2)] = -7;                             // a row start against the row start above
  lut.y_shift[lut.entry(2, 2)] = 7;                              // against (1, 2)
  IMAGE_RECORD data = make_image(4, 3, [](int32_t x, int32_t y) { return float(x + 10 * y); });
  write(lut, data, "plain.dclt", false);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::string file = read_file(folder.path("plain.dclt"));
  std::string expected = kHeader + "FLAT_FIELD_STORED = F\r\n!!! END OF HEADER SECTION !!!\r\n\x04\x1a";
  ASSERT_EQ(expected.size(), 248u);
  // The length is given because a plain literal would end at its first zero byte. Eleven change
  // bytes follow for twelve pixels, as pixel (1, 1) has none before it to be compared with.
  expected += std::string("\x00\x00", 2);
  expected += std::string(3, '\x77');                        // row 1: no change
  expected += std::string(1, '\x07');                        // (1, 2): dX = -7 against (1, 1)
  expected += std::string(1, static_cast<char>(14 * 16 + 14));  // (2, 2): dX = +7 back, dY = +7
  expected += std::string(1, static_cast<char>(7 * 16 + 0));   // (3, 2): dY = -7
  expected += std::string(1, '\x77');                        // (4, 2)
  expected += std::string(1, '\xe7');                        // (1, 3): dX = +7 against (1, 2)
  expected += std::string(3, '\x77');
  // Pixel (1, 1) needs only a zero mask, since f(0) = 255 is implied. For (4, 1) the mask 0x0d
  // names f(1), f(3) and f(4); three bytes of 60 follow, and f(4) is 255 - 180 = 75. The last
  // eight zeros are the masks of rows 2 and 3.
  expected += std::string("\x00", 1) + std::string("\x08\x00", 2) + std::string("\x80\x64", 2) +
              std::string("\x0d\x3c\x3c\x3c", 4) + std::string(8, '\x00');
  EXPECT_EQ(file, expected);
  int code = -1;
  std::string kept;
  int length = 0;
  IO_INQ_KEYVALUE("DCLUT_FILE_NAME", length, kept, code, status);
  EXPECT_EQ(kept, folder.path("plain.dclt"));

  write(lut, data, "flat.dclt", true);
  const std::string with_flat = read_file(folder.path("flat.dclt"));
  ASSERT_GE(with_flat.size(), 306u);
  EXPECT_EQ(with_flat.substr(0, 192), kHeader);
  EXPECT_EQ(with_flat.substr(192, 23), "FLAT_FIELD_STORED = T\r\n");
  // The data run from 11 at (1, 1) to 34 at (4, 3), so the offset is 11 and the scaling 65535 / 23
  // = 2849.348. Pixel (2, 1) holds 12 and gets the code 2849, stored as 0x0b 0x21 with the high
  // byte first.
  EXPECT_EQ(with_flat.substr(215, 28), "FF_OFFSET =  1.1000000E+01\r\n");
  EXPECT_EQ(with_flat.substr(243, 29), "FF_SCALING =  2.8493480E+03\r\n");
  // The header with its two end bytes takes 305 bytes here, an odd number; one zero byte follows,
  // and the two-byte codes start at offset 306.
  EXPECT_EQ(with_flat.substr(272, 34), std::string("!!! END OF HEADER SECTION !!!\r\n\x04\x1a\x00", 34));
  EXPECT_EQ(with_flat.substr(306, 4), std::string("\x00\x00\x0b\x21", 4));  // codes 0 and 2849

  // A constant flat field: the scaling is 65535 / 0.00001, written as the
  // decimal number it stands for.
  write(lut, make_image(4, 3, [](int32_t, int32_t) { return 1.0f; }), "constant.dclt", true);
  const std::string constant = read_file(folder.path("constant.dclt"));
  ASSERT_GE(constant.size(), 272u);
  EXPECT_EQ(constant.substr(215, 57), "FF_OFFSET =  1.0000000E+00\r\nFF_SCALING =  6.5535000E+09\r\n");
}

TEST_F(LutFile, WrittenTableReadsBackTheSame) {
  const patch px = {{{0.9f, -1.2f, 0.4f, 1.1f}, {-0.3f, 0.8f, -1.4f, 0.2f}, {1.3f, 0.1f, -0.6f, -0.9f},
                     {0.5f, -0.7f, 1.2f, 0.3f}}};
  const patch py = {{{-0.8f, 0.6f, 1.0f, -1.1f}, {0.4f, -1.3f, 0.2f, 0.9f}, {-0.5f, 1.4f, -0.2f, 0.7f},
                     {1.1f, 0.3f, -0.9f, -0.4f}}};
  IMAGE_RECORD data = make_image(40, 30, [](int32_t x, int32_t y) { return 0.8f + 0.01f * float((x * 7 + y) % 23); });
  DISTORTION_LUT lut;
  lut.allocate(40, 30, status);
  lut.defined = {40, 30};
  {
    ConsoleCapture console;
    TVO_SDLUT(patch_spline({0.0f, 0.0f, 40.0f, 30.0f}, px, py), 40, 30, data.XAXIS, data.YAXIS, lut, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  lut.x_pixel_size = 49.5e-6f;
  lut.y_pixel_size = 51.25e-6f;
  // The last row holds a value outside the region of interest's range.
  data.roi = {1, 1, 40, 29};
  // The scaling has to cover the whole array and not just the region of interest: with a range
  // taken from rows 1 to 29, this 5.0 would lie far above the largest code and could not come
  // back.
  data.data[data.index(40, 30)] = 5.0f;
  write(lut, data, "round.dclt", true);
  ASSERT_EQ(status, STATUS_GOOD);

  DISTORTION_LUT back;
  back.allocate(40, 30, status);
  IMAGE_RECORD flat = blank_image(40, 30);
  int32_t code = -1;
  bool flat_field = false;
  read("round.dclt", back, flat, code, flat_field);
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(back.defined_flag);
  EXPECT_TRUE(flat_field);
  EXPECT_EQ(back.defined.x, 40);
  EXPECT_FLOAT_EQ(back.y_pixel_size, 51.25e-6f);
  // Shifts and fractions must come back exactly, as their coding loses nothing when the fractions
  // add up to 255. Only the flat field is rounded, to codes one step of 4.2 / 65535 apart.
  EXPECT_EQ(back.x_shift, lut.x_shift);
  EXPECT_EQ(back.y_shift, lut.y_shift);
  EXPECT_EQ(back.fractions, lut.fractions);
  const float step = (5.0f - 0.8f) / 65535.0f;
  for (std::size_t i = 0; i < flat.data.size(); ++i) EXPECT_NEAR(flat.data[i], data.data[i], step) << i;
}

TEST_F(LutFile, TablesTheCodingCannotHoldAreRefused) {
  IMAGE_RECORD data = blank_image(3, 1);
  DISTORTION_LUT lut = identity_table(3, 1);
  // Both 7 and -1 are small as shifts; it is the step between neighbours that has to fit into half
  // a byte, and -8 + 7 would be negative.
  lut.x_shift = {0, 7, -1};  // +7 is stored, the step of -8 after it is not
  auto lines = write(lut, data, "shift.dclt", false);
  // The first line follows the flat-field question on the console.
  EXPECT_TRUE(lines[lines.size() - 3].ends_with(
      "ERROR: The relative change in distortion is too large for the storage scheme"));
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{
                "       X-direction shift relative to the previous pixel =     -8",
                "       Y-direction shift relative to the previous pixel =      0"}));
  // The shifts go back to zero so that the second refusal can come only from the fractions. Their
  // sum of 250 cannot be stored, because a reader would take the left-out fraction as 55 and not
  // 50.
  lut.x_shift = {0, 0, 0};
  set_fractions(lut, 2, 1, {200, 50, 0, 0, 0, 0, 0, 0, 0});
  lines = write(lut, data, "sum.dclt", false);
  EXPECT_TRUE(lines[lines.size() - 2].ends_with("ERROR: The sum of the fractions is not 255 at pixel      2     1"));
  EXPECT_EQ(lines.back(), "       Sum of output fractions =   250");
  EXPECT_EQ(status, STATUS_GOOD);
  int length = 0, code = 0;
  std::string kept;
  IO_INQ_KEYVALUE("DCLUT_FILE_NAME", length, kept, code, status);
  EXPECT_EQ(code, 2);  // nothing stored after a refusal
}

// Damaged files are refused without touching the table or the data.
TEST_F(LutFile, DamagedFilesLeaveTableAndDataAsTheyWere) {
  DISTORTION_LUT lut = identity_table(4, 3);
  set_fractions(lut, 4, 1, {60, 60, 0, 60, 75, 0, 0, 0, 0});
  IMAGE_RECORD data = make_image(4, 3, [](int32_t x, int32_t y) { return float(x + 10 * y); });
  write(lut, data, "good.dclt", true);
  const std::string good = read_file(folder.path("good.dclt"));
  // Overwrites in place and keeps the length, so everything after the damage stays at its offset
  // and only the altered field is wrong.
  auto replaced = [&](std::size_t at, const std::string& text) {
    std::string t = good;
    t.replace(at, text.size(), text);
    return t;
  };
  // In the good file the flat field takes bytes 306 to 329, the shifts 330 to 342 and the
  // fractions the rest, so cuts at 310 and 335 fall inside the first two. The 400 bytes of x are
  // longer than the header, which keeps that case apart from the short one. Nine rows exceed the
  // three that the receiving table has.
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"short header", good.substr(0, 80), "ERROR: Problem in inputting header; wrong format ?"},
      {"another file", std::string(400, 'x'), "ERROR: This file is not a valid distortion correction LUT file"},
      {"bad pixel size", replaced(60, "1.0x"), "ERROR: \"X_PIXEL_SIZE\" Corrupted file"},
      {"no columns", replaced(117, "           0"), "ERROR: \"X_NUMBER\" Corrupted file"},
      {"unreadable rows", replaced(142, "      three "), "ERROR: \"Y_NUMBER\" Corrupted file"},
      {"two bytes per pixel", replaced(178, "           2"), "WARNING: Only 1 byte per pixel LUT is available"},
      {"too big", replaced(142, "           9"), "ERROR: The look-up table is too big for the internal arrays"},
      {"damaged end line", replaced(280, "X"), "ERROR: Header terminator corrupted"},
      {"ends in the flat field", good.substr(0, 310), "ERROR: The look-up table file ends before the end of the table"},
      {"ends in the shifts", good.substr(0, 335), "ERROR: The look-up table file ends before the end of the table"},
      {"ends in the fractions", good.substr(0, good.size() - 1),
       "ERROR: The look-up table file ends before the end of the table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(folder.path("bad.dclt"), c.text);
    DISTORTION_LUT held = identity_table(4, 3);
    // The 3 here and the 7.0 in the image occur nowhere in the file's shifts or flat field, so a
    // partial load would show. The file cut by one byte is the strictest case: nearly everything
    // has been read before the error appears.
    held.x_shift[5] = 3;
    IMAGE_RECORD current = make_image(4, 3, [](int32_t, int32_t) { return 7.0f; });
    int32_t code = 0;
    bool flat_field = false;
    const auto lines = read("bad.dclt", held, current, code, flat_field);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(code, 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.message), lines.end());
    EXPECT_EQ(held.x_shift[5], 3);
    EXPECT_EQ(held.fractions, identity_table(4, 3).fractions);
    for (float v : current.data) ASSERT_EQ(v, 7.0f);
    EXPECT_FALSE(flat_field);
  }
}

// The receiving arrays are 6 by 5 and the file's table 4 by 3, so a replaced image can be told by
// its size as well as by its title and values.
TEST_F(LutFile, LoadingMakesTheFlatFieldTheCurrentImageOnlyWhenStored) {
  DISTORTION_LUT lut = identity_table(4, 3);
  IMAGE_RECORD data = make_image(4, 3, [](int32_t x, int32_t y) { return float(x * y); });
  write(lut, data, "noflat.dclt", false);
  write(lut, data, "flat.dclt", true);
  for (const bool with_flat : {false, true}) {
    SCOPED_TRACE(with_flat);
    IMAGE_RECORD current = make_image(6, 5, [](int32_t, int32_t) { return 1.0f; });
    current.title = "Mine";
    DISTORTION_LUT held;
    held.allocate(6, 5, status);
    // The name written last is offered; this answer names the other file.
    set_input(folder.path(with_flat ? "flat.dclt" : "noflat.dclt") + "\n");
    int32_t code = -1;
    bool flat_field = false;
    ConsoleCapture console;
    TVO_INP_DCLUT(false, "", code, held, current, flat_field, status);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(held.defined_flag);
    EXPECT_EQ(flat_field, with_flat);
    EXPECT_EQ(current.title, with_flat ? "Inverse Flat-Field Response Image" : "Mine");
    EXPECT_EQ(current.size.x, with_flat ? 4 : 6);
    // Element (4, 3) is 4 * 3 = 12 in the stored flat field. Its codes are 11 / 65535 apart, about
    // 0.00017, well within the tolerance.
    EXPECT_NEAR(current.data[current.index(4, 3)], with_flat ? 12.0f : 1.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace talvo::test::lut_file_test
