#include "fileio/detector/packed_image.h"

#include <string>

#include "detector_fixture.h"
#include "fileio/stream/byte_stream.h"

namespace talvo::test {
namespace {

class PackedImage : public DetectorFiles {
 protected:
  // Decodes the packed image of a file into an x by y array filled with -7.
  std::vector<float> decode(const std::string& name, int32_t x, int32_t y, packed_outcome& outcome) {
    std::vector<float> data(static_cast<std::size_t>(x) * static_cast<std::size_t>(y), -7.0f);
    int32_t rc = 0;
    int32_t unit = 0;
    fio_fileopenc(name.c_str(), FIO_MODE_READ, rc, unit);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(unpack_packed_image(x, y, data.data(), outcome), 0);
    fio_fileclosec(unit, rc);
    return data;
  }
};

TEST_F(PackedImage, IdentifierLinesMatchByTheRulesOfFormattedInput) {
  struct Case {
    const char* line;
    int32_t numbers, x, y;
  };
  const Case cases[] = {
      {"\nCCP4 packed image, X: 0016, Y: 0016\n", 2, 16, 16},
      {"  CCP4 packed image,X:16,Y:8 trailing", 2, 16, 8},
      {"CCP4   packed\timage, X: 3450, Y: 123456\n", 2, 3450, 1234},
      {"CCP4 packed image, X: 12345, Y: 1\n", 1, 1234, 0},
      {"CCP4 packed image, X: 16 Y: 16\n", 1, 16, 0},
      {"xCCP4 packed image, X: 16, Y: 16\n", 0, 0, 0},
      {"CCP4 packed image, X: , Y: 16\n", 0, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t x = 0;
    int32_t y = 0;
    const std::string line = c.line;
    EXPECT_EQ(match_packed_identifier(line.data(), static_cast<int64_t>(line.size()), x, y), c.numbers) << c.line;
    EXPECT_EQ(x, c.x) << c.line;
    EXPECT_EQ(y, c.y) << c.line;
  }
}

// The mar345 fixture: text header and binary overflow records before the
// identifier; 32-bit, zero-width and partly used blocks in the stream.
TEST_F(PackedImage, DecodesTheImageAfterBinaryRecordsAndCutsItToTheArray) {
  NEED_DETECTOR_FILES();
  const std::vector<float> expected = pattern(16, 16);
  struct Case {
    int32_t x, y;
  };
  for (Case c : {Case{16, 16}, Case{20, 18}, Case{10, 5}}) {
    packed_outcome outcome;
    std::vector<float> data = decode(path("image_le.mar2300"), c.x, c.y, outcome);
    EXPECT_TRUE(outcome.identifier_found);
    EXPECT_FALSE(outcome.stream_ended);
    EXPECT_EQ(outcome.x, 16);
    EXPECT_EQ(outcome.y, 16);
    for (int32_t r = 0; r < c.y; ++r)
      for (int32_t col = 0; col < c.x; ++col) {
        const float got = data[static_cast<std::size_t>(r * c.x + col)];
        if (r < 16 && col < 16)
          ASSERT_EQ(got, expected[static_cast<std::size_t>(r * 16 + col)]) << col << "," << r;
        else
          ASSERT_EQ(got, -7.0f) << "untouched " << col << "," << r;
      }
  }
}

TEST_F(PackedImage, AFileWithoutIdentifierOrWithAShortStreamIsReported) {
  NEED_DETECTOR_FILES();
  std::vector<unsigned char> bytes = read_file(path("image_le.mar2300"));
  std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 40);
  write_file(path("cut"), cut);
  packed_outcome outcome;
  decode(path("cut"), 16, 16, outcome);
  EXPECT_TRUE(outcome.identifier_found);
  EXPECT_TRUE(outcome.stream_ended);

  write_file(path("none"), std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4096));
  std::vector<float> data = decode(path("none"), 16, 16, outcome);
  EXPECT_FALSE(outcome.identifier_found);
  for (float v : data) ASSERT_EQ(v, -7.0f);

  // No stream open: nothing happens.
  int32_t rc = 77;
  FIO_UNPACK_PCK(1, 16, 16, 0, 16, 16, 1, rc, nullptr, data.data());
  EXPECT_EQ(rc, 77);
}

}  // namespace
}  // namespace talvo::test
