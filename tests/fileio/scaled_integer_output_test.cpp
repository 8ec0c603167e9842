/*
 * Checks the routine that writes a region of a float array to a file of fixed-length records,
 * either as integers scaled from a range of values or as unchanged reals. The write helper opens a
 * RecordFile, runs one output with the given options, closes the file and returns its bytes, which
 * decode turns into numbers. Bad arguments come back through status, a failed write through
 * retstat with status still good, and the record number moves on past the records written. Other
 * tests feed typed answers to the range questions or make the system refuse the data.
 */
#include "fileio/stream/scaled_integer_output.h"

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fileio/stream/record_file.h"
#include "fileio_fixture.h"

namespace talvo::test::scaled_integer_output_test {
namespace {

class ScaledOutput : public FileioRun {
 protected:
  // Writes the region of the values (dim x by y) and returns the file's bytes.
  std::vector<unsigned char> write(const std::vector<float>& values, DIM_RECORD dim, REGION_RECORD region,
                                   int32_t record_length, char type, int32_t bytes, float lowest, float highest,
                                   bool big_endian = false, bool pad = false, bool transpose = false,
                                   bool flip = false) {
    const std::string name = path("out.bin");
    RecordFile file(record_length);
    EXPECT_TRUE(file.open(name, RecordFile::Mode::Replace));
    // The record number goes in as the first record to write and comes back as the one after the
    // last written. The odd start of retstat shows whether the call set it.
    record = 1;
    retstat = -9;
    FIO_UWRITE_RARRAY(false, file, dim, region, values.data(), record_length, type, bytes, big_endian, pad, transpose,
                      flip, record, lowest, highest, retstat, status);
    // Closed before the file is read back, so that records still gathered in memory have reached
    // it.
    EXPECT_TRUE(file.close());
    return read_file(name);
  }
  // Splits the bytes into values in the host's byte order; a remainder shorter than one value is
  // dropped. One- and two-byte values are taken as unsigned whatever is_signed says, which matters
  // for four bytes only.
  static std::vector<int64_t> decode(const std::vector<unsigned char>& b, int bytes, bool is_signed) {
    std::vector<int64_t> v;
    for (std::size_t i = 0; i + static_cast<std::size_t>(bytes) <= b.size(); i += static_cast<std::size_t>(bytes)) {
      if (bytes == 1) v.push_back(b[i]);
      if (bytes == 2) {
        uint16_t s;
        std::memcpy(&s, &b[i], 2);
        v.push_back(s);
      }
      if (bytes == 4) {
        int32_t s;
        std::memcpy(&s, &b[i], 4);
        v.push_back(is_signed ? static_cast<int64_t>(s) : static_cast<int64_t>(static_cast<uint32_t>(s)));
      }
    }
    return v;
  }
  int32_t record = 0;
  int32_t retstat = 0;
};

TEST_F(ScaledOutput, ConversionsRoundHalvesAwayFromZeroAndClamp) {
  struct Case {
    int32_t bytes;
    float lowest, highest;
    std::vector<float> in;
    // One- and two-byte results are unsigned and run from 0 at the lowest value to 255 or 65535 at
    // the highest. Four-byte results are signed and symmetric: 0 stays 0, and the clamp lies at
    // plus and minus 2147483647. So -2.5 gives -3 even with a lowest value of -1.
    std::vector<int64_t> out;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // With one byte and a range of 0 to 510 the scale is 255 / 510 = 0.5, so 3 becomes 1.5 and is
  // written as 2, and 509 becomes 254.5 and is written as 255. An empty range gives 0 for every
  // value, and so does a NaN in any range.
  const Case cases[] = {
      {2, 0.0f, 65535.0f, {2.5f, 65534.5f, -3.0f, 70000.0f}, {3, 65535, 0, 65535}},
      {2, 10.0f, 10.0f, {5.0f, 10.0f, 11.0f, nan}, {0, 0, 0, 0}},
      {1, 0.0f, 510.0f, {3.0f, 5.0f, 509.0f, 1.0e30f}, {2, 3, 255, 255}},
      {1, -1.0f, 1.0f, {-1.0f, 0.0f, 1.0f, nan}, {0, 128, 255, 0}},
      {4, -1000.0f, 1000.0f, {1000.0f, -1000.0f, 0.0f, nan}, {2147483647, -2147483647, 0, 0}},
      {4, -1.0f, 2147483648.0f, {2.5f, -2.5f, 3.0e9f, -3.0e9f}, {3, -3, 2147483647, -2147483647}},
      {4, 0.0f, 0.0f, {5.0f, -5.0f, 0.0f, 1.0f}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Four values of c.bytes each fill exactly one record, hence the record number of 2
    // afterwards.
    auto b = write(c.in, {4, 1}, {1, 1, 4, 1}, 4 * c.bytes, 'i', c.bytes, c.lowest, c.highest);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(retstat, 0);
    EXPECT_EQ(record, 2);
    EXPECT_EQ(decode(b, c.bytes, true), c.out);
  }
  // Reals are copied bit for bit and ignore the limits.
  const std::vector<float> reals = {-0.0f, 1.5f, nan, 3.0e38f};
  auto b = write(reals, {4, 1}, {1, 1, 4, 1}, 16, 'R', 4, 5.0f, 5.0f);
  // Compared as bytes, since a NaN is unequal to itself and -0 equals 0 when compared as floats.
  EXPECT_EQ(std::memcmp(b.data(), reals.data(), 16), 0);
}

TEST_F(ScaledOutput, LinesFillRecordsUnpaddedOrOneEachPadded) {
  std::vector<float> v(9);
  for (int i = 0; i < 9; ++i) v[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  // Three rows of three values in records of four: 4, 4 and 1 value(s).
  auto b = write(v, {3, 3}, {1, 1, 3, 3}, 8, 'I', 2, 0.0f, 65535.0f);
  // Three records were written from record 1 on, so the next one is 4.
  EXPECT_EQ(record, 4);
  // Without padding, rows run on across record ends; only the rest of the last record is filled,
  // here with three zeros.
  EXPECT_EQ(decode(b, 2, false), (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
  // Padded: one row a record, each ending in the lowest value.
  b = write(v, {3, 3}, {1, 1, 3, 3}, 8, 'I', 2, 0.0f, 65535.0f, false, true);
  EXPECT_EQ(decode(b, 2, false), (std::vector<int64_t>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}));
  // Padded to a record shorter than a row: the row is cut.
  b = write(v, {3, 3}, {1, 1, 3, 3}, 4, 'I', 2, 0.0f, 65535.0f, false, true);
  // A record of 4 bytes holds two values, so 3, 6 and 9 are lost.
  EXPECT_EQ(decode(b, 2, false), (std::vector<int64_t>{1, 2, 4, 5, 7, 8}));
  // Flipped rows start with the region's last row; columns run upwards.
  b = write(v, {3, 3}, {2, 2, 3, 3}, 4, 'I', 1, 0.0f, 255.0f, false, false, false, true);
  // The region is first column, first row, last column, last row: columns 2 to 3 of row 3 hold 8
  // and 9, those of row 2 hold 5 and 6.
  EXPECT_EQ(decode(b, 1, false), (std::vector<int64_t>{8, 9, 5, 6}));
  b = write(v, {3, 3}, {2, 1, 3, 3}, 6, 'I', 1, 0.0f, 255.0f, false, false, true);
  // Transposed, each output line is a column of the region: column 2 holds 2, 5, 8 and column 3
  // holds 3, 6, 9.
  EXPECT_EQ(decode(b, 1, false), (std::vector<int64_t>{2, 5, 8, 3, 6, 9}));
}

TEST_F(ScaledOutput, BigEndianReversesWideValuesOnly) {
  const std::vector<float> v = {258.0f, 3.0f};
  auto b = write(v, {2, 1}, {1, 1, 2, 1}, 4, 'I', 2, 0.0f, 65535.0f, true);
  // 258 is 0x0102, so the high byte 1 comes first.
  EXPECT_EQ(b, (std::vector<unsigned char>{1, 2, 0, 3}));
  b = write(v, {2, 1}, {1, 1, 2, 1}, 2, 'I', 1, 0.0f, 255.0f, true);
  // One-byte values have no order to reverse; 258 is merely clamped to 255.
  EXPECT_EQ(b, (std::vector<unsigned char>{255, 3}));
  const std::vector<float> one = {1.0f};
  b = write(one, {1, 1}, {1, 1, 1, 1}, 4, 'r', 4, 0.0f, 0.0f, true);
  EXPECT_EQ(b, (std::vector<unsigned char>{0x3F, 0x80, 0, 0}));
}

TEST_F(ScaledOutput, ArgumentsAreCheckedBeforeAnythingIsWritten) {
  struct Case {
    int32_t record_length;
    char type;
    int32_t bytes;
    REGION_RECORD region;
    int32_t status;
    // The exact console text expected, or null where the text is not compared.
    const char* console;
  };
  const Case cases[] = {
      {0, 'I', 2, {1, 1, 2, 2}, IO_BASE + 17, "record_length =      0\n"},
      {12001, 'I', 2, {1, 1, 2, 2}, IO_BASE + 9, ""},
      {8, 'X', 2, {1, 1, 2, 2}, IO_BASE + 33, ""},
      {8, 'I', 3, {1, 1, 2, 2}, IO_BASE + 17, "ERROR: Unsupported data type: num_bytes =      3\n"},
      {8, 'I', 2, {0, 1, 2, 2}, IO_BASE + 5, nullptr},
      {8, 'I', 2, {1, 1, 2, 3}, IO_BASE + 6, nullptr},
      {1, 'I', 2, {1, 1, 2, 2}, IO_BASE + 17, ""},  // no value fits a record
      {8, 'R', 2, {1, 1, 2, 2}, IO_BASE + 17, ""},
      {16, 'I', 2, {1, 1, 2, 2}, IO_BASE + 17, ""},  // unlike the file's records
  };
  const std::vector<float> v(4, 1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The status belongs to the fixture and still holds the error of the case before.
    IO_STATUS_RESET(status);
    // The file normally has the record length of the case, so that a mismatch is not the fault
    // reported. Lengths the file should not be given, and the 16 that tests the mismatch, use 8
    // instead.
    RecordFile file(c.record_length == 16 || c.record_length < 1 || c.record_length > 12000 ? 8 : c.record_length);
    ASSERT_TRUE(file.open(path("bad.bin"), RecordFile::Mode::Replace));
    // These start at recognisable values because a refused call must change neither the record
    // number, retstat nor the limits.
    int32_t rec = 5, rs = -9;
    float lo = -1.0f, hi = 7.0f;
    ConsoleCapture out;
    FIO_UWRITE_RARRAY(false, file, {2, 2}, c.region, v.data(), c.record_length, c.type, c.bytes, false, false, false,
                      false, rec, lo, hi, rs, status);
    std::string text = out.text();
    EXPECT_EQ(status, c.status);
    if (c.console != nullptr) {
      EXPECT_EQ(text, c.console);
    }
    EXPECT_EQ(rec, 5);
    EXPECT_EQ(rs, -9);
    EXPECT_EQ(lo, -1.0f);
    EXPECT_EQ(hi, 7.0f);
    file.close();
    EXPECT_TRUE(read_file(path("bad.bin")).empty());
  }
}

TEST_F(ScaledOutput, AskedRangeOffersTheDataExtremes) {
  const std::vector<float> v = {-4.0f, 2.0f, 100.0f, 7.0f};
  RecordFile file(4);
  ASSERT_TRUE(file.open(path("ask.bin"), RecordFile::Mode::Replace));
  // Two empty lines accept the defaults of the two questions, lower limit first.
  input("\n\n");
  int32_t rec = 1, rs = 0;
  float lo = 0.0f, hi = 0.0f;
  ConsoleCapture out;
  FIO_UWRITE_RARRAY(true, file, {2, 2}, {1, 1, 2, 2}, v.data(), 4, 'I', 2, false, false, false, false, rec, lo, hi, rs,
                    status);
  std::string text = out.text();
  file.close();
  EXPECT_NE(text.find("INFO: Data minimum value =  -4.000000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("INFO: Data maximum value =   100.0000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("LOWER LIMIT OF RANGE"), std::string::npos);
  EXPECT_NE(text.find("UPPER LIMIT OF RANGE"), std::string::npos);
  EXPECT_EQ(lo, -4.0f);
  // The upper default is not the data maximum of 100 but 65535, the largest unsigned two-byte
  // value.
  EXPECT_EQ(hi, 65535.0f);
}

TEST_F(ScaledOutput, AskedDefaultsLieInsideTheAcceptedRange) {
  // Extreme or non-finite values at either end: the extremes shown are the
  // finite ones, and accepting both defaults ends the questions, for every
  // size of integer.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float odd;
    const char* minimum_line;
    const char* maximum_line;
  } cases[] = {
      {3.4e38f, "INFO: Data minimum value =  -4.000000", "INFO: Data maximum value =  0.3400000E+39"},
      {-3.4e38f, "INFO: Data minimum value = -0.3400000E+39", "INFO: Data maximum value =   100.0000"},
      {inf, "INFO: Data minimum value =  -4.000000", "INFO: Data maximum value =   100.0000"},
      {-inf, "INFO: Data minimum value =  -4.000000", "INFO: Data maximum value =   100.0000"},
      {nan, "INFO: Data minimum value =  -4.000000", "INFO: Data maximum value =   100.0000"},
  };
  for (const Case& c : cases) {
    for (int32_t bytes : {1, 2, 4}) {
      SCOPED_TRACE(std::to_string(c.odd) + " in " + std::to_string(bytes) + " bytes");
      const std::vector<float> v = {-4.0f, c.odd, 100.0f, 7.0f};
      IO_STATUS_RESET(status);
      RecordFile file(4 * bytes);
      ASSERT_TRUE(file.open(path("ask.bin"), RecordFile::Mode::Replace));
      // Only two answers are supplied, so a default that was refused and asked again would find no
      // further input.
      input("\n\n");
      int32_t rec = 1, rs = -9;
      float lo = 0.0f, hi = 0.0f;
      ConsoleCapture out;
      FIO_UWRITE_RARRAY(true, file, {2, 2}, {1, 1, 2, 2}, v.data(), 4 * bytes, 'I', bytes, false, false, false, false,
                        rec, lo, hi, rs, status);
      const std::string text = out.text();
      file.close();
      EXPECT_EQ(status, STATUS_GOOD) << text;
      EXPECT_EQ(rs, 0) << text;
      EXPECT_EQ(text.find("Enter a valid real number"), std::string::npos) << text;
      EXPECT_NE(text.find(std::string(c.minimum_line) + "\n"), std::string::npos) << text;
      EXPECT_NE(text.find(std::string(c.maximum_line) + "\n"), std::string::npos) << text;
      // Limits within 1.7e38 of zero keep hi - lo finite: at most 3.4e38, just under the largest
      // float of about 3.4028e38. An extreme of 3.4e38 is therefore shown as it is but not offered
      // as a limit.
      EXPECT_TRUE(lo >= -1.7e38f && lo <= hi && hi <= 1.7e38f) << lo << " " << hi;
      // A value that is not a number is written as 0, and said so.
      EXPECT_EQ(text.find("WARNING: 1 values are not numbers (NaN): each has been written as 0\n") != std::string::npos,
                std::isnan(c.odd))
          << text;
    }
  }
}

TEST_F(ScaledOutput, FailedWriteIsReportedWithRetstatOne) {
  // More than the gathered megabyte of records, under a file-size limit.
  std::vector<float> v(1024 * 1024, 1.0f);
  // By default this signal ends the process; when it is ignored, the write past the limit fails
  // with EFBIG instead.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered, because an unprivileged process may raise that again but not
  // the hard one. It leaves room for a single record.
  small.rlim_cur = 4096;
  RecordFile file(4096);
  ASSERT_TRUE(file.open(path("full.bin"), RecordFile::Mode::Replace));
  int32_t rec = 1, rs = -9;
  float lo = 0.0f, hi = 0.0f;
  ConsoleCapture out;
  setrlimit(RLIMIT_FSIZE, &small);
  FIO_UWRITE_RARRAY(false, file, {1024, 1024}, {1, 1, 1024, 1024}, v.data(), 4096, 'R', 4, false, false, false, false,
                    rec, lo, hi, rs, status);
  file.close();
  // Restored after the close, so that whatever the close still writes meets the limit too.
  setrlimit(RLIMIT_FSIZE, &old);
  std::string text = out.text();
  EXPECT_EQ(rs, 1);
  // A caller that looks at status alone would miss the failure.
  EXPECT_EQ(status, STATUS_GOOD);
  // The caller, which knows the file, says why.
  EXPECT_EQ(file.error(), EFBIG);
  EXPECT_EQ(text, "") << text;
}

}  // namespace
}  // namespace talvo::test::scaled_integer_output_test
