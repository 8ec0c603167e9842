// The page record's count of its bytes against what the allocator really
// hands out for it, for pages of many kinds of calls: its bound on a page
// is only as good as that count.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/images.h"
#include "graphics/lowlevel/window/page_record.h"
#include "graphics/lowlevel/window/primitives.h"
#include "window_fixture.h"

namespace talvo::test::page_record_test {
namespace {

// The heap in use, with the blocks the allocator maps apart.
std::size_t heap_in_use() {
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

}  // namespace
}  // namespace talvo::test::page_record_test
