// The KR19 LVP interface's menu and its reading of file names: files other
// than the program's own format are taken as KR19 polar images.
#include <gtest/gtest.h>

#include <string>

#include "calibration/kr19/kr19_interface.h"

namespace talvo::test::kr19_interface_test {
namespace {

TEST(Kr19Interface, OwnFormatKeepsItsDataKindAnyOtherIsPolar) {
  struct Case {
    const char* name;
    bool polar;
  };
  for (const Case c : {Case{"scan.tvo", false}, Case{"scan.TVO", false}, Case{"dir.x/scan.Talvo", false},
                       Case{"scan.tif", true}, Case{"scan.tvo.gz", true}, Case{"scan", true}, Case{"scan.", true}})
    EXPECT_EQ(kr19_polar_file(c.name), c.polar) << c.name;
}

TEST(Kr19Interface, TwentyItemsEachWithItsHelpLine) {
  const auto& items = kr19_items();
  const auto& help = kr19_help();
  ASSERT_EQ(items.size(), 20u);
  ASSERT_EQ(help.size(), 20u);
  for (std::size_t k = 0; k < items.size(); ++k) EXPECT_EQ(help[k].rfind(items[k] + ": ", 0), 0u) << items[k];
}

}  // namespace
}  // namespace talvo::test::kr19_interface_test
