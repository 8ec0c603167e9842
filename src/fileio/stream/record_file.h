// Files of fixed-length records, read and written by record number (from 1).
// Record n lies at byte (n - 1) x length. A record that lies wholly or partly
// beyond the end of the file cannot be read. Consecutive writes are gathered
// and consecutive reads read ahead, so a file streamed record by record
// costs few system calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/outputs/replace_file.h"

namespace talvo {

class RecordFile {
 public:
  enum class Mode { Replace, Existing };

  explicit RecordFile(int32_t record_length) : length_(record_length) {}
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // False when the file cannot be opened (or created). Replace writes a
  // temporary beside the file, which takes the file's place at close(); a
  // device or a pipe takes the whole file at close().
  bool open(const std::string& path, Mode mode);
  // Opens a scratch file of the run through a descriptor of its own (never
  // by its name), to write and read back; false when it was not created.
  bool open_scratch(const temporary_file& scratch);
  // False when a write failed since the open or the close itself failed;
  // a replaced file is then left as it was. A file being replaced that is
  // never closed (the writer gave up) is left as it was too.
  bool close();
  bool is_open() const { return fd_ >= 0; }

  // Whole records in the file (a last partial record does not count).
  int64_t records() const;
  int32_t record_length() const { return length_; }

  // Reads record n into the buffer (length bytes); false when it cannot be
  // read whole.
  bool read(int64_t n, void* buffer);
  // Record n's length bytes in the read-ahead block, valid until the next
  // call on the file; nullptr when it cannot be read whole.
  const unsigned char* record(int64_t n);
  // Writes record n; a failure is remembered and reported by close().
  void write(int64_t n, const void* buffer);
  bool write_failed() const { return write_failed_; }
  // The system's error of the first write, close or rename that failed
  // since the open; 0 when none did.
  int error() const { return error_; }

 private:
  bool flush();
  bool close(bool keep);
  bool opened(int fd, file_replacement replacement);

  int32_t length_;
  int fd_ = -1;
  file_replacement replacement_;
  int64_t file_bytes_ = 0;
  bool write_failed_ = false;
  int error_ = 0;
  // Records waiting to be written, from record pending_first_ on.
  std::vector<unsigned char> pending_;
  int64_t pending_first_ = 0;
  // Records read ahead, from record cache_first_ on: the first cache_bytes_
  // bytes of cache_, which keeps its size once grown (no refill is cleared
  // first).
  std::vector<unsigned char> cache_;
  int64_t cache_bytes_ = 0;
  int64_t cache_first_ = 0;
  int64_t last_read_ = -1;
};

}  // namespace talvo
