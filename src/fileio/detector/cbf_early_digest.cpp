#include "fileio/detector/cbf_early_digest.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <vector>

#include "fileio/stream/md5_digest.h"

namespace talvo {

namespace {

// The most the check hashes between two looks at whether it is to stop.
constexpr std::size_t kStep = std::size_t{1} << 20;

}  // namespace

cbf_early_digest::~cbf_early_digest() { cancel(); }

void cbf_early_digest::bytes_read(const uint8_t* buffer, std::size_t held) {
  std::lock_guard<std::mutex> lock(mutex_);
  buffer_ = buffer;
  held_ = held;
  if (!looked_ && !stopped_) {
    looked_ = true;
    // A section whose marker and MIME header lie in the first part, with
    // the size and the digest it declares.
    const std::vector<cbf_section> sections =
        cbf_binary_sections(std::string_view(reinterpret_cast<const char*>(buffer), held));
    if (!sections.empty() && sections.front().size >= 0 && !sections.front().md5.empty()) {
      section_ = sections.front();
      try {
        worker_ = std::thread([this] { run(); });
        started_ = true;
      } catch (const std::system_error&) {
        // Without a second thread the check is made when it is asked for.
      }
    }
  }
  more_.notify_one();
}

void cbf_early_digest::reading_ended() {
  std::lock_guard<std::mutex> lock(mutex_);
  ended_ = true;
  more_.notify_one();
}

bool cbf_early_digest::covers(const cbf_section& section) const {
  return started_ && !stopped_ && section.data_start == section_.data_start && section.size == section_.size &&
         section.md5 == section_.md5;
}

bool cbf_early_digest::matches() {
  if (worker_.joinable()) worker_.join();
  return started_ && !stopped_ && good_;
}

void cbf_early_digest::cancel() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    more_.notify_one();
  }
  if (worker_.joinable()) worker_.join();
}

void cbf_early_digest::run() {
  md5_hash hash;
  std::size_t done = section_.data_start;
  const std::size_t end = section_.data_start + static_cast<std::size_t>(section_.size);
  while (done < end) {
    std::unique_lock<std::mutex> lock(mutex_);
    more_.wait(lock, [&] { return stopped_ || ended_ || std::min(held_, end) > done; });
    if (stopped_) return;
    const std::size_t upto = std::min({held_, end, done + kStep});
    // Every byte read and the file ends inside the section: the check fails.
    if (upto == done) return;
    const uint8_t* bytes = buffer_;
    lock.unlock();
    // The bytes up to held_ stay where they are until the buffer moves,
    // which waits for this thread first.
    hash.add(bytes + done, upto - done);
    done = upto;
  }
  const bool good = base64_of_digest(hash.finish()) == section_.md5;
  std::lock_guard<std::mutex> lock(mutex_);
  good_ = good;
}

}  // namespace talvo
