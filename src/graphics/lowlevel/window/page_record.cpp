#include "graphics/lowlevel/window/page_record.h"

#include <array>
#include <utility>
#include <vector>

namespace talvo {

namespace {

// A page that would take more than this is not kept: drawn again it would
// only be white, as without the record.
constexpr std::size_t kLargestPage = std::size_t{256} << 20;

using Call = std::function<void()>;
constexpr std::size_t kKinds = static_cast<std::size_t>(X11Setting::count);

struct PageRecord {
  // The latest call of each setting, and those in force when the page was
  // cleared.
  std::array<Call, kKinds> latest;
  std::array<Call, kKinds> at_start;
  std::vector<Call> calls;
  std::size_t bytes = 0;
  std::size_t clears = 0;
  bool lost = false;
  bool replaying = false;
};

PageRecord& record() {
  static PageRecord r;
  return r;
}

void keep(Call call, std::size_t bytes) {
  PageRecord& r = record();
  if (r.lost) return;
  r.bytes += bytes + sizeof(Call);
  if (r.bytes > kLargestPage) {
    r.calls = {};
    r.bytes = 0;
    r.lost = true;
    return;
  }
  r.calls.push_back(std::move(call));
}

}  // namespace

void x11_page_setting(X11Setting kind, std::function<void()> call, std::size_t bytes) {
  PageRecord& r = record();
  if (r.replaying) return;
  r.latest[static_cast<std::size_t>(kind)] = call;
  keep(std::move(call), bytes);
}

void x11_page_drawing(std::function<void()> call, std::size_t bytes) {
  if (record().replaying) return;
  keep(std::move(call), bytes);
}

void x11_page_cleared() {
  PageRecord& r = record();
  if (r.replaying) return;
  r.at_start = r.latest;
  r.calls.clear();
  r.bytes = 0;
  r.lost = false;
  ++r.clears;
}

void x11_page_forget() {
  PageRecord& r = record();
  r.latest = {};
  r.at_start = {};
  r.calls = {};
  r.bytes = 0;
  r.lost = false;
  ++r.clears;
}

X11PageMark x11_page_mark() { return {record().clears, record().calls.size()}; }

void x11_page_cut(const X11PageMark& mark) {
  PageRecord& r = record();
  if (r.replaying || r.lost) return;
  if (mark.clears != r.clears || mark.calls > r.calls.size()) {
    r.calls = {};
    r.bytes = 0;
    r.lost = true;
    return;
  }
  r.calls.resize(mark.calls);
  for (const Call& call : r.latest)
    if (call) r.calls.push_back(call);
}

bool x11_page_redraw() {
  PageRecord& r = record();
  if (r.lost || r.replaying) return false;
  r.replaying = true;
  for (const Call& call : r.at_start)
    if (call) call();
  for (const Call& call : r.calls) call();
  r.replaying = false;
  return true;
}

bool x11_page_replaying() { return record().replaying; }

}  // namespace talvo
