// The graphical menu of output formats: its layout for the page's shape,
// the help that keeps it open, the choice it returns, and CANCEL, which
// ends the graphical output without writing and with a good status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileio/commands/output_command.h"
#include "fileio_fixture.h"
#include "gui_script.h"
#include "support/capture.h"

namespace talvo::test::graphical_output_menu_test {
namespace {

class GraphicalOutputMenu : public FileioRun {
 protected:
  GuiScript gui;
  int32_t status = STATUS_GOOD;
};

TEST_F(GraphicalOutputMenu, HelpKeepsTheMenuOpenUntilAFormatIsChosen) {
  gui.choices = {"null", "?", "HELP", "GSAS"};
  std::string format;
  input("O.K.\n");  // the help text's box, answered without a window
  {
    ConsoleCapture quiet;
    FIO_INP_OUTPUT(format, status);
  }
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(format, "GSAS");
  EXPECT_EQ(gui.menu_items.size(), 20u);
  EXPECT_EQ(gui.menu_titles.front(), std::vector<std::string>{"FILE FORMAT"});
  ASSERT_FALSE(gui.messages.empty());
  EXPECT_EQ(gui.messages[0].size(), 20u);
  EXPECT_EQ(gui.messages[0][0], "CANCEL: Exit without saving data");
  EXPECT_EQ(gui.menu_titles.size(), 3u);  // first, after "?" and after "HELP"; not after "null"
}

TEST_F(GraphicalOutputMenu, TheLayoutFollowsThePageShape) {
  struct Case {
    float width, height;
    int fill_order, columns;
  };
  for (const Case& c : {Case{1.5f, 1.0f, 1, 1}, Case{1.0f, 1.0f, 0, 4}}) {
    gui.width = c.width;
    gui.height = c.height;
    gui.layouts.clear();
    gui.choices = {"TIFF 16 BIT"};
    std::string format;
    FIO_INP_OUTPUT(format, status);
    ASSERT_EQ(gui.layouts.size(), 1u);
    EXPECT_EQ(gui.layouts[0].fill_order, c.fill_order);
    EXPECT_EQ(gui.layouts[0].columns, c.columns);
    EXPECT_EQ(gui.layouts[0].title_chars, 13);
    EXPECT_EQ(gui.layouts[0].item_chars, 10);
  }
}

TEST_F(GraphicalOutputMenu, CancelWritesNothing) {
  gui.choices = {"CANCEL"};
  std::string format;
  FIO_INP_OUTPUT(format, status);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);

  status = STATUS_GOOD;
  gui.choices = {"CANCEL"};
  const IMAGE_RECORD r = make_record(4, 4, false);
  EXPERIMENT_RECORD ex;
  FIO_GUI_OUTPUT("input.tvo", r, ex, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(gui.warnings.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
}  // namespace talvo::test::graphical_output_menu_test
