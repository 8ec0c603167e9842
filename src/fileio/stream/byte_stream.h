// The byte-stream file layer: one read stream and one write stream for the
// whole program, opened by mode, read in blocks, at offsets or by lines,
// written in blocks or as 4-byte reals, with optional byte swapping.
//
// Return codes: 0 success; 1 request refused (mode outside 1-4, unit not
// the stream's unit, count larger than the buffer); 2 open: the stream is
// already open, other calls: the stream is not open; 3 open refused by the
// system, no line could be read, or a short write (a close that could not
// write the last buffered bytes is one too); 4 positioning failed;
// 5 a block read got fewer bytes than asked (bytes_read tells how many).
//
// Swap modes: 0 none, 1 pairs exchanged, 2 groups of four reversed, 3 groups
// of eight reversed (block reads only); other values swap nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

class file_replacement;

inline constexpr int32_t BYTE_STREAM_READ_UNIT = 1;
inline constexpr int32_t BYTE_STREAM_WRITE_UNIT = 2;

inline constexpr int32_t FIO_MODE_READ = 1;
inline constexpr int32_t FIO_MODE_WRITE = 2;
inline constexpr int32_t FIO_MODE_READ_ASCII = 3;
inline constexpr int32_t FIO_MODE_WRITE_ASCII = 4;

// Reverses the byte order of whole units of 2, 4 or 8 bytes (swap mode 1, 2
// or 3) within the first count bytes; a last incomplete unit stays.
void swap_bytes(void* buffer, int64_t count, int32_t swap);

}  // namespace talvo

void fio_fileopenc(const char* name, int32_t mode, int32_t& return_code, int32_t& unit);
// Closing a write stream puts the file in place of the old one only when
// every write and the close succeeded; otherwise the old file stays.
void fio_fileclosec(int32_t unit, int32_t& return_code);
// Closes a write stream as fio_fileclosec does, but leaves its file
// waiting: when every write and the close succeeded, its replacement is
// handed to waiting, whose commit() puts the file in place (and whose end,
// without one, removes it).
void fio_fileclose_waiting(int32_t unit, int32_t& return_code, talvo::file_replacement& waiting);
// The system's error of the first write, close or rename of the write
// stream that failed since it was last opened; 0 when none did.
int fio_write_error();
// Closes the stream on unit without keeping what was written: a written
// file's old version stays as it was.
void fio_fileabandonc(int32_t unit);
void fio_filereadc(int32_t unit, int32_t buffer_size, int32_t count, int32_t swap, int32_t& return_code,
                   int32_t& bytes_read, void* buffer);
// Offsets are bytes from the start of the file.
void fio_filereadoffc(int32_t unit, int64_t offset, int32_t buffer_size, int32_t count, int32_t swap,
                      int32_t& return_code, int32_t& bytes_read, void* buffer);
// The system's descriptor of the read stream's file when unit names the
// open read stream and its file is a regular file, so that several threads
// can read it at given places at once with fio_readatc; -1 otherwise.
int fio_regular_file_descriptor(int32_t unit);
// Reads count bytes from byte offset of descriptor fd into buffer without
// moving any stream's place; true when all count bytes were read.
bool fio_readatc(int fd, int64_t offset, std::size_t count, void* buffer);
// The line comes back with exactly length characters, blank-padded, its line
// end turned into a blank.
void fio_filereadlinec(int32_t unit, int32_t length, int32_t& return_code, std::string& line);
// The swap is made in the caller's buffer, which stays swapped.
void fio_filewritec(int32_t unit, int32_t buffer_size, int32_t count, int32_t swap, void* buffer,
                    int32_t& return_code, int32_t& bytes_written);
void fio_filewrealc(int32_t unit, int32_t buffer_size, int32_t count, const float* values, int32_t& return_code,
                    int32_t& values_written);

namespace talvo {

// Closes a unit of the byte-stream layer at the end of its scope, however
// the scope is left. A writer closes it through close(), which gives the
// close's return code; a written file still open at the end of the scope
// was not finished, and the old file stays. After close() the end of the
// scope leaves the unit alone (the stream may hold another file by then).
class stream_unit_closer {
 public:
  explicit stream_unit_closer(int32_t unit) : unit_(unit) {}
  ~stream_unit_closer() {
    if (open_) fio_fileabandonc(unit_);
  }
  int32_t close() {
    int32_t return_code = 0;
    if (open_) fio_fileclosec(unit_, return_code);
    open_ = false;
    return return_code;
  }
  // Closes the unit, its written file left waiting (fio_fileclose_waiting).
  int32_t close_waiting(file_replacement& waiting) {
    int32_t return_code = 0;
    if (open_) fio_fileclose_waiting(unit_, return_code, waiting);
    open_ = false;
    return return_code;
  }
  stream_unit_closer(const stream_unit_closer&) = delete;
  stream_unit_closer& operator=(const stream_unit_closer&) = delete;

 private:
  int32_t unit_;
  bool open_ = true;
};

}  // namespace talvo

// Opens by mode name: "READ", "WRITE", "READ_ASCII" or "WRITE_ASCII".
void FIO_FILEOPEN(std::string_view file_name, std::string_view mode_name, int32_t& return_code, int32_t& unit,
                  int32_t& status);
// With prompt, asks for the name (and again after a failed open) until a
// file opens or the user escapes (return code 1).
void FIO_OPENFILE(bool prompt, std::string_view mode_name, std::string& file_name, int32_t& return_code,
                  int32_t& unit, int32_t& status);
