// The byte-offset differences and the decoding of an image from a buffer.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dialogue/records.h"
#include "fileio/detector/byte_offset.h"
#include "fileio/stream/byte_stream.h"
#include "fileio_fixture.h"
#include "script_files.h"

namespace talvo::test::byte_offset_test {
namespace {

struct DifferenceCase {
  std::vector<uint8_t> bytes;
  int used;
  int32_t difference;
};

TEST(ByteOffsetDifference, OneThreeAndSevenBytesAndShortInput) {
  const DifferenceCase cases[] = {
      {{0x7F}, 1, 127},
      {{0xFD}, 1, -3},
      {{0x81}, 1, -127},
      {{0x80, 0x00, 0x01}, 3, 256},
      {{0x80, 0x2C, 0x01}, 3, 300},
      {{0x80, 0xFF, 0x7F}, 3, 32767},
      {{0x80, 0x01, 0x80}, 3, -32767},
      {{0x80, 0x00, 0x80, 0x00, 0x00, 0x01, 0x00}, 7, 65536},
      {{0x80, 0x00, 0x80, 0xA0, 0x86, 0x01, 0x00}, 7, 100000},
      {{0x80, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80}, 7, -2147483647},
      // Too few bytes for the difference that the escapes announce.
      {{}, 0, 0},
      {{0x80, 0x00}, 0, 0},
      {{0x80, 0x00, 0x80, 0x00, 0x00, 0x01}, 0, 0},
  };
  for (const DifferenceCase& c : cases) {
    int32_t difference = 0;
    const int used = talvo::byte_offset_difference(c.bytes.data(), static_cast<int64_t>(c.bytes.size()), difference);
    EXPECT_EQ(used, c.used) << "first byte of " << c.bytes.size();
    if (used != 0) {
      EXPECT_EQ(difference, c.difference);
    }
  }
}

class PilatusImage : public FileioRun {
 protected:
  // A buffer of header bytes, the marker and the given differences.
  static std::vector<uint8_t> stream(const std::vector<uint8_t>& differences, int header_bytes = 10) {
    std::vector<uint8_t> b(static_cast<std::size_t>(header_bytes), 'h');
    b.insert(b.end(), {0x0C, 0x1A, 0x04, 0xD5});
    b.insert(b.end(), differences.begin(), differences.end());
    return b;
  }
  void decode(std::vector<uint8_t> bytes, int32_t& position) {
    valid = static_cast<int32_t>(bytes.size());
    bytes.resize(64, 0xEE);
    buffer = bytes;
    FIO_PILATUS_IMAGE(BYTE_STREAM_READ_UNIT, static_cast<int32_t>(buffer.size()), buffer.data(), valid, position,
                      image, retstat, status);
  }
  IMAGE_RECORD image = make_record(3, 3, false);
  std::vector<uint8_t> buffer;
  int32_t valid = 0;
  int32_t retstat = 0;
};

TEST_F(PilatusImage, DecodesRowsWithRunningValueAcrossRowEnds) {
  image.size = {2, 2};
  const image_array<float> before = image.data;
  int32_t position = 1;
  decode(stream({0x05, 0xFD, 0x80, 0x2C, 0x01, 0x80, 0x00, 0x80, 0xA0, 0x86, 0x01, 0x00}), position);
  EXPECT_EQ(retstat, 0);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.data[image.index(1, 1)], 5.0f);
  EXPECT_EQ(image.data[image.index(2, 1)], 2.0f);
  EXPECT_EQ(image.data[image.index(1, 2)], 302.0f);
  EXPECT_EQ(image.data[image.index(2, 2)], 100302.0f);
  // Elements outside the defined size are not touched.
  EXPECT_EQ(image.data[image.index(3, 1)], before[image.index(3, 1)]);
  EXPECT_EQ(image.data[image.index(3, 3)], before[image.index(3, 3)]);
  // The last byte decoded: 10 header bytes, 4 marker bytes, 12 bytes.
  EXPECT_EQ(position, 26);
}

TEST_F(PilatusImage, MarkerSearchOnlyMovesForward) {
  image.size = {1, 1};
  const image_array<float> before = image.data;
  // The marker ends at byte 14; a search that starts at 16 misses it.
  int32_t position = 16;
  decode(stream({0x01, 0x02, 0x03, 0x04}), position);
  EXPECT_EQ(retstat, 7);
  EXPECT_EQ(image.data, before);
  // A marker at the very start of the buffer is found from position 1.
  retstat = 0;
  position = 1;
  decode(stream({0x09}, 0), position);
  EXPECT_EQ(retstat, 0);
  EXPECT_EQ(image.data[0], 9.0f);
}

TEST_F(PilatusImage, StreamEndingEarlyLeavesTheDataAndClosesTheFile) {
  image.size = {3, 1};
  const image_array<float> before = image.data;
  int32_t position = 1;
  ConsoleCapture out;
  // Two pixels, then a 32-bit escape whose value is cut off.
  decode(stream({0x01, 0x01, 0x80, 0x00, 0x80, 0x00}), position);
  EXPECT_EQ(out.text(), "WARNING: Error in reading start of header: image not input\n");
  EXPECT_EQ(retstat, 5);
  EXPECT_EQ(image.data, before);
}

TEST_F(PilatusImage, RecordAndSizeChecks) {
  int32_t position = 1;
  image.size = {4, 1};
  decode(stream({0x01, 0x01, 0x01, 0x01}), position);
  EXPECT_EQ(retstat, 6);
  retstat = 0;
  IMAGE_RECORD empty;
  empty.dim = {0, 3};
  std::vector<uint8_t> b = stream({0x01});
  int32_t v = static_cast<int32_t>(b.size());
  FIO_PILATUS_IMAGE(BYTE_STREAM_READ_UNIT, v, b.data(), v, position, empty, retstat, status);
  EXPECT_EQ(status, FIO_BASE + 1);
}

}  // namespace
}  // namespace talvo::test::byte_offset_test
