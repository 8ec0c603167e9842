// The MD5 check of a CBF file's first binary section, begun while the file
// is still being read. Checking the digest of a full image takes longer
// than reading, parsing and decoding it together, so the check starts as
// soon as the first part of the file, with the section's MIME header, is in
// memory, and follows the reading part by part.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

#include "fileio/detector/cbf_sections.h"
#include "fileio/detector/cbf_text_check.h"

namespace talvo {

class cbf_early_digest final : public cbf_read_observer {
 public:
  cbf_early_digest() = default;
  cbf_early_digest(const cbf_early_digest&) = delete;
  cbf_early_digest& operator=(const cbf_early_digest&) = delete;
  // Stops a check that is still running.
  ~cbf_early_digest() override;

  void bytes_read(const uint8_t* buffer, std::size_t held) override;
  void buffer_moving() override { cancel(); }
  void reading_ended() override;

  // Whether the check runs on this section: the same start, size and
  // declared digest.
  bool covers(const cbf_section& section) const;
  // Waits for the end of the check: whether every byte of the section was
  // read and gives the digest its header declares.
  bool matches();
  // Stops a running check and waits for it; it then covers no section.
  void cancel();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable more_;
  const uint8_t* buffer_ = nullptr;
  std::size_t held_ = 0;
  bool ended_ = false;
  bool stopped_ = false;
  bool looked_ = false;  // whether the first part was searched for a section
  bool started_ = false;
  bool good_ = false;
  cbf_section section_;
  std::thread worker_;
};

}  // namespace talvo
