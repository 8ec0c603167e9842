// Replacing a file: a text written over an old file takes its place only
// when the whole of it reached the disk; a failed write (here a file size
// limit, as on a full disk) leaves the old file as it was and no temporary
// file beside it, and says so. Two writers whose temporaries would have one
// name each write a file of their own, and a run ended by a signal removes
// its temporaries first.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/outputs/pending_temporaries.h"
#include "dialogue/outputs/replace_file.h"
#include "dialogue/outputs/run_streams.h"
#include "dialogue/outputs/unwritable_reason.h"
#include "dialogue/files/text_units.h"
#include "support/capture.h"
#include "support/clashing_temporaries.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace replace_file_test {
namespace {

namespace fs = std::filesystem;
using talvo::test::ConsoleCapture;
using talvo::test::FileSizeLimit;
using talvo::test::folder_entries;
using talvo::test::read_file;
using talvo::test::write_file;

class ReplaceFile : public talvo::test::FreshRun {
 protected:
  std::string path(const std::string& name) const { return scratch_.path(name); }
  talvo::test::ScratchFolder scratch_{"replace_scratch"};
};

const std::string kOld = "the old file\n";
const std::string kLine(100, 'n');

// Writes count lines through a unit opened as the writers open theirs and
// closes it as they do; whether the close kept the file, and the console.
bool write_lines(const std::string& name, int count, int32_t& status, std::string& console) {
  ConsoleCapture out;
  std::string file = name;
  int code = 1;
  IO_OPEN_ASCIIFILE(false, "WRITE", 30, file, code, status);
  EXPECT_EQ(code, 0);
  talvo::text_unit_closer closer(30);
  for (int i = 0; i < count; ++i) IO_WRITE_FILE(30, kLine, status);
  const bool kept = talvo::close_text_output(closer, status);
  console = out.text();
  return kept;
}

TEST_F(ReplaceFile, CompleteTextReplacesTheOldFileAndFailedOneLeavesIt) {
  std::string console;
  write_file(path("out.txt"), kOld);
  {
    // Lines that stay in the buffer until the close: the failure is seen
    // only there, and still nothing of the old file is lost.
    FileSizeLimit disk_full(1024);
    EXPECT_FALSE(write_lines(path("out.txt"), 20, status, console));
  }
  EXPECT_EQ(read_file(path("out.txt")), kOld);
  EXPECT_EQ(folder_entries(scratch_.root()), std::vector<std::string>{"out.txt"});
  EXPECT_NE(console.find("WARNING: The file \"" + path("out.txt") +
                         "\" cannot be written: it could not be written whole (the disk or the quota is full, or a "
                         "file size limit was reached)\n"),
            std::string::npos)
      << console;
  EXPECT_NE(status, talvo::STATUS_GOOD);

  status = talvo::STATUS_GOOD;
  {
    // Lines past the buffer fail at the write itself.
    FileSizeLimit disk_full(1024);
    EXPECT_FALSE(write_lines(path("out.txt"), 1000, status, console));
  }
  EXPECT_EQ(read_file(path("out.txt")), kOld);
  EXPECT_EQ(folder_entries(scratch_.root()), std::vector<std::string>{"out.txt"});

  status = talvo::STATUS_GOOD;
  EXPECT_TRUE(write_lines(path("out.txt"), 20, status, console));
  EXPECT_EQ(status, talvo::STATUS_GOOD);
  EXPECT_EQ(read_file(path("out.txt")).size(), 20 * (kLine.size() + 1));
  EXPECT_EQ(folder_entries(scratch_.root()), std::vector<std::string>{"out.txt"});
}

TEST_F(ReplaceFile, WriterThatGivesUpLeavesTheOldFile) {
  write_file(path("out.txt"), kOld);
  std::string file = path("out.txt");
  int code = 1;
  IO_OPEN_ASCIIFILE(false, "WRITE", 30, file, code, status);
  {
    talvo::text_unit_closer closer(30);
    IO_WRITE_FILE(30, "half", status);
  }
  EXPECT_EQ(read_file(path("out.txt")), kOld);
  EXPECT_EQ(folder_entries(scratch_.root()), std::vector<std::string>{"out.txt"});
}

TEST_F(ReplaceFile, LinksAreFollowedAndDevicesWrittenDirectly) {
  // A link keeps pointing at the replaced file; its permissions stay.
  write_file(path("real.txt"), kOld);
  fs::permissions(path("real.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(path("real.txt"), path("link.txt"));
  talvo::file_replacement through_link(path("link.txt"));
  write_file(through_link.temporary(), "new\n");
  EXPECT_TRUE(through_link.commit());
  EXPECT_TRUE(fs::is_symlink(path("link.txt")));
  EXPECT_EQ(read_file(path("real.txt")), "new\n");
  EXPECT_EQ(fs::status(path("real.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // A device is never renamed over: it is written as it is.
  talvo::file_replacement device("/dev/null");
  EXPECT_EQ(device.temporary(), "/dev/null");
  EXPECT_TRUE(device.commit());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A name near the longest a folder entry may have still gets a temporary.
  const std::string longest(255, 'l');
  talvo::file_replacement long_name(path(longest));
  write_file(long_name.temporary(), "x");
  EXPECT_TRUE(long_name.commit());
  EXPECT_EQ(read_file(path(longest)), "x");
}

// One writer's file layer: opens the replacement of the target, writes
// bytes to it, and closes it (keeping the file when that succeeds).
struct Writer {
  std::function<bool(const std::string&)> open;
  std::function<void(const std::string&)> write;
  std::function<bool()> close;
};

// A writer through a stream of its own opened on the temporary, as the
// image writers open theirs.
Writer stream_writer() {
  auto replacement = std::make_shared<talvo::file_replacement>();
  auto file = std::make_shared<std::FILE*>(nullptr);
  return {[=](const std::string& target) {
            *replacement = talvo::file_replacement(target);
            *file = std::fopen(replacement->temporary().c_str(), "wb");
            return *file != nullptr;
          },
          [=](const std::string& bytes) {
            std::fwrite(bytes.data(), 1, bytes.size(), *file);
            std::fflush(*file);
          },
          [=] { return std::fclose(*file) == 0 && replacement->commit(); }};
}

// A writer through a text unit opened to replace its file.
Writer unit_writer(int unit) {
  return {[=](const std::string& target) {
            return talvo::unit_open(unit, target, talvo::UnitMode::Replace) == talvo::UNIT_OK;
          },
          [=](const std::string& bytes) { talvo::unit_write(unit, bytes, false); },
          [=] { return talvo::unit_close(unit) == talvo::UNIT_OK; }};
}

TEST_F(ReplaceFile, WritersFormingOneTemporaryNameEachReplaceTheFileWhole) {
  const std::string half_a(1 << 16, 'a');
  const std::string half_b(1 << 16, 'b');
  const struct {
    const char* layer;
    Writer first;
    Writer second;
  } layers[] = {
      {"stream", stream_writer(), stream_writer()},
      {"text unit", unit_writer(30), unit_writer(31)},
  };
  for (const auto& layer : layers) {
    SCOPED_TRACE(layer.layer);
    write_file(path("out.bin"), kOld);
    {
      talvo::test::ClashingTemporaries clash;
      ASSERT_TRUE(layer.first.open(path("out.bin")));
      ASSERT_TRUE(layer.second.open(path("out.bin")));
    }
    // The writes of the two go on side by side; each file under the name is
    // one writer's whole file.
    layer.first.write(half_a);
    layer.second.write(half_b);
    layer.first.write(half_a);
    EXPECT_TRUE(layer.first.close());
    EXPECT_TRUE(read_file(path("out.bin")) == half_a + half_a) << "not the first writer's whole file";
    layer.second.write(half_b);
    EXPECT_TRUE(layer.second.close());
    EXPECT_TRUE(read_file(path("out.bin")) == half_b + half_b) << "not the second writer's whole file";
    EXPECT_EQ(folder_entries(scratch_.root()), std::vector<std::string>{"out.bin"});
  }
}

// Every layout of links a user may give as an output name: the file at the
// end of the chain is written, made when it is not there yet, and each link
// stays as it was.
TEST_F(ReplaceFile, LinkWritesTheFileItNamesAndStays) {
  fs::create_directories(path("data"));
  fs::create_directories(path("dotfiles"));
  const struct {
    const char* layout;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it names
    const char* name;                                       // the name written to
    const char* file;                                       // the file written
  } cases[] = {
      {"absolute", {{"abs.out", path("data/real.out")}}, "abs.out", "data/real.out"},
      {"relative", {{"rel.out", "data/real.out"}}, "rel.out", "data/real.out"},
      {"chain", {{"first.out", "second.out"}, {"second.out", path("data/real.out")}}, "first.out", "data/real.out"},
      {"dangling", {{"new.out", "dotfiles/made.out"}}, "new.out", "dotfiles/made.out"},
      {"dangling from another folder", {{"data/up.out", "../dotfiles/up.out"}}, "data/up.out", "dotfiles/up.out"},
      {"chain to a dangling link", {{"one.out", "data/two.out"}, {"data/two.out", path("dotfiles/end.out")}},
       "one.out", "dotfiles/end.out"},
  };
  const struct {
    const char* layer;
    Writer writer;
  } layers[] = {{"stream", stream_writer()}, {"text unit", unit_writer(30)}};
  for (const auto& layer : layers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(layer.layer) + ", " + c.layout);
      write_file(path("data/real.out"), kOld);
      fs::remove(path("dotfiles/made.out"));
      fs::remove(path("dotfiles/up.out"));
      fs::remove(path("dotfiles/end.out"));
      for (const auto& [link, names] : c.links) {
        fs::remove(path(link));
        fs::create_symlink(names, path(link));
      }
      ASSERT_TRUE(layer.writer.open(path(c.name)));
      layer.writer.write("new\n");
      EXPECT_TRUE(layer.writer.close());
      EXPECT_EQ(read_file(path(c.file)), "new\n");
      for (const auto& [link, names] : c.links) {
        EXPECT_TRUE(fs::is_symlink(path(link))) << link;
        if (fs::is_symlink(path(link))) {
          EXPECT_EQ(fs::read_symlink(path(link)).string(), names);
        }
      }
      // No temporary is left in either folder.
      for (const char* folder : {"data", "dotfiles"})
        for (const std::string& entry : folder_entries(path(folder)))
          EXPECT_EQ(entry.find(".tmp"), std::string::npos) << entry;
      for (const auto& [link, names] : c.links) fs::remove(path(link));
    }
  }
}

TEST_F(ReplaceFile, LinksThatNeverEndAreNotWritten) {
  fs::create_symlink("loop_b", path("loop_a"));
  fs::create_symlink("loop_a", path("loop_b"));
  for (Writer writer : {stream_writer(), unit_writer(30)}) {
    EXPECT_FALSE(writer.open(path("loop_a")));
    EXPECT_EQ(folder_entries(scratch_.root()), (std::vector<std::string>{"loop_a", "loop_b"}));
    EXPECT_TRUE(fs::is_symlink(path("loop_a")));
  }
}

// A descriptor the run was given, open on a regular file as the shell opens
// the console's file for "> run.log": the output goes into that stream where
// it stands, between what was written before and after, and the file is
// neither replaced nor written from its start.
TEST_F(ReplaceFile, OwnStreamTakesTheOutputWhereItStands) {
  const int log = ::open(path("run.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(log, 0);
  talvo::note_run_streams();
  const std::string own = std::to_string(log);
  fs::create_symlink("/proc/self/fd/" + own, path("console"));
  const std::string names[] = {"/proc/self/fd/" + own, "/dev/fd/" + own, path("console")};
  const struct {
    const char* layer;
    Writer writer;
  } layers[] = {{"stream", stream_writer()}, {"text unit", unit_writer(30)}};
  std::string expected;
  auto written = [&](const std::string& text) {
    ASSERT_EQ(::write(log, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    expected += text;
  };
  written("console before\n");
  for (const auto& layer : layers) {
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(layer.layer) + ", " + name);
      ASSERT_TRUE(layer.writer.open(name));
      layer.writer.write("output through " + name + "\n");
      EXPECT_TRUE(layer.writer.close());
      expected += "output through " + name + "\n";
      written("console after\n");
      EXPECT_EQ(read_file(path("run.log")), expected);
    }
  }
  EXPECT_TRUE(fs::is_symlink(path("console")));
  EXPECT_EQ(folder_entries(scratch_.root()), (std::vector<std::string>{"console", "run.log"}));

  // An output given up puts nothing into the stream.
  {
    talvo::file_replacement abandoned(path("console"));
    write_file(abandoned.temporary(), "half");
  }
  EXPECT_EQ(read_file(path("run.log")), expected);
  ::close(log);

  // A descriptor open for reading only is not written, nor is its file.
  const int input = ::open(path("run.log").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(input, 0);
  talvo::note_run_streams();
  for (Writer writer : {stream_writer(), unit_writer(30)})
    EXPECT_FALSE(writer.open("/proc/self/fd/" + std::to_string(input)));
  ::close(input);
  EXPECT_EQ(read_file(path("run.log")), expected);
}

// A log opened on the run's own stream writes as the run goes, after what
// the stream holds, and cannot step back over a line there.
TEST_F(ReplaceFile, LogIntoOwnStreamGoesOnWhereTheStreamIs) {
  const int log = ::open(path("run.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(log, 0);
  talvo::note_run_streams();
  ASSERT_EQ(::write(log, "console\n", 8), 8);
  for (const talvo::UnitMode mode : {talvo::UnitMode::Write, talvo::UnitMode::Append}) {
    ASSERT_EQ(talvo::unit_open(30, "/dev/fd/" + std::to_string(log), mode), talvo::UNIT_OK);
    EXPECT_EQ(talvo::unit_write(30, "logged", true), talvo::UNIT_OK);
    EXPECT_NE(talvo::unit_backspace(30), talvo::UNIT_OK);
    EXPECT_EQ(talvo::unit_close(30), talvo::UNIT_OK);
  }
  ASSERT_EQ(::write(log, "more\n", 5), 5);
  ::close(log);
  EXPECT_EQ(read_file(path("run.log")), "console\nlogged\nlogged\nmore\n");
  EXPECT_EQ(folder_entries(scratch_.root()), std::vector<std::string>{"run.log"});
}

// A descriptor the run opened itself (a log, a file being read, the
// display's connection) is not one of its streams: an output named after it
// is refused by every layer, text units of every writing mode included, and
// its file stays as it was. A stream the run was given keeps taking output.
TEST_F(ReplaceFile, DescriptorsOpenedByTheRunAreNotItsStreams) {
  const int given = ::open(path("given.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(given, 0);
  talvo::note_run_streams();
  write_file(path("own.log"), kOld);
  const int own = ::open(path("own.log").c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  ASSERT_GE(own, 0);
  fs::create_symlink("/proc/self/fd/" + std::to_string(own), path("link"));
  const std::string names[] = {"/proc/self/fd/" + std::to_string(own), "/dev/fd/" + std::to_string(own), path("link")};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    for (Writer writer : {stream_writer(), unit_writer(30)}) EXPECT_FALSE(writer.open(name));
    for (const talvo::UnitMode mode : {talvo::UnitMode::Write, talvo::UnitMode::Append})
      EXPECT_EQ(talvo::unit_open(30, name, mode), talvo::UNIT_OPEN_FAILED);
    EXPECT_EQ(talvo::scratch_place(name), name);
  }
  EXPECT_EQ(read_file(path("own.log")), kOld);
  ::close(own);

  const Writer writer = stream_writer();
  ASSERT_TRUE(writer.open("/dev/fd/" + std::to_string(given)));
  writer.write("output\n");
  EXPECT_TRUE(writer.close());
  ::close(given);
  EXPECT_EQ(read_file(path("given.txt")), "output\n");
  EXPECT_EQ(folder_entries(scratch_.root()), (std::vector<std::string>{"given.txt", "link", "own.log"}));
}

// The number of faults check() finds, counted in a child process (as the
// user, when one is given) that is ended when it takes longer than the
// seconds; -1 when it had to be ended.
int faults_in_child(const std::function<int()>& check, int user = -1, unsigned seconds = 10) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (user >= 0 && (::setgid(static_cast<gid_t>(user)) != 0 || ::setuid(static_cast<uid_t>(user)) != 0)) ::_exit(100);
    ::alarm(seconds);
    ::_exit(std::min(check(), 99));
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A named pipe that no program is reading is refused at once by every
// layer that writes an output, and the reason says so; with a reader, the
// output's descriptor writes as a plain open's would (it waits for the
// reader), and the reader gets the bytes.
TEST_F(ReplaceFile, PipeThatNoProgramReadsIsRefusedAtOnce) {
  const std::string pipe = path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(faults_in_child([&] {
              int count = 0;
              for (const talvo::device_writes devices :
                   {talvo::device_writes::direct, talvo::device_writes::from_scratch}) {
                talvo::file_replacement replacement(pipe, 0666, devices);
                errno = 0;
                count += replacement.open_descriptor() != -1 || errno != ENXIO;
              }
              for (const talvo::UnitMode mode :
                   {talvo::UnitMode::Replace, talvo::UnitMode::Write, talvo::UnitMode::Append})
                count += talvo::unit_open(30, pipe, mode) != talvo::UNIT_OPEN_FAILED;
              count += talvo::unwritable_reason(pipe) != "no program is reading it";
              return count;
            }),
            0);

  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  talvo::file_replacement replacement(pipe);
  const int out = replacement.open_descriptor();
  ASSERT_GE(out, 0);
  EXPECT_EQ(::fcntl(out, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(::write(out, "output\n", 7), 7);
  ::close(out);
  EXPECT_TRUE(replacement.commit());
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 7);
  EXPECT_STREQ(got, "output\n");
  ::close(reader);
  EXPECT_EQ(folder_entries(scratch_.root()), std::vector<std::string>{"pipe"});
}

// A file the run's user may not write (made read-only by its owner, the
// user) is not replaced although the folder would take a new file, and the
// reason names it; the super-user's run is made here as another user, and
// replaces the file as before.
TEST_F(ReplaceFile, FileTheUserMayNotWriteIsNotReplaced) {
  constexpr int kUser = 12345;
  const bool root = ::geteuid() == 0;
  const std::string kept = path("kept.txt");
  write_file(kept, kOld);
  ASSERT_EQ(::chmod(kept.c_str(), 0444), 0);
  if (root) {
    ASSERT_EQ(::chown(scratch_.root().c_str(), kUser, kUser), 0);
    ASSERT_EQ(::chown(kept.c_str(), kUser, kUser), 0);
  }
  EXPECT_EQ(faults_in_child(
                [&] {
                  int count = 0;
                  talvo::file_replacement replacement(kept);
                  errno = 0;
                  count += replacement.open_descriptor() != -1 || errno != EACCES;
                  count += replacement.commit();
                  count += talvo::unit_open(30, kept, talvo::UnitMode::Replace) != talvo::UNIT_OPEN_FAILED;
                  count += talvo::unwritable_reason(kept) != "the file \"" + kept + "\" is read-only";
                  return count;
                },
                root ? kUser : -1),
            0);
  EXPECT_EQ(read_file(kept), kOld);
  if (!root) return;
  const Writer writer = unit_writer(30);
  ASSERT_TRUE(writer.open(kept));
  writer.write("new\n");
  EXPECT_TRUE(writer.close());
  EXPECT_EQ(read_file(kept), "new\n");
  struct stat st {};
  ASSERT_EQ(::stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// A file of another user that the run may give away again (the run is the
// super-user's) keeps its owner, group and permissions, set-user and
// set-group bits included.
TEST_F(ReplaceFile, ReplacedFileKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the super-user gives a file to another user";
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{06750}}) {
    for (Writer writer : {stream_writer(), unit_writer(30)}) {
      SCOPED_TRACE(mode);
      write_file(path("theirs.txt"), kOld);
      ASSERT_EQ(::chown(path("theirs.txt").c_str(), 12345, 23456), 0);
      ASSERT_EQ(::chmod(path("theirs.txt").c_str(), mode), 0);
      ASSERT_TRUE(writer.open(path("theirs.txt")));
      writer.write("new\n");
      EXPECT_TRUE(writer.close());
      struct stat st {};
      ASSERT_EQ(::stat(path("theirs.txt").c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, 12345u);
      EXPECT_EQ(st.st_gid, 23456u);
      EXPECT_EQ(st.st_mode & 07777, mode);
      EXPECT_EQ(read_file(path("theirs.txt")), "new\n");
    }
  }
}

TEST_F(ReplaceFile, NewFileTakesTheUmaskAndReplacedFileKeepsItsPermissions) {
  const mode_t saved = ::umask(0);
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
    SCOPED_TRACE(mask);
    ::umask(mask);
    std::filesystem::remove(path("new.txt"));
    talvo::file_replacement fresh(path("new.txt"));
    write_file(fresh.temporary(), "new\n");
    ASSERT_TRUE(fresh.commit());
    struct stat st {};
    ASSERT_EQ(::stat(path("new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);

    ::chmod(path("new.txt").c_str(), 0604);
    talvo::file_replacement again(path("new.txt"));
    write_file(again.temporary(), "again\n");
    ASSERT_TRUE(again.commit());
    ASSERT_EQ(::stat(path("new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604);
  }
  ::umask(saved);
}

TEST_F(ReplaceFile, SignalThatEndsTheRunRemovesItsTemporaries) {
  // Asked to stop, a reader gone, a limit reached, an abort.
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGALRM, SIGABRT}) {
    SCOPED_TRACE(strsignal(signal_number));
    write_file(path("out.txt"), kOld);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A run in the middle of writing a replacement and a scratch file,
      // which leaves no core file.
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      ::signal(signal_number, SIG_DFL);
      talvo::remove_temporaries_on_signals();
      talvo::file_replacement replacement(path("out.txt"));
      write_file(replacement.temporary(), "half of the new fi");
      talvo::temporary_file scratch(path("out.txt"));
      write_file(scratch.path(), "scratch");
      ::raise(signal_number);
      ::_exit(0);
    }
    int wait_status = 0;
    ASSERT_EQ(::waitpid(child, &wait_status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == signal_number) << wait_status;
    EXPECT_EQ(folder_entries(scratch_.root()), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(read_file(path("out.txt")), kOld);
  }
}

}  // namespace
}  // namespace replace_file_test
