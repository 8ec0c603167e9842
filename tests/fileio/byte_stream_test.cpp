/*
 * Checks the layer that keeps one open stream for reading and one for writing and hands out a
 * fixed unit number for each. Blocks, lines and floats pass through these units, and each call
 * reports by a code: 0 for success, 1 for a refused argument or unit, 2 for a stream in the wrong
 * state, and higher codes for failures of the file itself. Streams must be closed before the same
 * direction can be opened again, so the tests pair open and close through the fixture. The last
 * two tests cover opening by mode name and the dialogue that asks for a file name.
 */
#include "fileio/stream/byte_stream.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fileio_fixture.h"

namespace talvo::test::byte_stream_test {
namespace {

class ByteStream : public FileioRun {
 protected:
  // Opens an existing file in the mode; the test fails when it does not open.
  int32_t open(const std::string& name, int32_t mode) {
    int32_t rc = -9;
    int32_t unit = 0;
    fio_fileopenc(name.c_str(), mode, rc, unit);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns the unit.
    EXPECT_EQ(rc, 0);
    return unit;
  }
  void close(int32_t unit) {
    int32_t rc = -9;
    fio_fileclosec(unit, rc);
    EXPECT_EQ(rc, 0);
  }
};

TEST_F(ByteStream, OpenAndCloseGiveTheCodesOfEveryMisuse) {
  std::string name = path("a.bin");
  write_file(name, {1, 2, 3, 4});
  int32_t rc = -9;
  int32_t unit = 0;

  fio_fileopenc(name.c_str(), 5, rc, unit);
  EXPECT_EQ(rc, 1) << "mode outside 1 to 4";
  // A direction that was never opened gives 1, while one that was opened and closed gives 2, as
  // the second close below shows.
  fio_fileclosec(BYTE_STREAM_READ_UNIT, rc);
  EXPECT_EQ(rc, 1) << "close of a unit never opened";
  fio_fileopenc(path("missing").c_str(), FIO_MODE_READ, rc, unit);
  EXPECT_EQ(rc, 3) << "system refuses the open";

  int32_t first = open(name, FIO_MODE_READ);
  EXPECT_EQ(first, BYTE_STREAM_READ_UNIT);
  // The ASCII and binary modes share the single read stream, so a different mode does not make
  // room for a second file.
  fio_fileopenc(name.c_str(), FIO_MODE_READ_ASCII, rc, unit);
  EXPECT_EQ(rc, 2) << "second read open";
  // The first file stays open and readable.
  std::array<unsigned char, 4> buffer{};
  int32_t got = 0;
  // The arguments after the unit are the buffer size, the byte count and the swap code.
  fio_filereadc(first, 4, 4, 0, rc, got, buffer.data());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(buffer[3], 4);
  close(first);
  fio_fileclosec(first, rc);
  EXPECT_EQ(rc, 2) << "second close";
  fio_fileclosec(7, rc);
  EXPECT_EQ(rc, 1) << "no such unit";

  // A write stream beside the read stream.
  int32_t w = open(path("out.bin"), FIO_MODE_WRITE);
  EXPECT_EQ(w, BYTE_STREAM_WRITE_UNIT);
  int32_t r = open(name, FIO_MODE_READ);
  // The write direction is taken although the name and the mode differ, while the read stream
  // opened in between was no obstacle.
  fio_fileopenc(path("other.bin").c_str(), FIO_MODE_WRITE_ASCII, rc, unit);
  EXPECT_EQ(rc, 2);
  close(r);
  close(w);
}

TEST_F(ByteStream, ReadsRefuseWrongUnitsClosedStreamsAndSmallBuffers) {
  std::string name = path("a.bin");
  write_file(name, {1, 2, 3, 4, 5, 6, 7, 8});
  std::array<unsigned char, 8> buffer{};
  int32_t rc = -9;
  int32_t got = -9;
  fio_filereadc(BYTE_STREAM_READ_UNIT, 8, 4, 0, rc, got, buffer.data());
  EXPECT_EQ(rc, 1) << "read direction never opened";
  int32_t unit = open(name, FIO_MODE_READ);
  // The count of 8 is checked against the stated size of 4, not against the real array, so callers
  // must pass the true size.
  fio_filereadc(unit, 4, 8, 0, rc, got, buffer.data());
  EXPECT_EQ(rc, 1) << "count above the buffer";
  fio_filereadc(BYTE_STREAM_WRITE_UNIT, 8, 4, 0, rc, got, buffer.data());
  EXPECT_EQ(rc, 1) << "the write unit";
  close(unit);
  {
    // Each call gets its own capture, so the text compared comes from that call alone.
    ConsoleCapture out;
    fio_filereadc(unit, 8, 4, 0, rc, got, buffer.data());
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(out.text(), "WARNING: Input file is not open\n");
  }
  {
    ConsoleCapture out;
    fio_filereadoffc(unit, 0, 8, 4, 0, rc, got, buffer.data());
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(out.text(), "") << "an offset read on a closed stream writes nothing";
  }
  std::string line;
  {
    ConsoleCapture out;
    fio_filereadlinec(unit, 10, rc, line);
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(out.text(), "WARNING: Input file is not open\n");
  }
}

TEST_F(ByteStream, BlockReadsSwapWholeUnitsAndReportShortReads) {
  std::string name = path("a.bin");
  write_file(name, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  int32_t unit = open(name, FIO_MODE_READ);
  struct Case {
    int64_t offset;
    int32_t count;
    // Codes 1, 2 and 3 reverse the bytes within units of 2, 4 and 8; code 0 leaves them as read.
    int32_t swap;
    int32_t rc;
    std::vector<unsigned char> bytes;
  };
  // The file has 9 bytes. Eight bytes asked for at offset 5 find only 6, 7, 8, 9: the code is 5,
  // the count is 4, and that one whole unit is still swapped to 9, 8, 7, 6. At offset 7 only two
  // bytes are left, too few for a unit, so they keep their order.
  const Case cases[] = {
      {0, 4, 0, 0, {1, 2, 3, 4}},
      {0, 5, 1, 0, {2, 1, 4, 3, 5}},        // odd count: the last byte stays
      {0, 8, 2, 0, {4, 3, 2, 1, 8, 7, 6, 5}},
      {1, 4, 3, 0, {2, 3, 4, 5}},            // no 8-byte swap at an offset
      {5, 8, 2, 5, {9, 8, 7, 6}},            // end of file: 4 bytes, swapped
      {7, 8, 2, 5, {8, 9}},                  // less than one unit: as read
      {9, 4, 0, 5, {}},                      // at the end: nothing
      {3, 0, 0, 0, {}},                      // zero bytes at an offset
  };
  for (const Case& c : cases) {
    std::array<unsigned char, 16> buffer{};
    int32_t rc = -9;
    int32_t got = -9;
    fio_filereadoffc(unit, c.offset, 16, c.count, c.swap, rc, got, buffer.data());
    EXPECT_EQ(rc, c.rc) << "offset " << c.offset;
    // Stops the test on a wrong count, since the comparison below covers only the expected bytes.
    ASSERT_EQ(got, static_cast<int32_t>(c.bytes.size())) << "offset " << c.offset;
    EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), buffer.begin())) << "offset " << c.offset;
  }
  // From the current position, with the 8-byte swap.
  std::array<unsigned char, 8> buffer{};
  int32_t rc = -9;
  int32_t got = -9;
  // A read of zero bytes still moves the position. The table's last case left it at offset 3, and
  // the next read, which takes no offset, has to start at 0.
  fio_filereadoffc(unit, 0, 8, 0, 0, rc, got, buffer.data());
  fio_filereadc(unit, 8, 8, 3, rc, got, buffer.data());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(buffer, (std::array<unsigned char, 8>{8, 7, 6, 5, 4, 3, 2, 1}));
  fio_filereadoffc(unit, -1, 8, 4, 0, rc, got, buffer.data());
  EXPECT_EQ(rc, 4) << "positioning fails";
  close(unit);
}

TEST_F(ByteStream, LinesEndAtLineFeedsWithCarriageReturnsKeptOnlyInBinaryReads) {
  std::string name = path("lines.txt");
  std::string text = "abc\r\n\nx\nlonger line\nz";
  write_text(name, text);
  struct Case {
    int32_t mode;
    int32_t length;
    // Each exactly length characters: a long line comes in pieces, and a
    // last line of one character without a line end comes back blank.
    std::vector<std::string> lines;
  };
  // With a length of 8, a piece holds at most 7 characters: "longer line" gives "longer " with its
  // own blank and then "line", each filled up to 8. The carriage return counts as a character only
  // in the binary mode.
  const Case cases[] = {
      {FIO_MODE_READ, 8, {"abc\r    ", "        ", "x       ", "longer  ", "line    ", "        "}},
      {FIO_MODE_READ_ASCII, 8, {"abc     ", "        ", "x       ", "longer  ", "line    ", "        "}},
  };
  for (const Case& c : cases) {
    int32_t unit = open(name, c.mode);
    std::string line;
    int32_t rc = -9;
    for (const std::string& want : c.lines) {
      fio_filereadlinec(unit, c.length, rc, line);
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(line, want) << "mode " << c.mode;
    }
    // End of file: a blank line and code 3.
    fio_filereadlinec(unit, c.length, rc, line);
    EXPECT_EQ(rc, 3);
    // Eight blanks are the requested length, so at the end of the file only the code tells this
    // line from an empty one.
    EXPECT_EQ(line, std::string(8, ' '));
    close(unit);
  }
}

TEST_F(ByteStream, WritesSwapTheCallersBufferAndRefuseMisuse) {
  std::array<unsigned char, 8> bytes{1, 2, 3, 4, 5, 6, 7, 8};
  int32_t rc = -9;
  int32_t done = -9;
  fio_filewritec(BYTE_STREAM_WRITE_UNIT, 8, 8, 0, bytes.data(), rc, done);
  EXPECT_EQ(rc, 1) << "write direction never opened";
  int32_t unit = open(path("w.bin"), FIO_MODE_WRITE);
  // The count is refused before any swapping, so the caller's bytes are still in their old order
  // for the next attempt.
  fio_filewritec(unit, 4, 8, 2, bytes.data(), rc, done);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(bytes[0], 1) << "a refused write swaps nothing";
  // The swap is done in the caller's own array. Code that needs the bytes again afterwards has to
  // keep a copy or swap them back.
  fio_filewritec(unit, 8, 8, 2, bytes.data(), rc, done);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(done, 8);
  EXPECT_EQ(bytes, (std::array<unsigned char, 8>{4, 3, 2, 1, 8, 7, 6, 5})) << "the buffer stays swapped";
  // With 2-byte units, an odd count leaves the last byte in place, as it does on reading.
  std::array<unsigned char, 3> odd{1, 2, 3};
  fio_filewritec(unit, 3, 3, 1, odd.data(), rc, done);
  EXPECT_EQ(odd, (std::array<unsigned char, 3>{2, 1, 3}));
  const float values[2] = {1.5f, -2.0f};
  int32_t written = 0;
  // Size and count are in floats here, not in bytes: room for 1 against a count of 2 is refused.
  fio_filewrealc(unit, 1, 2, values, rc, written);
  EXPECT_EQ(rc, 1);
  fio_filewrealc(unit, 2, 2, values, rc, written);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(written, 2);
  close(unit);
  fio_filewrealc(unit, 2, 2, values, rc, written);
  EXPECT_EQ(rc, 2);
  fio_filewritec(unit, 8, 8, 0, bytes.data(), rc, done);
  EXPECT_EQ(rc, 2);

  std::vector<unsigned char> file = read_file(path("w.bin"));
  // The three accepted writes leave 8 + 3 + 8 bytes, so the refused ones added nothing.
  ASSERT_EQ(file.size(), 8u + 3u + 8u);
  EXPECT_EQ(file[0], 4);
  EXPECT_EQ(file[8], 2);
  float back[2];
  // The floats start at byte 8 + 3 = 11, which is not a multiple of 4, so they are copied out and
  // not read through a float pointer.
  std::memcpy(back, file.data() + 11, 8);
  EXPECT_EQ(back[0], 1.5f);
  EXPECT_EQ(back[1], -2.0f);
}

TEST_F(ByteStream, ShortWriteKeepsTheSystemErrorForItsWriter) {
  // On Linux, /dev/full accepts an open and fails every write with ENOSPC, as a full disk would;
  // systems without it skip the test.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP();
  int32_t unit = open("/dev/full", FIO_MODE_WRITE);
  std::vector<unsigned char> bytes(1 << 16, 7);
  int32_t rc = -9;
  int32_t done = 0;
  ConsoleCapture out;
  // The stream's buffer takes the first bytes; a block larger than it
  // reaches the device.
  fio_filewritec(unit, static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()), 0, bytes.data(), rc,
                 done);
  // The writer, which knows the file, says why: the layer keeps the error.
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(fio_write_error(), ENOSPC);
  // The close reports the failed write too, and the first error stays.
  fio_fileclosec(unit, rc);
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(fio_write_error(), ENOSPC);
  // The next open starts without one.
  unit = open("/dev/null", FIO_MODE_WRITE);
  // The error outlives the close, so the writer can still ask for it afterwards; only the next
  // open clears it.
  EXPECT_EQ(fio_write_error(), 0);
  fio_fileclosec(unit, rc);
}

TEST_F(ByteStream, CloseReportsBytesThatNeverReachedTheDisk) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP();
  // A few bytes stay in the stream's buffer: the write succeeds, the close
  // cannot write them and says so, and the stream is released all the same.
  int32_t unit = open("/dev/full", FIO_MODE_WRITE);
  std::array<unsigned char, 4> bytes{1, 2, 3, 4};
  int32_t rc = -9;
  int32_t done = 0;
  fio_filewritec(unit, 4, 4, 0, bytes.data(), rc, done);
  // A code of 0 from a write does not prove that the bytes were stored. A writer has to look at
  // the code of the close as well.
  EXPECT_EQ(rc, 0);
  fio_fileclosec(unit, rc);
  EXPECT_EQ(rc, 3);
  fio_fileclosec(unit, rc);
  EXPECT_EQ(rc, 2) << "the failed close released the stream";
  // Opening would give 2 if the failed close had kept hold of the write stream.
  unit = open(path("after.bin"), FIO_MODE_WRITE);
  close(unit);
}

TEST_F(ByteStream, FileOpenByModeName) {
  std::string name = path("a.bin");
  write_file(name, {1});
  struct Case {
    std::string file;
    std::string mode;
    int32_t status;
    int32_t rc;
  };
  // Trailing blanks are ignored in the name and the mode, but the mode must be in capitals. An
  // unknown mode or a blank name sets the status and leaves rc at -9, while a file that the system
  // refuses gives rc 3 with a good status.
  const Case cases[] = {
      {name, "READ", STATUS_GOOD, 0},
      {name + "   ", "READ   ", STATUS_GOOD, 0},
      {name, "read", FIO_BASE + 17, -9},
      {name, "APPEND", FIO_BASE + 17, -9},
      {"   ", "READ", FIO_BASE + 33, -9},
      {path("missing"), "READ", STATUS_GOOD, 3},
      {path("new.txt"), "WRITE_ASCII", STATUS_GOOD, 0},
  };
  for (const Case& c : cases) {
    int32_t s = STATUS_GOOD;
    int32_t rc = -9;
    int32_t unit = 0;
    FIO_FILEOPEN(c.file, c.mode, rc, unit, s);
    EXPECT_EQ(s, c.status) << c.file << " " << c.mode;
    EXPECT_EQ(rc, c.rc) << c.file << " " << c.mode;
    // Without this close, the next case in the same direction would get 2.
    if (rc == 0) close(unit);
  }
}

TEST_F(ByteStream, OpenFileAsksAgainUntilAFileOpensOrTheUserEscapes) {
  std::string good = path("a.bin");
  write_file(good, {1});
  std::string name = path("missing");
  int32_t rc = -9;
  int32_t unit = 0;
  // Without the dialogue, a failed open is final: code 3 comes back and nothing is asked.
  FIO_OPENFILE(false, "READ", name, rc, unit, status);
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(status, STATUS_GOOD);

  input(path("nothing") + "\n" + good + "\n");
  {
    ConsoleCapture out;
    FIO_OPENFILE(true, "READ", name, rc, unit, status);
    EXPECT_NE(out.text().find("Error in opening file, Please retype name"), std::string::npos);
  }
  EXPECT_EQ(rc, 0);
  // The name variable returns the file that did open, not the one passed in or the first one
  // typed.
  EXPECT_EQ(name, good);
  close(unit);

  // The name passed in now is the good one from before, yet the result is not 0: with the dialogue
  // on, the typed answer is tried and not the old name. When the answers run out, the code is 1,
  // as for a user who gives up, and not the 3 of the failed open.
  input(path("nothing") + "\n");
  {
    ConsoleCapture out;
    FIO_OPENFILE(true, "READ", name, rc, unit, status);
  }
  EXPECT_EQ(rc, 1) << "end of input after a failed open";
}

}  // namespace
}  // namespace talvo::test::byte_stream_test
