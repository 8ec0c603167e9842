// The window format and page extent that the PostScript driver asks of the
// graphics system.
#include <gtest/gtest.h>

#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/widgets/window_format.h"
#include "pg_fixture.h"

namespace talvo::test::window_format_test {
namespace {

using WindowFormatTest = PgTest;

TEST_F(WindowFormatTest, FormatAndPageExtent) {
  // The start values differ from the expected ones, so the checks below pass only if the inquiry
  // has written all three.
  int32_t format = -1;
  float x = 0.0f;
  float y = 0.0f;
  GS_INQ_WINDOWFORMAT(format, x, y, status);
  EXPECT_EQ(format, GS_FORMAT_PORTRAIT);
  EXPECT_FLOAT_EQ(x, 0.7071f);
  EXPECT_FLOAT_EQ(y, 1.0f);
  GS_SET_WINDOWFORMAT(5, 1.0f, 1.0f, status);
  EXPECT_EQ(status, 140017);
  // The refusal leaves its code in status, which the following calls share. It is cleared here so
  // that the last check speaks for the later calls alone.
  IO_STATUS_RESET(status);
  GS_SET_WINDOWFORMAT(GS_FORMAT_FREE, 1.0f, 0.75f, status);
  open_library();
  // The placed window has the shape of the free format set above: 600 / 800 = 0.75.
  PG_SET_WINDOW(0, 0, 800, 600, status);
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PLACED, status);
  GS_INQ_WINDOWFORMAT(format, x, y, status);
  EXPECT_EQ(format, GS_FORMAT_FREE);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 0.75f);
  // The default format comes back while the window is still open.
  GS_DEF_WINDOWFORMAT(status);
  GS_INQ_WINDOWFORMAT(format, x, y, status);
  EXPECT_EQ(format, GS_FORMAT_PORTRAIT);
  EXPECT_EQ(status, STATUS_GOOD);
}

}  // namespace
}  // namespace talvo::test::window_format_test
