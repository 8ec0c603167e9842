// A read stream over bytes held in memory, for a library that reads a file
// through a stream of its own: its reads can be made to end at a byte
// chosen after it has read what comes before, so that a decoder that reads
// on past the data it was given finds the end of the file there rather
// than the bytes that follow. The bytes are copied into an anonymous file
// in memory, so that the stream is an ordinary file stream, which a library
// reading a byte a call reads at the cost of any other.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace talvo {

class memory_stream {
 public:
  // The stream over a copy of the bytes; its stream() is null when none
  // can be made.
  explicit memory_stream(std::string_view bytes);
  memory_stream(const memory_stream&) = delete;
  memory_stream& operator=(const memory_stream&) = delete;
  // Closes the stream unless it has been handed over.
  ~memory_stream();

  std::FILE* stream() const { return stream_; }
  // The stream is handed to a reader that closes it: it is no longer closed
  // here, and ends_at may still be called until the reader closes it.
  std::FILE* hand_over();
  // Reads from here on end at byte `end` of the bytes (not beyond their
  // size, nor beyond an end set before); what the stream had read ahead of
  // its reader is dropped, so the next read starts at the reader's place.
  void ends_at(std::size_t end);

 private:
  std::FILE* stream_ = nullptr;
  int descriptor_ = -1;
  std::size_t size_ = 0;
  bool handed_over_ = false;
};

}  // namespace talvo
