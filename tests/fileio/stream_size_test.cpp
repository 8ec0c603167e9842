#include "fileio/stream/stream_size.h"

#include <string>
#include <vector>

#include "fileio/stream/byte_stream.h"
#include "fileio_fixture.h"

namespace talvo::test::stream_size_test {
namespace {

class StreamSize : public FileioRun {};

// A work buffer holds the whole file and a byte more, in whole 8-byte units,
// within its floor and the cap; without an open file it is the cap.
TEST_F(StreamSize, WorkBufferHoldsTheFileAndAByteMoreWithinItsBounds) {
  constexpr int32_t kCap = 4096;
  EXPECT_EQ(read_stream_buffer_bytes(kCap), kCap) << "no file open";
  struct Case {
    std::size_t file_bytes;
    int32_t buffer_bytes;
  };
  const Case cases[] = {{0, 64},     {1, 64},       {63, 64},      {64, 72},     {71, 72},
                        {72, 80},    {1000, 1008},  {4094, 4096},  {4095, 4096}, {4096, kCap},
                        {9000, kCap}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file_bytes);
    const std::string name = path("sized.bin");
    write_file(name, std::vector<unsigned char>(c.file_bytes, 7));
    int32_t rc = -9;
    int32_t unit = 0;
    fio_fileopenc(name.c_str(), FIO_MODE_READ, rc, unit);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(read_stream_size(), static_cast<int64_t>(c.file_bytes));
    EXPECT_EQ(read_stream_buffer_bytes(kCap), c.buffer_bytes);
    fio_fileclosec(unit, rc);
    EXPECT_EQ(read_stream_buffer_bytes(kCap), kCap) << "closed again";
  }
}

}  // namespace
}  // namespace talvo::test::stream_size_test
