#include "graphics/lowlevel/window/page_record.h"

#include <algorithm>
#include <array>
#include <bit>
#include <deque>
#include <exception>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/x11_state.h"

namespace talvo {

namespace {

// A page that would take more than this is not kept: drawn again it would
// only be white, as without the record.
constexpr std::size_t kLargestPage = std::size_t{256} << 20;

// Points are kept in blocks of this many values at least (x then y of each
// call), so that many small drawings share a few allocations, and a block is
// never moved as the record grows.
constexpr std::size_t kBlockValues = std::size_t{1} << 18;
// The blocks after the first hold a huge page each (2 MiB): a page of
// millions of lines (a 3-D line plot) takes its memory from the system in a
// few large faults, not in hundreds of thousands of small ones, while a page
// of a few drawings keeps to one block of small pages.
constexpr std::size_t kLargeBlockValues = std::size_t{1} << 19;

// The allocator's own bytes beside each block it hands out.
constexpr std::size_t kAllocationOverhead = 16;

// Buffers of copies kept for use again while they take no more than this.
constexpr std::size_t kLargestSpare = std::size_t{64} << 20;

// Memory taken ahead of a copy that may never be made stays this small.
constexpr std::size_t kLargestPrepared = std::size_t{16} << 20;

using Call = std::function<void()>;
constexpr std::size_t kKinds = static_cast<std::size_t>(X11Setting::count);

// A call kept as an object, with what it holds on the heap.
struct Kept {
  Call call;
  std::size_t bytes = 0;
};

// Calls of the page in order: drawings of points kept in a block, or
// (draw null) the kept call `index`. Drawings of as many points by the same
// routine one after the other (the segments of a 3-D plot, say) share an
// entry, their values one after the other in the block.
// Lines of two points each starting where the one before ended (the rows
// of a 3-D line plot) share an entry of the other kind, joined: their
// points once each, x and y of each point together, each line drawn from
// one point to the next. A line that does not start where the one before
// ended follows a mark (kMarkBits in the place of an x): its two points
// start anew.
struct Entry {
  X11PointsDraw draw = nullptr;
  std::size_t index = 0;  // the call, or the first value in the block
  uint32_t block = 0;
  int32_t n = 0;
  uint32_t drawings = 1;  // a page of at most kLargestPage holds fewer
  bool joined = false;
};

struct PageRecord {
  // The latest call of each setting, and those in force when the page was
  // cleared.
  std::array<Kept, kKinds> latest;
  std::array<Kept, kKinds> at_start;
  std::deque<Entry> entries;
  std::deque<Kept> calls;
  std::vector<std::vector<float>> blocks;
  std::size_t block_bytes = 0;  // the blocks' capacity in bytes
  // The first block of the page last cleared, for the next page's points:
  // a block is large enough to come straight from the system, which hands
  // over fresh pages and zeroes them at each first write.
  std::vector<float> spare_block;
  std::size_t call_bytes = 0;   // what the kept calls hold
  std::size_t clears = 0;
  // Drawings and clears since the run began, kept or not.
  std::size_t drawings = 0;
  // The window's size when the page was cleared: the shape its layout is
  // for (none known: the size of the window now).
  int32_t laid_out_width = 0, laid_out_height = 0;
  bool lost = false;
  bool replaying = false;
  bool drawn_by_call = false;  // the points coming are drawn by a kept call
};

// Buffers of the copies of pages forgotten, handed out again.
struct SpareBuffers {
  std::vector<std::unique_ptr<X11PageBytes>> buffers;
  std::size_t bytes = 0;
  // A buffer being made ready (x11_page_prepare).
  std::future<std::unique_ptr<X11PageBytes>> prepared;
};

SpareBuffers& spares() {
  static SpareBuffers s;
  return s;
}

// A buffer joins the spares, which keep the latest within their bound.
void keep_spare(SpareBuffers& s, std::unique_ptr<X11PageBytes> buffer) {
  if (!buffer) return;
  while (!s.buffers.empty() && s.bytes + buffer->capacity() > kLargestSpare) {
    s.bytes -= s.buffers.front()->capacity();
    s.buffers.erase(s.buffers.begin());
  }
  if (buffer->capacity() > kLargestSpare) return;
  s.bytes += buffer->capacity();
  s.buffers.push_back(std::move(buffer));
}

// The buffer being made ready joins the spares, when it is made.
void take_prepared(SpareBuffers& s) {
  if (!s.prepared.valid()) return;
  std::unique_ptr<X11PageBytes> buffer;
  try {
    buffer = s.prepared.get();
  } catch (const std::exception&) {
    return;  // no memory for it: a copy takes fresh memory as before
  }
  keep_spare(s, std::move(buffer));
}

PageRecord& record() {
  // The spare buffers outlive the record, whose copies return to them.
  spares();
  static PageRecord r;
  return r;
}

std::size_t record_bytes(const PageRecord& r) {
  const std::size_t spare = r.spare_block.capacity() == 0 ? 0
                                                          : r.spare_block.capacity() * sizeof(float) + kAllocationOverhead;
  return r.entries.size() * sizeof(Entry) + r.calls.size() * sizeof(Kept) +
         r.blocks.capacity() * sizeof(std::vector<float>) + r.block_bytes + r.call_bytes + spare;
}

void drop_calls(PageRecord& r) {
  r.spare_block = std::vector<float>();
  r.entries = {};
  r.calls = {};
  r.blocks = {};
  r.block_bytes = 0;
  r.call_bytes = 0;
}

// While it lives, a page laid out for a window of another shape is drawn
// scaled whole into the window, keeping its shape, and centred: its page
// units take the largest scale at which the page as laid out fits, where a
// page drawn afresh takes the window's longer side. Its texts are scaled
// with it from the sizes they were drawn in (see x11_choose_font). On
// leaving, the page scale of the window is in force again, and the texts
// drawn next take the fonts of a page drawn afresh.
class LaidOutFrame {
 public:
  LaidOutFrame(int32_t laid_out_width, int32_t laid_out_height) {
    X11State& st = x11_state();
    const int32_t w = st.client_width;
    const int32_t h = st.client_height;
    if (laid_out_width < 1 || laid_out_height < 1 || w < 1 || h < 1) return;
    st.laid_out_page_scale = std::max(laid_out_width, laid_out_height);
    st.font_choice_needed = true;
    // At the window's own scale the page fits but for a pixel's rounding
    // (a window of the page's shape): it is drawn as on a page drawn afresh.
    const double own = static_cast<double>(std::max(w, h)) / std::max(laid_out_width, laid_out_height);
    if (laid_out_width * own <= w + 1.0 && laid_out_height * own <= h + 1.0) return;
    const double fit = std::min(static_cast<double>(w) / laid_out_width, static_cast<double>(h) / laid_out_height);
    const double width = laid_out_width * fit;
    const double height = laid_out_height * fit;
    const int32_t scale = std::max(1, static_cast<int32_t>(std::max(width, height)));
    const auto left = static_cast<int32_t>((w - width) / 2.0);
    const auto bottom = static_cast<int32_t>((h - height) / 2.0);
    st.page_scale = scale;
    st.page_left = left;
    st.page_bottom = bottom;
    x11_follow_page_scale();
    framed_ = true;
  }
  ~LaidOutFrame() {
    X11State& st = x11_state();
    if (st.laid_out_page_scale == 0) return;
    st.laid_out_page_scale = 0;
    st.font_choice_needed = true;
    if (!framed_) return;
    x11_take_window_page_scale(st);
    x11_follow_page_scale();
  }
  LaidOutFrame(const LaidOutFrame&) = delete;
  LaidOutFrame& operator=(const LaidOutFrame&) = delete;

 private:
  bool framed_ = false;
};

void lose(PageRecord& r) {
  drop_calls(r);
  r.lost = true;
}

void release_spares() {
  SpareBuffers& s = spares();
  take_prepared(s);
  s.buffers.clear();
  s.bytes = 0;
}

// Whether the page can take `more` bytes; the spare buffers count against
// the bound too, and are let go first when the page needs their room.
bool room_for(const PageRecord& r, std::size_t more) {
  if (record_bytes(r) + spares().bytes + more <= kLargestPage) return true;
  release_spares();
  return record_bytes(r) + more <= kLargestPage;
}

bool same_bits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// The x of a mark in a joined entry: a quiet not-a-number of its own; a
// line with a point of that x is kept apart.
constexpr uint32_t kMarkBits = 0x7fc0d1e5u;

// How a line of two points by `draw` goes with the page's last entry.
enum class Join {
  apart,         // in an entry of lines apart
  after_plain,   // from where the last line, kept apart, ended
  after_joined,  // from where the last line of a joined entry ended
  into_joined,   // into a joined entry, after a mark
};

Join join_last(const PageRecord& r, X11PointsDraw draw, const float* x, const float* y) {
  if (r.entries.empty() || same_bits(x[0], std::bit_cast<float>(kMarkBits)) ||
      same_bits(x[1], std::bit_cast<float>(kMarkBits)))
    return Join::apart;
  const Entry& last = r.entries.back();
  if (last.draw != draw || last.n != 2) return Join::apart;
  // The last entry's values end its block: the last point is x and y last
  // of a joined entry, of one apart the second x and y of its last line.
  const std::vector<float>& block = r.blocks[last.block];
  const std::size_t end = block.size();
  const bool continues = same_bits(block[last.joined ? end - 2 : end - 3], x[0]) && same_bits(block[end - 1], y[0]);
  if (last.joined) return continues ? Join::after_joined : Join::into_joined;
  return continues ? Join::after_plain : Join::apart;
}

void keep(Kept kept) {
  PageRecord& r = record();
  if (r.lost) return;
  if (!room_for(r, kept.bytes + sizeof(Entry) + sizeof(Kept))) return lose(r);
  r.call_bytes += kept.bytes;
  r.entries.push_back(Entry{nullptr, r.calls.size(), 0, 0});
  r.calls.push_back(std::move(kept));
}

}  // namespace

void x11_page_keep_setting(X11Setting kind, std::function<void()> call, std::size_t bytes) {
  PageRecord& r = record();
  if (r.replaying) return;
  Kept kept{std::move(call), bytes};
  r.latest[static_cast<std::size_t>(kind)] = kept;
  keep(std::move(kept));
}

void x11_page_keep_drawing(std::function<void()> call, std::size_t bytes) {
  if (record().replaying) return;
  ++record().drawings;
  keep(Kept{std::move(call), bytes});
}

void x11_page_drawn_by(std::function<void()> again, std::size_t bytes) {
  PageRecord& r = record();
  if (r.replaying) return;
  r.drawn_by_call = static_cast<bool>(again);
  if (again) ++r.drawings;
  if (again) keep(Kept{std::move(again), bytes + x11_closure_bytes(sizeof(std::function<void()>))});
}

bool x11_page_keeps_points() {
  const PageRecord& r = record();
  return !r.replaying && !r.lost && !r.drawn_by_call;
}

void x11_page_points(X11PointsDraw draw, int32_t n, const float* x, const float* y) {
  PageRecord& r = record();
  if (r.replaying) return;
  ++r.drawings;
  if (r.lost || r.drawn_by_call || n < 1) return;
  // A line of two points from where the line before ended adds its end to
  // that line's entry, or starts a joined entry; once in a joined entry, a
  // line from elsewhere goes there after a mark.
  const Join join = n == 2 ? join_last(r, draw, x, y) : Join::apart;
  if (join == Join::after_joined || join == Join::into_joined) {
    std::vector<float>& block = r.blocks.back();
    const std::size_t room = block.capacity() - block.size();
    if (join == Join::after_joined && room >= 2) {
      block.push_back(x[1]);
      block.push_back(y[1]);
      ++r.entries.back().drawings;
      return;
    }
    if (join == Join::into_joined && room >= 6) {
      block.insert(block.end(), {std::bit_cast<float>(kMarkBits), 0.0f, x[0], y[0], x[1], y[1]});
      ++r.entries.back().drawings;
      return;
    }
  }
  const std::size_t values = 2 * static_cast<std::size_t>(n);
  const bool fits = !r.blocks.empty() && r.blocks.back().capacity() - r.blocks.back().size() >= values;
  const std::size_t new_block = fits ? 0 : std::max(values, r.blocks.empty() ? kBlockValues : kLargeBlockValues);
  const std::size_t new_bytes = fits ? 0 : new_block * sizeof(float) + kAllocationOverhead;
  // A new block may move the list of blocks: both lists are counted then.
  const std::size_t moved = !fits && r.blocks.size() == r.blocks.capacity()
                                ? std::max<std::size_t>(2 * r.blocks.capacity(), 1) * sizeof(std::vector<float>)
                                : 0;
  if (!room_for(r, new_bytes + moved + sizeof(Entry))) return lose(r);
  if (!fits) {
    if (new_block == kBlockValues && r.spare_block.capacity() == kBlockValues) {
      r.blocks.push_back(std::move(r.spare_block));
      r.spare_block = std::vector<float>();
    } else {
      r.blocks.emplace_back();
      r.blocks.back().reserve(new_block);
    }
    r.block_bytes += new_bytes;
  }
  std::vector<float>& block = r.blocks.back();
  const std::size_t first = block.size();
  const auto block_index = static_cast<uint32_t>(r.blocks.size() - 1);
  if (join != Join::apart) {
    block.insert(block.end(), {x[0], y[0], x[1], y[1]});
    r.entries.push_back(Entry{draw, first, block_index, n, 1, true});
    return;
  }
  block.insert(block.end(), x, x + n);
  block.insert(block.end(), y, y + n);
  if (!r.entries.empty()) {
    Entry& last = r.entries.back();
    if (last.draw == draw && last.n == n && !last.joined && last.block == block_index &&
        last.index + last.drawings * values == first) {
      ++last.drawings;
      return;
    }
  }
  r.entries.push_back(Entry{draw, first, block_index, n, 1});
}

bool x11_page_room(std::size_t bytes) {
  PageRecord& r = record();
  if (r.replaying || r.lost) return false;
  if (room_for(r, bytes + sizeof(Entry) + sizeof(Kept))) return true;
  lose(r);
  return false;
}

void x11_page_lost() {
  PageRecord& r = record();
  if (!r.replaying) lose(r);
}

std::shared_ptr<X11PageBytes> x11_page_buffer(std::size_t size) {
  SpareBuffers& s = spares();
  take_prepared(s);
  std::unique_ptr<X11PageBytes> buffer;
  // The smallest spare that holds the size.
  auto best = s.buffers.end();
  for (auto it = s.buffers.begin(); it != s.buffers.end(); ++it)
    if ((*it)->capacity() >= size && (best == s.buffers.end() || (*it)->capacity() < (*best)->capacity())) best = it;
  if (best != s.buffers.end()) {
    buffer = std::move(*best);
    s.buffers.erase(best);
    s.bytes -= buffer->capacity();
  } else {
    buffer = std::make_unique<X11PageBytes>(zeroed_image_array<uint8_t>(size));
  }
  // A spare that held a smaller copy grows without a pass over its bytes.
  resize_unwritten(*buffer, size);
  return {buffer.release(),
          [](X11PageBytes* done) { keep_spare(spares(), std::unique_ptr<X11PageBytes>(done)); }};
}

void x11_page_prepare(std::size_t size) {
  SpareBuffers& s = spares();
  take_prepared(s);
  if (size == 0 || size > kLargestPrepared) return;
  for (const std::unique_ptr<X11PageBytes>& spare : s.buffers)
    if (spare->capacity() >= size) return;
  try {
    s.prepared = std::async(std::launch::async, [size] {
      auto buffer = std::make_unique<X11PageBytes>(zeroed_image_array<uint8_t>(size));
      // A write every 4096 bytes and one at the end touch every page the
      // buffer spans (pages are 4096 bytes or more), which takes them from
      // the system; the bytes stay zero.
      volatile uint8_t* bytes = buffer->data();
      for (std::size_t i = 0; i < size; i += 4096) bytes[i] = 0;
      bytes[size - 1] = 0;
      return buffer;
    });
  } catch (const std::system_error&) {
    // No thread for it: the first copy takes fresh memory as before.
  }
}

void x11_page_cleared() {
  PageRecord& r = record();
  if (r.replaying) return;
  r.at_start = r.latest;
  std::vector<float> kept_block = std::move(r.spare_block);
  if (!r.blocks.empty() && r.blocks.front().capacity() == kBlockValues) kept_block = std::move(r.blocks.front());
  drop_calls(r);
  kept_block.clear();
  r.spare_block = std::move(kept_block);
  r.lost = false;
  ++r.clears;
  ++r.drawings;
  r.laid_out_width = x11_state().client_width;
  r.laid_out_height = x11_state().client_height;
}

void x11_page_forget() {
  PageRecord& r = record();
  r.latest = {};
  r.at_start = {};
  drop_calls(r);
  release_spares();
  r.lost = false;
  ++r.clears;
  ++r.drawings;
  r.laid_out_width = 0;
  r.laid_out_height = 0;
}

X11PageMark x11_page_mark() {
  const PageRecord& r = record();
  return {r.clears,
          r.entries.size(),
          r.entries.empty() ? 0 : r.entries.back().drawings,
          r.calls.size(),
          r.blocks.size(),
          r.blocks.empty() ? 0 : r.blocks.back().size(),
          r.call_bytes};
}

void x11_page_cut(const X11PageMark& mark) {
  PageRecord& r = record();
  if (r.replaying || r.lost) return;
  if (mark.clears != r.clears || mark.entries > r.entries.size() || mark.calls > r.calls.size() ||
      mark.blocks > r.blocks.size()) {
    lose(r);
    return;
  }
  r.entries.resize(mark.entries);
  if (!r.entries.empty()) r.entries.back().drawings = static_cast<uint32_t>(mark.last_drawings);
  r.calls.resize(mark.calls);
  r.call_bytes = mark.call_bytes;
  for (std::size_t b = mark.blocks; b < r.blocks.size(); ++b)
    r.block_bytes -= r.blocks[b].capacity() * sizeof(float) + kAllocationOverhead;
  r.blocks.resize(mark.blocks);
  if (!r.blocks.empty()) r.blocks.back().resize(mark.block_used);
  for (const Kept& kept : r.latest)
    if (kept.call) keep(kept);
}

bool x11_page_redraw() {
  PageRecord& r = record();
  if (r.lost || r.replaying) return false;
  r.replaying = true;
  const LaidOutFrame frame(r.laid_out_width, r.laid_out_height);
  for (const Kept& kept : r.at_start)
    if (kept.call) kept.call();
  for (const Entry& e : r.entries) {
    if (!e.draw) {
      r.calls[e.index].call();
      continue;
    }
    const float* x = r.blocks[e.block].data() + e.index;
    if (e.joined) {
      // Each point after the first draws the line from the point before;
      // after a mark the next point starts anew.
      bool from = false;
      for (uint32_t k = 0; k < e.drawings; x += 2) {
        if (same_bits(x[0], std::bit_cast<float>(kMarkBits))) {
          from = false;
          continue;
        }
        if (from) {
          const float xs[2] = {x[-2], x[0]};
          const float ys[2] = {x[-1], x[1]};
          int32_t code = 0;
          e.draw(2, xs, ys, code);
          ++k;
        }
        from = true;
      }
      continue;
    }
    for (uint32_t k = 0; k < e.drawings; ++k, x += 2 * static_cast<std::size_t>(e.n)) {
      int32_t code = 0;
      e.draw(e.n, x, x + e.n, code);
    }
  }
  r.replaying = false;
  return true;
}

bool x11_page_replaying() { return record().replaying; }

std::size_t x11_page_drawings() { return record().drawings; }

std::size_t x11_page_bytes() { return record_bytes(record()); }

}  // namespace talvo
