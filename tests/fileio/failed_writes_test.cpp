// The file layers under the binary writers replace a file only with a whole
// new one: a write that fails (here past a file size limit, as on a full
// disk) leaves the old file as it was and nothing beside it, and the
// failure is reported to the writer. Two record files whose temporaries
// would have one name each replace the file with their own whole file. A
// device or a pipe takes the whole file, with nothing made beside it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "dialogue/outputs/replace_file.h"
#include "dialogue/outputs/replacement_batch.h"
#include "fileio/output_failure.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/record_file.h"
#include "fileio/stream/record_layout.h"
#include "fileio_fixture.h"
#include "support/clashing_temporaries.h"
#include "support/file_size_limit.h"

namespace talvo::test::failed_writes_test {
namespace {

class FailedWrites : public FileioRun {
 protected:
  std::vector<std::string> entries() const { return folder_entries(dir_); }
};

const std::string kOld = "the old file\n";
const std::vector<unsigned char> kBlock(8192, 7);

// Each layer writes 64 kilobytes over the old file and closes it; true
// when the layer reported the file written.
struct Layer {
  const char* name;
  bool (*write)(const std::string& path);
};

bool through_byte_stream(const std::string& path) {
  int32_t rc = 0;
  int32_t unit = 0;
  fio_fileopenc(path.c_str(), FIO_MODE_WRITE, rc, unit);
  if (rc != 0) return false;
  bool good = true;
  std::vector<unsigned char> block = kBlock;
  for (int i = 0; i < 8; ++i) {
    int32_t written = 0;
    fio_filewritec(unit, 8192, 8192, 0, block.data(), rc, written);
    good = good && rc == 0;
  }
  fio_fileclosec(unit, rc);
  return good && rc == 0;
}

bool through_record_file(const std::string& path) {
  RecordFile file(8192);
  if (!file.open(path, RecordFile::Mode::Replace)) return false;
  for (int n = 1; n <= 8; ++n) file.write(n, kBlock.data());
  return file.close();
}

bool through_record_layout(const std::string& path) {
  const talvo::temporary_file scratch(talvo::scratch_place(path));
  {
    // The scratch file is written whole, whatever limit the caller set.
    FileSizeLimit no_limit(RLIM_INFINITY);
    const int fd = scratch.open_for_writer();
    for (int n = 0; n < 8; ++n) (void)!::write(fd, kBlock.data(), kBlock.size());
    ::close(fd);
  }
  return lay_out_records(scratch, 8192, 8, path, 1, true) == 0;
}

const Layer kLayers[] = {
    {"byte stream", through_byte_stream},
    {"record file", through_record_file},
    {"record layout", through_record_layout},
};

TEST_F(FailedWrites, OldFileStaysAndNothingIsLeftBeside) {
  for (const Layer& layer : kLayers) {
    SCOPED_TRACE(layer.name);
    const std::string out = path("out.bin");
    write_text(out, kOld);
    bool written = true;
    {
      FileSizeLimit disk_full(16384);
      written = layer.write(out);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(text_of(out), kOld);
    EXPECT_EQ(entries(), std::vector<std::string>{"out.bin"});

    // Without the limit the whole file takes the old one's place.
    EXPECT_TRUE(layer.write(out));
    EXPECT_EQ(text_of(out).size(), 8u * 8192u);
    EXPECT_EQ(entries(), std::vector<std::string>{"out.bin"});
  }
}

TEST_F(FailedWrites, RecordFilesFormingOneTemporaryNameEachReplaceTheFileWhole) {
  const std::string out = path("out.bin");
  write_text(out, kOld);
  const std::vector<unsigned char> a(8192, 'a');
  const std::vector<unsigned char> b(8192, 'b');
  RecordFile first(8192);
  RecordFile second(8192);
  {
    ClashingTemporaries clash;
    ASSERT_TRUE(first.open(out, RecordFile::Mode::Replace));
    ASSERT_TRUE(second.open(out, RecordFile::Mode::Replace));
  }
  // Records past the gathering of one write, so that both reach the disk
  // while the other writer is under way.
  for (int n = 1; n <= 160; ++n) first.write(n, a.data());
  for (int n = 1; n <= 160; ++n) second.write(n, b.data());
  for (int n = 161; n <= 320; ++n) first.write(n, a.data());
  EXPECT_TRUE(first.close());
  EXPECT_TRUE(text_of(out) == std::string(320 * 8192, 'a')) << "not the first writer's whole file";
  for (int n = 161; n <= 320; ++n) second.write(n, b.data());
  EXPECT_TRUE(second.close());
  EXPECT_TRUE(text_of(out) == std::string(320 * 8192, 'b')) << "not the second writer's whole file";
  EXPECT_EQ(entries(), std::vector<std::string>{"out.bin"});
}

// A device (/dev/null) or a pipe is written by every layer with the whole
// file, and nothing is made beside it: the layers that place their bytes
// anywhere in a file write a scratch file and pass it on whole.
TEST_F(FailedWrites, DevicesAndPipesTakeTheWholeFile) {
  const std::string pipe = path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const Layer& layer : kLayers) {
    SCOPED_TRACE(layer.name);
    EXPECT_TRUE(layer.write("/dev/null"));

    // The reader holds the pipe open from before the layer's open to after
    // its close, through a writer of its own, so that it reads to the end
    // whatever the layer does.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int holder = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ::fcntl(reader, F_SETFL, 0);
    std::string received;
    std::thread reading([&] {
      char block[4096];
      for (ssize_t got; (got = ::read(reader, block, sizeof block)) > 0;) received.append(block, static_cast<std::size_t>(got));
    });
    const bool written = layer.write(pipe);
    ::close(holder);
    reading.join();
    ::close(reader);
    EXPECT_TRUE(written);
    EXPECT_TRUE(received == std::string(8 * 8192, 7)) << received.size() << " bytes received";
    EXPECT_EQ(entries(), std::vector<std::string>{"pipe"});
  }
}

// A file of a batch that could not take its place is reported with the
// batch's words for it and the true cause, after the batch; the others
// took their places.
TEST_F(FailedWrites, AHeldFileThatCannotTakeItsPlaceIsReportedWhenItsBatchEnds) {
  const std::string kept = path("a.sp");
  const std::string lost = path("b.sp");
  write_text(kept, kOld);
  write_text(lost, kOld);
  std::string console;
  {
    ConsoleCapture out;
    replacement_batch batch;
    std::string taken;
    for (const std::string& file : {kept, lost}) {
      file_replacement replacement(file);
      write_text(replacement.temporary(), "new\n");
      taken = replacement.temporary();
      ASSERT_TRUE(replacement.commit());
    }
    // Taken away by another program while it was held (a machine too slow
    // to hold it has put it in place already: nothing to report then).
    if (::unlink(taken.c_str()) != 0) GTEST_SKIP() << "the file was put in place at once";
    int32_t status = STATUS_GOOD;
    report_held_outputs(batch, false, "1-D scan file", status);
    EXPECT_EQ(status, STATUS_GOOD);
    console = out.text();
  }
  EXPECT_EQ(console, "WARNING: The 1-D scan file \"" + lost +
                         "\" cannot be written: another program removed the file written for it before it could take "
                         "its place: the file is as it was\n");
  EXPECT_EQ(text_of(kept), "new\n");
  EXPECT_EQ(text_of(lost), kOld);
  EXPECT_EQ(entries(), (std::vector<std::string>{"a.sp", "b.sp"}));
}

}  // namespace
}  // namespace talvo::test::failed_writes_test
