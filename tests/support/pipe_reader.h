// A program reading a named pipe: it has the pipe open for reading from
// the moment it is made, so that a writer finds a reader there at once,
// and it takes everything the writers write until the last one closes,
// when it closes the pipe in turn.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>

namespace talvo::test {

class PipeReader {
 public:
  explicit PipeReader(const std::filesystem::path& pipe)
      : pipe_(pipe), in_(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (in_ < 0) return;
    thread_ = std::thread([this] {
      // The pipe shows no end until a writer has come and gone.
      char block[4096];
      for (;;) {
        pollfd one{in_, POLLIN, 0};
        if (::poll(&one, 1, -1) < 0) continue;
        const ssize_t got = ::read(in_, block, sizeof block);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) break;
        if (got > 0) text_.append(block, static_cast<std::size_t>(got));
      }
      // At the end the reader goes, as a program reading a pipe does.
      ::close(in_);
    });
  }
  ~PipeReader() { text(); }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  bool ready() const { return in_ >= 0; }

  // What the writers wrote, read to the end; a pipe no writer opened is
  // given an end by a writer of the reader's own.
  std::string text() {
    if (thread_.joinable()) {
      const int writer = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) ::close(writer);
      thread_.join();
    }
    return text_;
  }

 private:
  std::filesystem::path pipe_;
  int in_ = -1;
  std::string text_;
  std::thread thread_;
};

}  // namespace talvo::test
