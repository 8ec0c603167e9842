// The help texts of the powder diffraction interface and the cake menu fit
// the message boxes they are shown in, and every menu item has its help
// line, which starts with the item's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calibration/cake/cake_menu.h"
#include "calibration/kr19/kr19_cake_menu.h"
#include "calibration/interfaces/powder_help_text.h"
#include "calibration/interfaces/powder_interface.h"

namespace talvo::test::interface_texts_test {
namespace {

TEST(InterfaceTexts, HelpTextsFitTheirBoxes) {
  struct Case {
    const char* name;
    const std::vector<std::string>& text;
    std::size_t lines;
    std::size_t width;
  };
  for (const Case& c : {Case{"powder", powder_welcome_text(), 129, 50}, Case{"cake", cake_welcome_text(), 32, 63}}) {
    EXPECT_EQ(c.text.size(), c.lines) << c.name;
    for (const std::string& line : c.text) EXPECT_LE(line.size(), c.width) << c.name << ": " << line;
  }
}

TEST(InterfaceTexts, EveryMenuItemHasItsHelpLine) {
  struct Case {
    const char* name;
    const std::vector<std::string>& items;
    const std::vector<std::string>& help;
    std::size_t count;
  };
  for (const Case& c : {Case{"powder", powder_items(), powder_help(), 20},
                        Case{"cake", cake_menu_items(), cake_menu_help(), 16},
                        Case{"kr19 cake", kr19_cake_menu_items(), kr19_cake_menu_help(), 15}}) {
    ASSERT_EQ(c.items.size(), c.count) << c.name;
    ASSERT_EQ(c.help.size(), c.count) << c.name;
    for (std::size_t k = 0; k < c.count; ++k) {
      EXPECT_EQ(c.help[k].rfind(c.items[k] + ": ", 0), 0u) << c.name << ": " << c.help[k];
      EXPECT_LE(c.help[k].size(), 80u) << c.help[k];
    }
  }
  // The menu over a polar image offers no beam centre.
  const std::vector<std::string>& kr19 = kr19_cake_menu_items();
  EXPECT_EQ(std::find(kr19.begin(), kr19.end(), "BEAM CENTRE"), kr19.end());
  // The cake menu's help text lists the same lines, its first for leaving
  // the menu.
  const std::vector<std::string>& text = cake_welcome_text();
  EXPECT_NE(std::find(text.begin(), text.end(), "EXIT: Exit Menu"), text.end());
  EXPECT_NE(std::find(text.begin(), text.end(), "ASPECT RATIO: Control automatic correct aspect ratio (or not)"),
            text.end());
}

}  // namespace
}  // namespace talvo::test::interface_texts_test
