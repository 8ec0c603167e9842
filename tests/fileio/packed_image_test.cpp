#include "fileio/detector/packed_image.h"

#include <random>
#include <string>

#include "detector_fixture.h"
#include "fileio/stream/byte_stream.h"

namespace talvo::test::packed_image_test {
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

// Bits least significant first, as the packed stream holds them.
struct LowBitsFirst {
  std::vector<unsigned char> bytes;
  uint64_t pending = 0;
  int bits = 0;
  void put(uint32_t value, int width) {
    if (width == 0) return;
    pending |= static_cast<uint64_t>(value & (width == 32 ? 0xFFFFFFFFu : (1u << width) - 1)) << bits;
    bits += width;
    while (bits >= 8) {
      bytes.push_back(static_cast<unsigned char>(pending & 0xFF));
      pending >>= 8;
      bits -= 8;
    }
  }
  void finish() {
    if (bits > 0) bytes.push_back(static_cast<unsigned char>(pending & 0xFF));
    bits = 0;
  }
};

// A packed image built from chosen differences, with the pixels they give:
// each pixel is its difference plus the prediction from its neighbours in
// row order (left, above right, above, above left, as signed 16-bit values,
// rounded mean), kept to 16 bits.
struct PackedStream {
  int32_t nx, ny;
  std::vector<int16_t> pixels;
  LowBitsFirst bits;
  std::mt19937 random{20261215};

  int64_t predict(std::size_t p) const {
    if (p == 0) return 0;
    if (p <= static_cast<std::size_t>(nx)) return pixels[p - 1];
    const std::size_t n = static_cast<std::size_t>(nx);
    return (int64_t{pixels[p - 1]} + pixels[p - n + 1] + pixels[p - n] + pixels[p - n - 1] + 2) / 4;
  }
  // One block of 2^count_code differences of the width of width_code; the
  // first and the last of a block are the width's extremes. Differences past
  // the image's end are written but give no pixel.
  void block(int count_code, int width_code) {
    static constexpr int kWidths[8] = {0, 4, 5, 6, 7, 8, 16, 32};
    const int width = kWidths[width_code];
    const int count = 1 << count_code;
    bits.put(static_cast<uint32_t>(count_code | width_code << 3), 6);
    for (int k = 0; k < count; ++k) {
      int64_t d = 0;
      if (width > 0) {
        const int64_t low = -(int64_t{1} << (width - 1));
        const int64_t high = (int64_t{1} << (width - 1)) - 1;
        d = k == 0 ? low : k == count - 1 ? high : std::uniform_int_distribution<int64_t>(low, high)(random);
      }
      bits.put(static_cast<uint32_t>(d), width);
      if (pixels.size() < static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny)) {
        const int64_t value = predict(pixels.size()) + d;
        pixels.push_back(static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(value) & 0xFFFFu)));
      }
    }
  }
  std::size_t left() const { return static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) - pixels.size(); }
};

// An image of 140 rows of 1030 pixels: one block of each of the 64 kinds
// (runs of 1 to 128, fields of 0 to 32 bits), then full-width blocks that
// carry the stream past many 64 KiB blocks, the last pixels in blocks of one so that the stream
// ends with the image; a marker follows it. The whole image is compared, also
// cut to smaller and placed in larger arrays, and the stream is left just
// after the image's last byte.
TEST_F(PackedImage, AnImageOfEveryBlockKindDecodesPixelForPixel) {
  PackedStream s{1030, 140, {}, {}};
  for (int width_code = 0; width_code < 8; ++width_code)
    for (int count_code = 0; count_code < 8; ++count_code) s.block(count_code, width_code);
  while (s.left() >= 8) s.block(3, 7);
  while (s.left() > 0) s.block(0, 7);
  s.bits.finish();
  ASSERT_GT(s.bits.bytes.size(), std::size_t{80000});

  std::vector<unsigned char> bytes(200, 'h');
  const std::string identifier = "\nCCP4 packed image, X: 1030, Y: 0140\n";
  bytes.insert(bytes.end(), identifier.begin(), identifier.end());
  bytes.insert(bytes.end(), s.bits.bytes.begin(), s.bits.bytes.end());
  bytes.insert(bytes.end(), {'Z', 'Q'});
  write_file(path("every_kind.pck"), bytes);

  struct Case {
    int32_t x, y;
  };
  for (Case c : {Case{1030, 140}, Case{1033, 142}, Case{1026, 131}}) {
    std::vector<float> data(static_cast<std::size_t>(c.x) * static_cast<std::size_t>(c.y), -7.0f);
    int32_t rc = 0;
    int32_t unit = 0;
    fio_fileopenc(path("every_kind.pck").c_str(), FIO_MODE_READ, rc, unit);
    ASSERT_EQ(rc, 0);
    packed_outcome outcome;
    EXPECT_EQ(unpack_packed_image(c.x, c.y, data.data(), outcome), 0);
    EXPECT_TRUE(outcome.identifier_found);
    EXPECT_FALSE(outcome.stream_ended);
    if (c.y >= s.ny) {
      char after[2] = {};
      int32_t got = 0;
      fio_filereadc(unit, 2, 2, 0, rc, got, after);
      EXPECT_EQ(got, 2);
      EXPECT_EQ(std::string(after, 2), "ZQ") << c.x << " by " << c.y;
    }
    fio_fileclosec(unit, rc);
    for (int32_t r = 0; r < c.y; ++r)
      for (int32_t col = 0; col < c.x; ++col) {
        const float got = data[static_cast<std::size_t>(r) * static_cast<std::size_t>(c.x) + col];
        if (r < s.ny && col < s.nx) {
          const auto pixel = static_cast<uint16_t>(s.pixels[static_cast<std::size_t>(r) * s.nx + col]);
          ASSERT_EQ(got, static_cast<float>(pixel)) << c.x << " by " << c.y << " at " << col << "," << r;
        } else {
          ASSERT_EQ(got, -7.0f) << "untouched " << col << "," << r;
        }
      }
  }
}

// A stream cut short tells how many pixels it holds whole: fewer as more of
// it is cut, never the whole image, and every row among them decoded as
// the whole stream decodes it. The first bytes cut are fields of the last
// block beyond the image's last pixel, which no pixel takes.
TEST_F(PackedImage, AShortStreamTellsThePixelsItHolds) {
  NEED_DETECTOR_FILES();
  const std::vector<unsigned char> bytes = read_file(path("image_le.mar2300"));
  packed_outcome outcome;
  const std::vector<float> whole = decode(path("image_le.mar2300"), 16, 16, outcome);
  ASSERT_FALSE(outcome.stream_ended);
  int64_t previous = 256;
  for (std::size_t cut = 1; cut <= 60; ++cut) {
    SCOPED_TRACE(cut);
    write_file(path("cut"), std::vector<unsigned char>(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(cut)));
    const std::vector<float> data = decode(path("cut"), 16, 16, outcome);
    if (!outcome.stream_ended) {
      EXPECT_EQ(previous, 256);
      EXPECT_EQ(data, whole);
      continue;
    }
    EXPECT_GT(outcome.held, 0);
    EXPECT_LT(outcome.held, 256);
    EXPECT_LE(outcome.held, previous);
    previous = outcome.held;
    for (int64_t i = 0; i < outcome.held / 16 * 16; ++i)
      ASSERT_EQ(data[static_cast<std::size_t>(i)], whole[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_LT(previous, 256 - 16);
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
}  // namespace talvo::test::packed_image_test
