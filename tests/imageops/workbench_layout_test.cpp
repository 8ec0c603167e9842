// The menu layout of the workbench's menus follows the shape of the page:
// the given columns up to a width of 1.2 times the height, one column filled
// downwards on a wider page.
#include "graphics/system/gs_drawing_fixture.h"
#include "graphics/system/attributes/interface_styles.h"
#include "imageops/kit/workbench_menu.h"

namespace talvo::test::workbench_layout_test {
namespace {

class WorkbenchLayout : public GsDrawingTest {};

TEST_F(WorkbenchLayout, WideWindowsGetOneColumn) {
  struct Case {
    const char* what;
    int32_t width, height;  // window client size in pixels
    int32_t fill_order, columns;
  };
  const Case cases[] = {{"portrait", 500, 707, FILL_ACROSS_ROWS, 4},
                        {"square", 600, 600, FILL_ACROSS_ROWS, 4},
                        {"just 1.2 wide", 600, 500, FILL_ACROSS_ROWS, 4},
                        {"wider than 1.2", 620, 500, FILL_DOWN_COLUMNS, 1},
                        {"landscape", 707, 500, FILL_DOWN_COLUMNS, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_x11().client_width = c.width;
    fake_x11().client_height = c.height;
    set_workbench_layout(FILL_ACROSS_ROWS, 4, 12, 9, status);
    ASSERT_EQ(status, STATUS_GOOD);
    int32_t fill = -1;
    int32_t columns = 0;
    int32_t title = 0;
    int32_t items = 0;
    GS_INQ_MENULAYOUT(fill, columns, title, items, status);
    EXPECT_EQ(fill, c.fill_order);
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(title, 12);
    EXPECT_EQ(items, 9);
  }
}

}  // namespace
}  // namespace talvo::test::workbench_layout_test
