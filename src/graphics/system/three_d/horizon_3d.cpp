#include "graphics/system/three_d/horizon_3d.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>

namespace talvo {

namespace {

float linear(const GS_PROFILE_POINT& p, const GS_PROFILE_POINT& q, float x) {
  if (q.x == p.x) return q.y;
  return p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x);
}

// Room for `size` values at least; grown by doubling, so that a line
// growing by a little with each row is not moved with each row.
template <class T>
void make_room(std::vector<T>& line, std::size_t size) {
  if (line.capacity() < size) line.reserve(std::max(size, 2 * line.capacity()));
}

// A point of the new horizon, its segment on not known; one equal to the
// point before adds nothing.
inline void add_point(GS_HORIZON& line, float x, float y) {
  if (!line.points.empty() && line.points.back().x == x && line.points.back().y == y) return;
  line.points.push_back({x, y});
  line.kept.push_back(0);
}

// One row hidden behind one horizon. The row is taken a segment at a time;
// each segment is cut at the horizon points inside it into stretches, and
// on each stretch the horizon is one straight segment too. A stretch starts
// where the one before ended, so the row's height there is the one found
// for the end before; the slope of a horizon segment is found once for all
// the stretches over it.
class RowHiding {
 public:
  RowHiding(const GS_HORIZON& horizon, float low, std::vector<GS_PROFILE_POINT>& pieces, GS_HORIZON& next)
      : h_(horizon.points.data()),
        m_(horizon.points.size()),
        kept_(horizon.kept.data()),
        known_kept_(std::min(horizon.kept.size(), horizon.points.size())),
        blocks_(horizon.blocks.data()),
        summed_(std::min(horizon.blocks.size(), horizon.points.empty() ? 0 : (horizon.points.size() - 1) / 8)),
        low_(low),
        pieces_(pieces),
        next_(next) {}

  // The place of horizon point n, counted.
  float x_at(std::size_t n) {
    ++looked_at_;
    return h_[n].x;
  }
  std::size_t looked_at() const { return looked_at_; }

  // The walk along the horizon starts at point k.
  void walk_from(std::size_t k) { k_ = k; }

  // The row segment from p to q (q.x > p.x) whose stretches come next.
  void segment(const GS_PROFILE_POINT& p, const GS_PROFILE_POINT& q) {
    p_ = p;
    q_ = q;
    known_ = false;
    // The row's height found at x by interpolation as in a stretch, and
    // p.y + (x - p.x) * slope_, lie within a millionth of p and q's sizes
    // of the true height each (and a tiny amount for values near zero);
    // the margin holds both several times. Not a number where a height is
    // not one: no horizon is found above that.
    slope_row_ = (q.y - p.y) / (q.x - p.x);
    margin_ = (std::fabs(p.y) + std::fabs(q.y)) * 4e-6f + 1e-30f;
  }

  // Whether the stretch last taken hid the row.
  bool hidden() const { return hidden_; }

  // The stretches from horizon point i on, each from one horizon point to
  // the next before `end`, as long as the horizon lies above the row
  // segment at both ends by more than the margin: the row is hidden there,
  // and the new horizon takes the old one's heights as a stretch finds
  // them. Returns the horizon point reached (i when none was). Only where
  // the walk along the horizon would come to segment i itself.
  std::size_t hide_run(std::size_t i, float end) {
    if (!(k_ == i || k_ + 1 == i)) return i;
    // The horizon's heights are found for a few segments ahead at a time,
    // apart from the tests on them, so that one division need not wait
    // for the test before it.
    constexpr std::size_t kAhead = 8;  // as many as the bytes of a uint64_t
    float ha[kAhead];
    float hb[kAhead];
    bool behind[kAhead];
    const std::size_t first = i;
    // Segments found behind and known to give back their points, from
    // run_ on to i: the new horizon takes them as they are, in one copy.
    run_ = i;
    while (i + 1 < m_) {
      // A block summed up lies above the row where its lowest point is
      // above the row's higher end over it: the row's interpolated heights
      // rise or fall with x step by step, rounding and all.
      if (i % kAhead == 0 && i / kAhead < summed_ && h_[i + kAhead].x < end) {
        const float ra = p_.y + (h_[i].x - p_.x) * slope_row_;
        const float rb = p_.y + (h_[i + kAhead].x - p_.x) * slope_row_;
        const float lowest = blocks_[i / kAhead];
        if (lowest > ra + margin_ && lowest > rb + margin_) {
          i += kAhead;
          continue;
        }
      }
      // Up to the next block's start, so that the blocks are met.
      const std::size_t count = std::min(kAhead - i % kAhead, m_ - 1 - i);
      if (i + count <= known_kept_) {
        // Segments known to give back their end points' heights need no
        // division: behind where their points are above the row. Their
        // places increase, so the last one alone is tested against the end.
        unsigned known = static_cast<unsigned>(h_[i + count].x < end);
        if (count == kAhead) {
          uint64_t flags = 0;
          std::memcpy(&flags, kept_ + i, sizeof flags);
          known &= static_cast<unsigned>(flags == 0x0101010101010101ull);
        } else {
          for (std::size_t j = 0; j < count; ++j) known &= static_cast<unsigned>(kept_[i + j] == 1);
        }
        for (std::size_t j = 0; j <= count; ++j) {
          const GS_PROFILE_POINT& p = h_[i + j];
          known &= static_cast<unsigned>(p.y > p_.y + (p.x - p_.x) * slope_row_ + margin_);
        }
        if (known != 0) {
          i += count;
          continue;
        }
      }
      // Whether every one of the segments ahead is behind and its heights
      // at its ends are its end points' own, bit for bit.
      unsigned same = 1u;
      for (std::size_t j = 0; j < count; ++j) {
        const GS_PROFILE_POINT& p = h_[i + j];
        const GS_PROFILE_POINT& q = h_[i + j + 1];
        const float slope = (q.y - p.y) / (q.x - p.x);
        ha[j] = p.y + (p.x - p.x) * slope;
        hb[j] = p.y + (q.x - p.x) * slope;
        // Above the row at both ends, beyond the margin.
        const float ra = p_.y + (p.x - p_.x) * slope_row_ + margin_;
        const float rb = p_.y + (q.x - p_.x) * slope_row_ + margin_;
        const unsigned is_behind = static_cast<unsigned>(q.x > p.x) & static_cast<unsigned>(q.x < end) &
                                   static_cast<unsigned>(ha[j] > ra) & static_cast<unsigned>(hb[j] > rb);
        behind[j] = is_behind != 0;
        same &= is_behind & static_cast<unsigned>(std::bit_cast<uint32_t>(ha[j]) == std::bit_cast<uint32_t>(p.y)) &
                static_cast<unsigned>(std::bit_cast<uint32_t>(hb[j]) == std::bit_cast<uint32_t>(q.y));
      }
      if (same != 0) {
        i += count;
        continue;
      }
      keep_run(i);
      std::size_t j = 0;
      for (; j < count; ++j, ++i) {
        const GS_PROFILE_POINT& p = h_[i];
        const GS_PROFILE_POINT& q = h_[i + 1];
        if (!behind[j]) break;
        add_point(next_, p.x, ha[j]);
        add_point(next_, q.x, hb[j]);
      }
      run_ = i;
      if (j < count) break;
    }
    keep_run(i);
    looked_at_ += 2 * (i - first + 1);
    if (i != first) {
      k_ = i - 1;
      known_ = false;
      sloped_ = 0;
    }
    return i;
  }

  // The stretch from a to b of the current row segment: the row's visible
  // piece there, and the higher of row and horizon into the new horizon.
  void stretch(float a, float b) {
    if (!(b > a)) return;
    hidden_ = false;
    const float ra = known_ && a == known_x_ ? known_y_ : linear(p_, q_, a);
    const float rb = linear(p_, q_, b);
    known_ = true;
    known_x_ = b;
    known_y_ = rb;
    float ha = low_;
    float hb = low_;
    if (!span(a, b, ha, hb)) ha = hb = low_;
    const float da = ra - ha;
    const float db = rb - hb;
    if (da >= 0.0f && db >= 0.0f) {
      pieces_.push_back({a, ra});
      pieces_.push_back({b, rb});
      add_point(next_, a, ra);
      add_point(next_, b, rb);
    } else if (da < 0.0f && db < 0.0f) {
      hidden_ = true;
      add_point(next_, a, ha);
      add_point(next_, b, hb);
    } else {
      // The row crosses the horizon inside the stretch.
      const float f = da / (da - db);
      const float cx = a + f * (b - a);
      const float cy = ra + f * (rb - ra);
      if (da >= 0.0f) {
        pieces_.push_back({a, ra});
        pieces_.push_back({cx, cy});
        add_point(next_, a, ra);
        add_point(next_, cx, cy);
        add_point(next_, b, hb);
      } else {
        pieces_.push_back({cx, cy});
        pieces_.push_back({b, rb});
        add_point(next_, a, ha);
        add_point(next_, cx, cy);
        add_point(next_, b, rb);
      }
    }
  }

 private:
  // The new horizon takes the old one's points i to i + count as they are,
  // the count segments between them known to give back their points.
  // Runs taken one after the other come out as one run taken whole.
  void keep_as_they_are(std::size_t i, std::size_t count) {
    add_point(next_, h_[i].x, h_[i].y);
    std::vector<GS_PROFILE_POINT>& points = next_.points;
    // The first point may be one equal in value, not in its bits, that was
    // there before: then its segment is not known.
    const GS_PROFILE_POINT& start = points.back();
    next_.kept.back() = std::bit_cast<uint64_t>(start) == std::bit_cast<uint64_t>(h_[i]) ? 1 : 0;
    points.insert(points.end(), h_ + i + 1, h_ + i + 1 + count);
    next_.kept.insert(next_.kept.end(), count - 1, 1);
    next_.kept.push_back(0);
  }

  // The run found behind up to point i taken into the new horizon.
  void keep_run(std::size_t i) {
    if (i > run_) keep_as_they_are(run_, i - run_);
    run_ = i;
  }

  // The heights at a and b of the horizon segment that spans a..b (a < b),
  // walking on from the segment of the stretch before; false when the
  // horizon does not reach there.
  bool span(float a, float b, float& ya, float& yb) {
    while (k_ + 1 < m_ && !(x_at(k_ + 1) > a)) ++k_;
    if (k_ + 1 >= m_ || x_at(k_) > a || x_at(k_ + 1) < b) return false;
    const GS_PROFILE_POINT& p = h_[k_];
    if (sloped_ != k_ + 1) {
      const GS_PROFILE_POINT& q = h_[k_ + 1];
      slope_ = (q.y - p.y) / (q.x - p.x);
      sloped_ = k_ + 1;
    }
    ya = p.y + (a - p.x) * slope_;
    yb = p.y + (b - p.x) * slope_;
    return true;
  }

  const GS_PROFILE_POINT* h_;
  std::size_t m_;
  const uint8_t* kept_;
  std::size_t known_kept_;  // the segments whose entries there are
  const float* blocks_;
  std::size_t summed_;      // the blocks summed up
  std::size_t run_ = 0;     // where the run behind being walked started
  float low_;
  std::vector<GS_PROFILE_POINT>& pieces_;
  GS_HORIZON& next_;
  std::size_t looked_at_ = 0;
  std::size_t k_ = 0;
  std::size_t sloped_ = 0;  // 1 + the horizon segment whose slope is held
  float slope_ = 0.0f;
  GS_PROFILE_POINT p_{};
  GS_PROFILE_POINT q_{};
  bool known_ = false;  // the row's height known_y_ at known_x_
  float known_x_ = 0.0f;
  float known_y_ = 0.0f;
  float slope_row_ = 0.0f;  // of the row segment
  float margin_ = 0.0f;     // above the row segment's interpolated heights
  bool hidden_ = false;
};

// The horizon's blocks summed up, for the walk of the next row.
void sum_up_blocks(GS_HORIZON& line) {
  const std::vector<GS_PROFILE_POINT>& points = line.points;
  const std::size_t count = points.empty() ? 0 : std::min(points.size() - 1, line.kept.size()) / 8;
  line.blocks.resize(count);
  for (std::size_t b = 0; b < count; ++b) {
    uint64_t flags = 0;
    std::memcpy(&flags, line.kept.data() + 8 * b, sizeof flags);
    const GS_PROFILE_POINT* p = points.data() + 8 * b;
    float lowest = p[0].y;
    for (std::size_t j = 1; j <= 8; ++j) lowest = std::min(lowest, p[j].y);
    // Segments known to give back their points have heights that are
    // numbers; the test keeps a block of others out all the same.
    const bool known = flags == 0x0101010101010101ull && lowest == lowest;
    line.blocks[b] = known ? lowest : -std::numeric_limits<float>::infinity();
  }
}

}  // namespace

std::size_t gs_hide_row(const std::vector<GS_PROFILE_POINT>& row, const GS_HORIZON& old, float low, float reach,
                        std::vector<GS_PROFILE_POINT>& pieces, GS_HORIZON& next) {
  pieces.clear();
  next.points.clear();
  next.kept.clear();
  next.blocks.clear();
  if (row.empty()) {
    next = old;
    return 0;
  }
  const std::vector<GS_PROFILE_POINT>& horizon = old.points;
  // Each stretch gives at most two piece points and three horizon points;
  // there are at most as many stretches as row and horizon points.
  const std::size_t stretches = row.size() + horizon.size();
  make_room(pieces, 2 * stretches);
  make_room(next.points, 3 * stretches + 3);
  make_room(next.kept, 3 * stretches + 3);

  RowHiding hiding(old, low, pieces, next);
  const std::size_t m = horizon.size();
  // The horizon before the row starts is passed over.
  const float start = row.front().x;
  std::size_t k = 0;
  while (k < m && hiding.x_at(k) < start) ++k;
  if (k > 0 && k < m) {
    // Where the row starts, the envelope starts at the higher of the two.
    const float hy = linear(horizon[k - 1], horizon[k], start);
    add_point(next, start, std::max(hy, row.front().y));
  }
  hiding.walk_from(k > 0 ? k - 1 : 0);

  // Row and horizon are both ordered in x (a crossing lies within its
  // stretch; one of a bad value has no x and never breaks a segment), so
  // the horizon points inside each row segment follow those of the segment
  // before: one walk along the horizon finds them all.
  std::size_t inside = k;
  for (std::size_t i = 0; i + 1 < row.size(); ++i) {
    const GS_PROFILE_POINT& p = row[i];
    const GS_PROFILE_POINT& q = row[i + 1];
    if (!(q.x > p.x)) continue;
    hiding.segment(p, q);
    while (inside < m && !(hiding.x_at(inside) > p.x)) ++inside;
    // Break points: the segment's ends and every horizon point inside it.
    // Behind a part of the horizon well above the row, the stretches from
    // one horizon point to the next go without the row's heights.
    float a = p.x;
    bool behind = true;
    while (inside < m && !(hiding.x_at(inside) >= q.x)) {
      const float x = horizon[inside].x;
      if (!(x > p.x)) {
        ++inside;
        continue;
      }
      if (behind && inside > 0 && a == horizon[inside - 1].x) {
        const std::size_t reached = hiding.hide_run(inside - 1, q.x);
        if (reached != inside - 1) {
          a = horizon[reached].x;
          inside = reached + 1;
          continue;
        }
      }
      hiding.stretch(a, x);
      behind = hiding.hidden();
      a = x;
      ++inside;
    }
    hiding.stretch(a, q.x);
  }
  if (row.size() == 1) add_point(next, start, row.front().y);
  // Beyond the row the horizon drops far below, so that later rows reaching
  // further right are seen there.
  add_point(next, row.back().x, low);
  add_point(next, row.back().x + reach, low);
  sum_up_blocks(next);
  return hiding.looked_at();
}

std::size_t gs_hide_row(const std::vector<GS_PROFILE_POINT>& row, const std::vector<GS_PROFILE_POINT>& horizon,
                        float low, float reach, std::vector<GS_PROFILE_POINT>& pieces,
                        std::vector<GS_PROFILE_POINT>& next) {
  const GS_HORIZON old{horizon, {}, {}};
  GS_HORIZON made;
  made.points.swap(next);
  const std::size_t reads = gs_hide_row(row, old, low, reach, pieces, made);
  next.swap(made.points);
  return reads;
}

}  // namespace talvo
