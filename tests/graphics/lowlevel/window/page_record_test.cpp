// The page record's count of its bytes against what the allocator really
// hands out for it, for pages of many kinds of calls: its bound on a page
// is only as good as that count. Pages taken back, and the buffers of
// image copies made ready ahead of time.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/images.h"
#include "graphics/lowlevel/window/page_record.h"
#include "graphics/lowlevel/window/primitives.h"
#include "window_fixture.h"

namespace talvo::test::page_record_test {
namespace {

}  // namespace
}  // namespace talvo::test::page_record_test

// Present when the program is linked with the address sanitizer, whose
// allocator the C library's statistics do not see.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace talvo::test::page_record_test {
namespace {

// The heap in use: what the sanitizer's allocator hands out where it
// serves the program, else the C library's blocks, with those it maps apart.
std::size_t heap_in_use() {
  if (__sanitizer_get_current_allocated_bytes != nullptr) return __sanitizer_get_current_allocated_bytes();
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

struct PageCase {
  const char* what;
  std::function<void()> draw;  // keeps the calls of a page
};

// The counted bytes of each page lie within a small factor of the heap the
// record takes for it; a page drawn again shows every call kept.
using PageRecord = WindowTest;

TEST_F(PageRecord, CountsTheBytesItHolds) {
  const float x[2] = {1.0f, 2.0f};
  const float y[2] = {3.0f, 4.0f};
  std::vector<float> long_x(5000, 1.0f);
  std::vector<float> long_y(5000, 2.0f);
  const int32_t cells[64 * 64] = {};
  const std::vector<PageCase> cases = {
      {"lines of two points, as 3-D lines draws them",
       [&] {
         for (int i = 0; i < 100000; ++i) x11_page_points(PG_X11_PL, 2, x, y);
       }},
      {"long lines", [&] {
         for (int i = 0; i < 200; ++i) x11_page_points(PG_X11_PL, 5000, long_x.data(), long_y.data());
       }},
      {"texts",
       [&] {
         for (int i = 0; i < 5000; ++i) {
           int32_t status = STATUS_GOOD;
           PG_X11_TEXT(10.0f, 20.0f, "A label long enough to be kept on the heap " + std::to_string(i), status);
         }
       }},
      {"a colour and a line for every segment",
       [&] {
         for (int i = 0; i < 100000; ++i) {
           int32_t colour_code = 0;
           PG_X11_LINECOLOUR(2 + i % 50, colour_code);
           x11_page_points(PG_X11_PL, 2, x, y);
         }
       }},
      {"images", [&] {
         for (int i = 0; i < 200; ++i) {
           int32_t image_code = 0;
           PG_X11_CA(0.0f, 0.0f, 64.0f, 64.0f, 64, 64, 1, 1, 64, 64, cells, image_code);
         }
       }},
  };
  for (const PageCase& c : cases) {
    x11_page_forget();
    malloc_trim(0);
    const std::size_t before = heap_in_use();
    c.draw();
    const double taken = static_cast<double>(heap_in_use()) - static_cast<double>(before);
    const double counted = static_cast<double>(x11_page_bytes());
    EXPECT_GE(counted, 0.7 * taken) << c.what << ": counted " << counted << " bytes, the heap took " << taken;
    EXPECT_LE(counted, 1.5 * taken) << c.what << ": counted " << counted << " bytes, the heap took " << taken;
  }
  x11_page_forget();
}

// The points of each drawing as the record hands them back.
std::vector<std::vector<float>> drawn_points;
void note_points(int32_t n, const float* x, const float* y, int32_t& code) {
  std::vector<float> points(x, x + n);
  points.insert(points.end(), y, y + n);
  drawn_points.push_back(points);
  code = 0;
}

// Drawings of as many points one after the other share the record's entry;
// a page taken back to a place between them draws those before it, each
// with its own points.
TEST_F(PageRecord, APageTakenBackKeepsTheDrawingsBeforeThePlace) {
  x11_page_cleared();
  const auto line = [](float v) {
    const float x[2] = {v, v + 1.0f};
    const float y[2] = {v + 2.0f, v + 3.0f};
    x11_page_points(note_points, 2, x, y);
  };
  line(10.0f);
  line(20.0f);
  const X11PageMark mark = x11_page_mark();
  line(30.0f);
  const float x3[3] = {1.0f, 2.0f, 3.0f};
  x11_page_points(note_points, 3, x3, x3);
  line(40.0f);
  drawn_points.clear();
  ASSERT_TRUE(x11_page_redraw());
  ASSERT_EQ(drawn_points.size(), 5u);
  EXPECT_EQ(drawn_points[2], (std::vector<float>{30.0f, 31.0f, 32.0f, 33.0f}));
  EXPECT_EQ(drawn_points[3], (std::vector<float>{1.0f, 2.0f, 3.0f, 1.0f, 2.0f, 3.0f}));
  x11_page_cut(mark);
  drawn_points.clear();
  ASSERT_TRUE(x11_page_redraw());
  ASSERT_EQ(drawn_points.size(), 2u);
  EXPECT_EQ(drawn_points[0], (std::vector<float>{10.0f, 11.0f, 12.0f, 13.0f}));
  EXPECT_EQ(drawn_points[1], (std::vector<float>{20.0f, 21.0f, 22.0f, 23.0f}));
  line(50.0f);
  drawn_points.clear();
  ASSERT_TRUE(x11_page_redraw());
  ASSERT_EQ(drawn_points.size(), 3u);
  EXPECT_EQ(drawn_points[2], (std::vector<float>{50.0f, 51.0f, 52.0f, 53.0f}));
}

// Lines of two points each starting where the one before ended, bit for
// bit, as the rows of a 3-D line plot come, are drawn again each with its
// own two points, in order, past the end of a block, among other drawings
// and among lines from elsewhere; a page taken back into such a run draws
// the lines before the place. Their ends are kept once each: a long run
// takes about half the memory of as many lines apart, short runs one
// after the other less than lines apart too.
TEST_F(PageRecord, LinesFromWhereTheLastEndedAreKeptByTheirEnds) {
  x11_page_forget();
  std::vector<std::vector<float>> expected;
  const auto line = [&](float x1, float y1, float x2, float y2) {
    const float x[2] = {x1, x2};
    const float y[2] = {y1, y2};
    x11_page_points(note_points, 2, x, y);
    expected.push_back({x1, x2, y1, y2});
  };
  // A run long enough to fill the first block, a break, a point equal in
  // value but not in its bits, a drawing of three points, and other runs.
  float x = 0.0f;
  float y = 1.0f;
  X11PageMark mark;
  for (int i = 0; i < 200000; ++i) {
    const float next_y = static_cast<float>((i * 7919) % 1000) * 0.25f;
    line(x, y, x + 0.5f, next_y);
    x += 0.5f;
    y = next_y;
    if (i == 150000) mark = x11_page_mark();
  }
  const std::size_t marked_lines = 150001;
  line(x + 1.0f, y, x + 2.0f, 0.0f);
  line(x + 2.0f, -0.0f, x + 3.0f, 5.0f);
  line(x + 3.0f, 5.0f, x + 4.0f, 6.0f);
  line(std::nanf(""), 6.0f, x + 5.0f, 7.0f);
  line(x + 5.0f, 7.0f, x + 6.0f, std::nanf(""));
  line(x + 6.0f, 1.0f, x + 7.0f, 2.0f);
  const float x3[3] = {1.0f, 2.0f, 3.0f};
  x11_page_points(note_points, 3, x3, x3);
  expected.push_back({1.0f, 2.0f, 3.0f, 1.0f, 2.0f, 3.0f});
  line(3.0f, 3.0f, 4.0f, 4.0f);
  line(4.0f, 4.0f, 5.0f, 5.0f);

  drawn_points.clear();
  ASSERT_TRUE(x11_page_redraw());
  ASSERT_EQ(drawn_points.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(std::memcmp(drawn_points[i].data(), expected[i].data(), expected[i].size() * sizeof(float)), 0)
        << "drawing " << i;
  x11_page_cut(mark);
  drawn_points.clear();
  ASSERT_TRUE(x11_page_redraw());
  ASSERT_EQ(drawn_points.size(), marked_lines);
  EXPECT_EQ(drawn_points.back(), expected[marked_lines - 1]);
  line(7.0f, 8.0f, 9.0f, 10.0f);
  drawn_points.clear();
  ASSERT_TRUE(x11_page_redraw());
  ASSERT_EQ(drawn_points.size(), marked_lines + 1);
  EXPECT_EQ(drawn_points.back(), (std::vector<float>{7.0f, 9.0f, 8.0f, 10.0f}));

  // A million lines in one run; apart they would take 16 bytes each.
  x11_page_forget();
  x = 0.0f;
  for (int i = 0; i < 1000000; ++i) {
    const float xs[2] = {x, x + 0.5f};
    const float ys[2] = {static_cast<float>(i % 1000), static_cast<float>((i + 1) % 1000)};
    x11_page_points(note_points, 2, xs, ys);
    x += 0.5f;
  }
  EXPECT_LT(x11_page_bytes(), 1000000u * 16u * 6u / 10u);

  // Runs of four lines, each run from elsewhere.
  x11_page_forget();
  x = 0.0f;
  for (int i = 0; i < 1500000; ++i) {
    const float start_y = i % 4 == 0 ? 1000.0f : static_cast<float>(i % 1000);
    const float xs[2] = {x, x + 0.5f};
    const float ys[2] = {start_y, static_cast<float>((i + 1) % 1000)};
    x11_page_points(note_points, 2, xs, ys);
    x += 0.5f;
  }
  EXPECT_LT(x11_page_bytes(), 1500000u * 16u * 85u / 100u);
  x11_page_forget();
}

// Where the points of the page's first drawing are kept.
const float* first_points = nullptr;
void note_place(int32_t, const float* x, const float*, int32_t& code) {
  if (!first_points) first_points = x;
  code = 0;
}

// The points of a page go into the block of the page cleared before it,
// even past a page that drew no points: a page drawn over and over again
// takes no fresh memory for its points; a page forgotten lets it go.
TEST_F(PageRecord, APageKeepsItsPointsInTheBlockOfThePageBefore) {
  const float x[2] = {1.0f, 2.0f}, y[2] = {3.0f, 4.0f};
  const auto page_points = [&](bool draw) {
    x11_page_cleared();
    if (draw) x11_page_points(note_place, 2, x, y);
    first_points = nullptr;
    EXPECT_TRUE(x11_page_redraw());
    return first_points;
  };
  x11_page_forget();
  const float* first = page_points(true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(page_points(true), first);
  EXPECT_EQ(page_points(false), nullptr);
  EXPECT_EQ(page_points(true), first);
  // The block kept for the next page counts in the record's bytes.
  x11_page_cleared();
  EXPECT_GE(x11_page_bytes(), (std::size_t{1} << 18) * sizeof(float));
  x11_page_forget();
  EXPECT_LT(x11_page_bytes(), std::size_t{1} << 16);
}

// Line pieces drawn by a call the record keeps are not kept themselves:
// the record holds the call and what it says it holds, and drawing the
// page again calls it once, in its place among the page's drawings, to
// the same picture. After the call is done, pieces are kept again.
TEST_F(PageRecord, PiecesMadeAgainAreKeptAsTheirMaker) {
  std::vector<float> x, y;
  for (int i = 0; i < 20000; ++i) {
    x.insert(x.end(), {10.0f + 0.019f * static_cast<float>(i), 10.0f + 0.019f * static_cast<float>(i + 1)});
    y.insert(y.end(), {150.0f + 100.0f * std::sin(0.003f * static_cast<float>(i)),
                       150.0f + 100.0f * std::sin(0.003f * static_cast<float>(i + 1))});
  }
  const int32_t n = static_cast<int32_t>(x.size() / 2);
  int made = 0;
  const auto draw = [&] {
    ++made;
    int32_t draw_code = 0;
    PG_X11_PL_PIECES(n, x.data(), y.data(), draw_code);
  };
  const float frame_x[2] = {5.0f, 395.0f}, frame_y[2] = {5.0f, 5.0f};
  const float later_x[2] = {5.0f, 395.0f}, later_y[2] = {295.0f, 295.0f};
  x11_page_forget();
  PG_X11_PL(2, frame_x, frame_y, code);
  const std::size_t framed = x11_page_bytes();
  const std::size_t points = x11_page_mark().block_used;
  PG_X11_PIECES_MADE_BY(draw, 4096);
  draw();
  PG_X11_PIECES_MADE_BY({}, 0);
  EXPECT_EQ(x11_page_mark().block_used, points);
  EXPECT_LT(x11_page_bytes(), framed + 4096 + 1024);
  PG_X11_LINECOLOUR(5, code);
  PG_X11_PL(2, later_x, later_y, code);
  const X11PageMark drawn = x11_page_mark();
  const Picture first = read_picture();
  EXPECT_GT(first.inked(10, 10, 389, 289), 1000);

  // Covered in white, then taken back to the page and drawn again.
  const float cover_x[4] = {-10.0f, 410.0f, 410.0f, -10.0f}, cover_y[4] = {-10.0f, -10.0f, 310.0f, 310.0f};
  PG_X11_FILLCOLOUR(0, code);
  PG_X11_FA(4, cover_x, cover_y, code);
  EXPECT_EQ(read_picture().inked(0, 0, 399, 299), 0);
  x11_page_cut(drawn);
  made = 0;
  ASSERT_TRUE(x11_page_redraw());
  EXPECT_EQ(made, 1);
  EXPECT_EQ(read_picture(), first);

  // Pieces after the call are kept one by one again.
  const std::size_t before = x11_page_mark().block_used;
  PG_X11_PL_PIECES(n, x.data(), y.data(), code);
  EXPECT_GE(x11_page_mark().block_used, before + x.size());
  x11_page_forget();
}

// Whether every page of the bytes is in memory.
bool resident(const uint8_t* bytes, std::size_t size) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(bytes) & ~(page - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(bytes) + size;
  std::vector<unsigned char> in((end - first + page - 1) / page);
  if (mincore(reinterpret_cast<void*>(first), end - first, in.data()) != 0) return false;
  return std::all_of(in.begin(), in.end(), [](unsigned char c) { return (c & 1u) != 0; });
}

// A buffer made ready ahead of time is the memory of the next copy, already
// in memory and all zero; none is made above 16 MiB, and one made ready is
// let go with the page's spares.
TEST_F(PageRecord, ABufferMadeReadyIsTheNextCopysMemoryAlreadyInMemory) {
  x11_page_forget();
  constexpr std::size_t kReady = std::size_t{3} << 20;
  x11_page_prepare(kReady);
  {
    const std::shared_ptr<X11PageBytes> copy = x11_page_buffer(1000);
    ASSERT_GE(copy->capacity(), kReady);
    EXPECT_TRUE(resident(copy->data(), kReady));
    resize_unwritten(*copy, kReady);
    EXPECT_TRUE(std::all_of(copy->begin(), copy->end(), [](uint8_t b) { return b == 0; }));
  }
  // The buffer went back to the spares and holds the next copy too.
  x11_page_prepare(kReady);
  EXPECT_GE(x11_page_buffer(kReady)->capacity(), kReady);

  x11_page_forget();
  x11_page_prepare(std::size_t{17} << 20);
  EXPECT_EQ(x11_page_buffer(1000)->capacity(), 1000u);

  x11_page_forget();
  x11_page_prepare(kReady);
  x11_page_forget();
  EXPECT_EQ(x11_page_buffer(1000)->capacity(), 1000u);
  x11_page_forget();
}

}  // namespace
}  // namespace talvo::test::page_record_test
