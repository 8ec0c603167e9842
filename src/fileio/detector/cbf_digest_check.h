// The MD5 check of a CBF file's binary section, run on a second thread.
// Checking the digest of a full image takes longer than parsing its header
// and decoding its data together, so the check of a file's only binary
// section starts as soon as the file is in memory, or is the check begun
// while the file was read; any other section's check starts when it is
// asked for. Without a second thread the check is made when its answer is
// asked for.
#pragma once

#include <string_view>
#include <thread>
#include <vector>

#include "fileio/detector/cbf_early_digest.h"
#include "fileio/detector/cbf_sections.h"

namespace talvo {

class cbf_digest_check {
 public:
  // Starts the check of the file's section when it has only one, or takes
  // the early check when it runs on that section; an early check on any
  // other section is stopped. The file, the sections and the early check
  // must outlive the check.
  cbf_digest_check(std::string_view file, const std::vector<cbf_section>& sections,
                   cbf_early_digest* early = nullptr);
  cbf_digest_check(const cbf_digest_check&) = delete;
  cbf_digest_check& operator=(const cbf_digest_check&) = delete;
  // Waits for a check that is still running.
  ~cbf_digest_check();
  // Waits for a check that is still running: before the file's bytes are
  // given up.
  void wait();

  // Starts the check of the section unless it is already started.
  void start(const cbf_section& section);
  // Whether the section's bytes give the digest its header declares;
  // waits for its check, or makes it here.
  bool matches(const cbf_section& section);

 private:
  std::string_view file_;
  const cbf_section* section_ = nullptr;  // the section whose check was started
  cbf_early_digest* early_ = nullptr;     // when that check is the early one
  bool good_ = false;
  std::thread worker_;
};

}  // namespace talvo
