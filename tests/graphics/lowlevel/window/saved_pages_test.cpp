// The page kept under a box, on the virtual display: a box drawn over the
// page and the page put back pixel for pixel, and copies that nest (a
// surface that changed size in between: page_redraw_test.cpp).
#include <gtest/gtest.h>

#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/saved_pages.h"
#include "graphics/lowlevel/window/window.h"
#include "window_fixture.h"

namespace talvo::test::saved_pages_test {
namespace {

class SavedPages : public WindowTest {
 protected:
  // A filled box of colour index c over the block (world = pixels).
  void box(int c, float x1, float y1, float x2, float y2) {
    float x[4] = {x1, x2, x2, x1}, y[4] = {y1, y1, y2, y2};
    PG_X11_FILLCOLOUR(c, code);
    PG_X11_FA(4, x, y, code);
  }
  void page() {
    box(3, 20, 20, 380, 280);
    float lx[2] = {0, 399}, ly[2] = {0, 299};
    PG_X11_PL(2, lx, ly, code);
    PG_X11_TEXTHEIGHT(0.06f, code);
    PG_X11_TEXT(60, 150, "Form", status);
  }
};

TEST_F(SavedPages, ABoxTakenOffGivesBackThePageUnderIt) {
  page();
  const Picture under = read_picture();
  PG_X11_SAVE_PAGE(code);
  ASSERT_EQ(code, 0);
  box(4, 0, 0, 399, 299);
  const Picture first_box = read_picture();
  EXPECT_FALSE(first_box == under);
  // A box inside the box: each restore puts back the copy taken last.
  PG_X11_SAVE_PAGE(code);
  ASSERT_EQ(code, 0);
  box(5, 100, 100, 200, 200);
  PG_X11_RESTORE_PAGE(code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(read_picture() == first_box);
  PG_X11_RESTORE_PAGE(code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(read_picture() == under);
  // The window shows it too.
  EXPECT_TRUE(read_picture(true) == under);
  PG_X11_RESTORE_PAGE(code);
  EXPECT_EQ(code, 1);
}

TEST_F(SavedPages, NothingIsKeptWithoutAWindow) {
  PG_X11_CLOSE();
  PG_X11_SAVE_PAGE(code);
  EXPECT_EQ(code, 1);
  PG_X11_RESTORE_PAGE(code);
  EXPECT_EQ(code, 1);
}

}  // namespace
}  // namespace talvo::test::saved_pages_test
