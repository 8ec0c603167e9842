#include "fileio/stream/byte_stream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/files/paths.h"
#include "dialogue/console/prompts.h"
#include "dialogue/files/regular_file_check.h"
#include "dialogue/status.h"
#include "fileio/fileio_state.h"

namespace talvo {

namespace {

// Reverses the bytes of each whole unit of type T in the buffer.
template <typename T, typename Reverse>
void reverse_units(unsigned char* b, int64_t units, Reverse reverse) {
  for (int64_t u = 0; u < units; ++u) {
    T v;
    std::memcpy(&v, b + u * static_cast<int64_t>(sizeof(T)), sizeof(T));
    v = reverse(v);
    std::memcpy(b + u * static_cast<int64_t>(sizeof(T)), &v, sizeof(T));
  }
}

}  // namespace

void swap_bytes(void* buffer, int64_t count, int32_t swap) {
  auto* b = static_cast<unsigned char*>(buffer);
  if (count < 2) return;
  if (swap == 1) reverse_units<uint16_t>(b, count / 2, [](uint16_t v) { return __builtin_bswap16(v); });
  if (swap == 2) reverse_units<uint32_t>(b, count / 4, [](uint32_t v) { return __builtin_bswap32(v); });
  if (swap == 3) reverse_units<uint64_t>(b, count / 8, [](uint64_t v) { return __builtin_bswap64(v); });
}

}  // namespace talvo

namespace {

using talvo::byte_stream_slot;
using talvo::fileio_state;

// The read slot when unit names it (once a read open has assigned it).
byte_stream_slot* read_slot(int32_t unit) {
  byte_stream_slot& s = fileio_state().read_stream;
  return (s.unit != 0 && unit == s.unit) ? &s : nullptr;
}

byte_stream_slot* write_slot(int32_t unit) {
  byte_stream_slot& s = fileio_state().write_stream;
  return (s.unit != 0 && unit == s.unit) ? &s : nullptr;
}

void not_open_warning() { talvo::console_write("WARNING: Input file is not open", true); }

// The slot when it holds an open stream; otherwise null, with return code 1
// (no such unit) or 2 (the stream is not open; the warning first for the
// reads that give it).
byte_stream_slot* open_slot(byte_stream_slot* s, bool warn, int32_t& return_code) {
  if (s == nullptr) {
    return_code = 1;
    return nullptr;
  }
  if (!s->open) {
    if (warn) not_open_warning();
    return_code = 2;
    return nullptr;
  }
  return s;
}

// Notes errno as the stream's failure, unless an earlier step failed.
void note_failure(byte_stream_slot& s) {
  if (s.error == 0) s.error = errno != 0 ? errno : EIO;
}


// Block read from the current position into the buffer; bytes_read is what
// the stream delivered.
void block_read(byte_stream_slot& s, int32_t count, int32_t swap, int32_t& return_code, int32_t& bytes_read,
                void* buffer) {
  std::size_t got = count > 0 ? std::fread(buffer, 1, static_cast<std::size_t>(count), s.handle) : 0;
  bytes_read = static_cast<int32_t>(got);
  return_code = bytes_read == count ? 0 : 5;
  talvo::swap_bytes(buffer, bytes_read, swap);
}

}  // namespace

void fio_fileopenc(const char* name, int32_t mode, int32_t& return_code, int32_t& unit) {
  if (mode < 1 || mode > 4) {
    return_code = 1;
    return;
  }
  bool reading = mode == talvo::FIO_MODE_READ || mode == talvo::FIO_MODE_READ_ASCII;
  byte_stream_slot& s = reading ? fileio_state().read_stream : fileio_state().write_stream;
  if (s.open) {
    return_code = 2;
    return;
  }
  // Only a regular file is read: a folder reads as nothing, and the open of
  // a named pipe without a writer would wait for ever.
  if (reading && talvo::refused_as_not_regular(name)) {
    return_code = 3;
    return;
  }
  static const char* const system_modes[] = {"rb", "wb", "r", "w"};
  talvo::file_replacement replacement;
  if (!reading) replacement = talvo::file_replacement(name);
  std::FILE* f =
      reading ? std::fopen(name, system_modes[mode - 1]) : replacement.open_stream(system_modes[mode - 1]);
  if (f == nullptr) {
    return_code = 3;
    return;
  }
  s.replacement = std::move(replacement);
  s.error = 0;
  s.handle = f;
  s.open = true;
  s.text_mode = mode == talvo::FIO_MODE_READ_ASCII;
  s.unit = reading ? talvo::BYTE_STREAM_READ_UNIT : talvo::BYTE_STREAM_WRITE_UNIT;
  unit = s.unit;
  return_code = 0;
}

namespace {

// Closes the stream on unit; a written file takes its place when waiting
// is null, or is handed to waiting.
void close_stream(int32_t unit, int32_t& return_code, talvo::file_replacement* waiting) {
  byte_stream_slot* s = read_slot(unit);
  if (s == nullptr) s = write_slot(unit);
  s = open_slot(s, false, return_code);
  if (s == nullptr) return;
  // The stream is released whatever happens; a close that fails (buffered
  // bytes that no longer fit on the disk) is a short write. A written file
  // replaces the old one only when every byte reached the disk.
  const bool short_write = std::ferror(s->handle) != 0;
  const bool flushed = std::fclose(s->handle) == 0;
  if (!flushed) note_failure(*s);
  bool closed = flushed && !short_write;
  s->handle = nullptr;
  s->open = false;
  if (s->replacement.pending()) {
    if (!closed) {
      s->replacement.discard();
    } else if (waiting != nullptr) {
      *waiting = std::move(s->replacement);
    } else {
      closed = s->replacement.commit();
      if (!closed) note_failure(*s);
    }
  }
  return_code = closed ? 0 : 3;
}

}  // namespace

void fio_fileclosec(int32_t unit, int32_t& return_code) { close_stream(unit, return_code, nullptr); }

void fio_fileclose_waiting(int32_t unit, int32_t& return_code, talvo::file_replacement& waiting) {
  close_stream(unit, return_code, &waiting);
}

int fio_write_error() { return fileio_state().write_stream.error; }

void fio_fileabandonc(int32_t unit) {
  byte_stream_slot* s = read_slot(unit);
  if (s == nullptr) s = write_slot(unit);
  if (s == nullptr || !s->open) return;
  std::fclose(s->handle);
  s->handle = nullptr;
  s->open = false;
  s->replacement.discard();
}

void fio_filereadc(int32_t unit, int32_t buffer_size, int32_t count, int32_t swap, int32_t& return_code,
                   int32_t& bytes_read, void* buffer) {
  if (count > buffer_size || count < 0) {
    return_code = 1;
    return;
  }
  byte_stream_slot* s = open_slot(read_slot(unit), true, return_code);
  if (s == nullptr) return;
  block_read(*s, count, swap, return_code, bytes_read, buffer);
}

void fio_filereadoffc(int32_t unit, int64_t offset, int32_t buffer_size, int32_t count, int32_t swap,
                      int32_t& return_code, int32_t& bytes_read, void* buffer) {
  if (count > buffer_size || count < 0) {
    return_code = 1;
    return;
  }
  byte_stream_slot* s = open_slot(read_slot(unit), false, return_code);
  if (s == nullptr) return;
  if (offset < 0 || fseeko(s->handle, static_cast<off_t>(offset), SEEK_SET) != 0) {
    return_code = 4;
    return;
  }
  if (count == 0) {
    bytes_read = 0;
    return_code = 0;
    return;
  }
  block_read(*s, count, swap == 3 ? 0 : swap, return_code, bytes_read, buffer);
}

int fio_regular_file_descriptor(int32_t unit) {
  int32_t return_code = 0;
  byte_stream_slot* s = open_slot(read_slot(unit), false, return_code);
  if (s == nullptr) return -1;
  const int fd = fileno(s->handle);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return fd;
}

bool fio_readatc(int fd, int64_t offset, std::size_t count, void* buffer) {
  auto* b = static_cast<unsigned char*>(buffer);
  if (offset < 0) return false;
  while (count > 0) {
    const ssize_t got = ::pread(fd, b, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    b += got;
    offset += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

void fio_filereadlinec(int32_t unit, int32_t length, int32_t& return_code, std::string& line) {
  byte_stream_slot* s = open_slot(read_slot(unit), true, return_code);
  if (s == nullptr) return;
  line.assign(length > 0 ? static_cast<std::size_t>(length) : 1u, ' ');
  std::string got;
  while (static_cast<int64_t>(got.size()) < static_cast<int64_t>(length) - 1) {
    int c = std::getc(s->handle);
    if (c == EOF) break;
    // A text-mode stream reads the line end CR LF as one LF.
    if (c == '\r' && s->text_mode) {
      int next = std::getc(s->handle);
      if (next == '\n')
        c = '\n';
      else if (next != EOF)
        std::ungetc(next, s->handle);
    }
    got += static_cast<char>(c);
    if (c == '\n') break;
  }
  if (got.empty()) {
    return_code = 3;
    return;
  }
  std::size_t n = got.size();
  if (n == 1) got[0] = ' ';
  if (got[n - 1] == '\n' || got[n - 1] == '\r') got[n - 1] = ' ';
  line.replace(0, n, got);
  return_code = 0;
}

void fio_filewritec(int32_t unit, int32_t buffer_size, int32_t count, int32_t swap, void* buffer,
                    int32_t& return_code, int32_t& bytes_written) {
  if (count > buffer_size || count < 0) {
    return_code = 1;
    return;
  }
  if (swap == 1 || swap == 2) talvo::swap_bytes(buffer, count, swap);
  byte_stream_slot* s = open_slot(write_slot(unit), false, return_code);
  if (s == nullptr) return;
  errno = 0;
  std::size_t put = count > 0 ? std::fwrite(buffer, 1, static_cast<std::size_t>(count), s->handle) : 0;
  bytes_written = static_cast<int32_t>(put);
  if (bytes_written != count) {
    // The writer, which knows the file, says why.
    return_code = 3;
    note_failure(*s);
    return;
  }
  return_code = 0;
}

void fio_filewrealc(int32_t unit, int32_t buffer_size, int32_t count, const float* values, int32_t& return_code,
                    int32_t& values_written) {
  if (count > buffer_size || count < 0) {
    return_code = 1;
    return;
  }
  byte_stream_slot* s = open_slot(write_slot(unit), false, return_code);
  if (s == nullptr) return;
  errno = 0;
  std::size_t put = count > 0 ? std::fwrite(values, sizeof(float), static_cast<std::size_t>(count), s->handle) : 0;
  values_written = static_cast<int32_t>(put);
  if (values_written != count) {
    // The writer, which knows the file, says why.
    return_code = 3;
    note_failure(*s);
    return;
  }
  return_code = 0;
}

void FIO_FILEOPEN(std::string_view file_name, std::string_view mode_name, int32_t& return_code, int32_t& unit,
                  int32_t& status) {
  constexpr std::string_view position = "Subroutine FIO_FILEOPEN V0.3 ";
  if (talvo::status_bad_on_entry(status, position)) return;
  std::string_view name = talvo::trim_blanks(file_name);
  if (name.empty()) return talvo::status_fail(status, talvo::FIO_BASE + 33, position);
  std::string_view mode_text = talvo::trim_blanks(mode_name);
  int32_t mode = 0;
  if (mode_text == "READ")
    mode = talvo::FIO_MODE_READ;
  else if (mode_text == "WRITE")
    mode = talvo::FIO_MODE_WRITE;
  else if (mode_text == "READ_ASCII")
    mode = talvo::FIO_MODE_READ_ASCII;
  else if (mode_text == "WRITE_ASCII")
    mode = talvo::FIO_MODE_WRITE_ASCII;
  else
    return talvo::status_fail(status, talvo::FIO_BASE + 17, position);
  // The whole name goes to the system: a name cut to a fixed length would
  // open another file.
  std::string system_name(name);
  fio_fileopenc(system_name.c_str(), mode, return_code, unit);
}

void FIO_OPENFILE(bool prompt, std::string_view mode_name, std::string& file_name, int32_t& return_code,
                  int32_t& unit, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine FIO_OPENFILE V0.3 ")) return;
  for (;;) {
    if (prompt) {
      IO_INPSTRING(true, "FILE NAME", 1, {"Enter Name of file"}, 1, {"Enter Name of file"}, 11, file_name,
                   status);
      if (status == talvo::STATUS_USER_ESCAPE) {
        return_code = 1;
        return;
      }
      if (status != talvo::STATUS_GOOD) return;
    }
    int code = 0;
    std::string translated;
    IO_TRANS_PATH(file_name, code, translated, status);
    if (code != 0) {
      return_code = 1;
      return;
    }
    file_name = translated;
    FIO_FILEOPEN(file_name, mode_name, return_code, unit, status);
    if (return_code == 0 || !prompt || status != talvo::STATUS_GOOD) return;
    IO_WRITE("Error in opening file, Please retype name", status);
  }
}
