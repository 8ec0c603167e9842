/*
 * Keeps one background answer at a time: section_ says which section it belongs to, and good_ is
 * read only after wait() has joined the worker or taken the early check's result.
 */
#include "fileio/detector/cbf_digest_check.h"

#include <system_error>

namespace talvo {

cbf_digest_check::cbf_digest_check(std::string_view file, const std::vector<cbf_section>& sections,
                                   cbf_early_digest* early)
    : file_(file) {
  if (early != nullptr && sections.size() == 1 && early->covers(sections.front())) {
    section_ = &sections.front();
    early_ = early;
    return;
  }
  if (early != nullptr) early->cancel();
  if (sections.size() == 1) start(sections.front());
}

cbf_digest_check::~cbf_digest_check() { wait(); }

void cbf_digest_check::wait() {
  if (worker_.joinable()) worker_.join();
  if (early_ != nullptr) good_ = early_->matches();
}

void cbf_digest_check::start(const cbf_section& section) {
  if (section_ == &section) return;
  // Join first: assigning to a thread that is still joinable ends the program, and an early check
  // left in place would overwrite the new answer at the next wait().
  wait();
  early_ = nullptr;
  section_ = &section;
  good_ = false;
  try {
    worker_ = std::thread([this] { good_ = cbf_digest_matches(file_, *section_); });
  } catch (const std::system_error&) {
    // Without a second thread the check is made when it is asked for.
    section_ = nullptr;
  }
}

bool cbf_digest_check::matches(const cbf_section& section) {
  wait();
  // Sections are told apart by address, so an equal copy is hashed afresh.
  if (section_ == &section) return good_;
  return cbf_digest_matches(file_, section);
}

}  // namespace talvo
