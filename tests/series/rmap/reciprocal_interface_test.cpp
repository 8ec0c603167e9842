// The reciprocal-space mapping interface without a window: the menu choices
// (and clicks) come from a queue, every other answer is typed.
#include "series/rmap/reciprocal_interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/system/session/macro_graphics.h"
#include "records/main_state.h"
#include "support/scripted_input.h"

namespace talvo::test::reciprocal_interface_test {
namespace {

// One answer of the queue. The position defaults to (0, 0), so a plain command needs just its type
// and text, while a click gives all four values.
struct choice {
  int type;
  std::string command;
  float x = 0.0f;
  float y = 0.0f;
};

// Menu choices and clicks from a queue, on a page of the given shape; an
// empty queue is the end of the input.
class QueuedMenu : public MacroGraphics {
 public:
  // The object registers its own address for the graphics calls and clears it again when
  // destroyed. Copying is deleted because the destructor of a copy would clear the registration
  // while the first object is still in use.
  QueuedMenu() { set_macro_graphics(this); }
  ~QueuedMenu() override { set_macro_graphics(nullptr); }
  QueuedMenu(const QueuedMenu&) = delete;
  QueuedMenu& operator=(const QueuedMenu&) = delete;

  void GS_INQ_WINDOWFORMAT(int32_t& format, float& w, float& h, int32_t&) override {
    format = 0;
    w = width;
    h = height;
  }
  void GS_SET_MENULAYOUT(int fill, int columns_, int, int, int32_t&) override {
    fill_order = fill;
    columns = columns_;
  }
  void GS_FMENU(const std::vector<std::string>&, const std::vector<std::string>& items, int32_t&) override {
    num_items = static_cast<int>(items.size());
  }
  void GS_INP_MENUCHOICE(const std::vector<std::string>&, int, int& type, std::string& command, float& x, float& y,
                         int32_t& status) override {
    // With the queue used up, type, command and position stay untouched and only the status tells
    // the caller to stop, so a test whose queue lacks an "EXIT" does not wait for ever.
    if (choices.empty()) {
      status = STATUS_USER_ESCAPE;
      return;
    }
    type = choices.front().type;
    command = choices.front().command;
    x = choices.front().x;
    y = choices.front().y;
    // Each answer is removed once copied out, so an empty queue after a run shows that the
    // interface asked for every choice.
    choices.pop_front();
  }

  std::deque<choice> choices;
  float width = 1.0f;
  float height = 1.414f;
  int fill_order = -1;
  int columns = 0;
  int num_items = 0;
};

choice chosen(const std::string& command) { return {GS_INPUT_CHOICE, command}; }

class ReciprocalInterface : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    main_state_reset_for_tests();
    // The records get dimensions but are not marked as defined: the interface refuses arrays
    // without dimensions, while the tests of commands without data need them undefined. The reset
    // comes first, so that it does not undo the allocation.
    for (IMAGE_RECORD& r : main_state().data_records) IO_IMAGE_ALLOCATE(64, 64, false, r, status);
  }
  // A map of a few voxels, already set up.
  void small_map() {
    // Setting the map up directly lets a test start at the menu, without typed answers for the
    // size form.
    TVO_RMAP_STATE& map = reciprocal_interface().map;
    map.x = map.y = 4;
    map.z = 2;
    ASSERT_TRUE(allocate_rmap_arrays(map));
  }
  std::string run(const std::string& typed) {
    set_input(typed);
    ConsoleCapture out;
    std::string file_name;
    TVO_GUI_RECIPROCAL(options, file_name, status);
    return out.text();
  }
  static int count(const std::string& text, const std::string& part) {
    int n = 0;
    // The search resumes one character after each match, so overlapping matches would count too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  INPUT_OPTIONS_BLOCK options;
  QueuedMenu menu;
};

TEST_F(ReciprocalInterface, ArraysAreAllocatedOnlyWhenTheyFit) {
  struct Case {
    int32_t x, y, z;
    bool allocated;
  };
  // 10000 cubed is 1e12 voxels, about 4 TB for each float array, and a zero dimension is refused
  // as well. 256 x 256 x 16 gives 1048576 voxels.
  const Case cases[] = {{4, 3, 2, true}, {10000, 10000, 10000, false}, {0, 3, 2, false}, {256, 256, 16, true}};
  for (const Case& c : cases) {
    TVO_RMAP_STATE map;
    map.x = c.x, map.y = c.y, map.z = c.z;
    EXPECT_EQ(allocate_rmap_arrays(map), c.allocated) << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(map.allocated, c.allocated);
    // The cast on the first factor makes the whole product a size_t; a refused map must leave both
    // arrays empty.
    const std::size_t n = c.allocated ? static_cast<std::size_t>(c.x) * c.y * c.z : 0;
    EXPECT_EQ(map.map.size(), n);
    EXPECT_EQ(map.normalisation.size(), n);
    EXPECT_TRUE(std::all_of(map.map.begin(), map.map.end(), [](float v) { return v == 0.0f; }));
  }
}

TEST_F(ReciprocalInterface, TooLargeAMapIsRefusedAndASmallerOneSetUp) {
  // 10000 cubed: the warning, no arrays, the interface left.
  const std::string refused =
      run("NUMBER PIXELS X\n10000\nNUMBER PIXELS Y\n10000\nNUMBER PIXELS Z\n10000\nO.K.\n");
  EXPECT_EQ(status, STATUS_GOOD) << refused;
  EXPECT_EQ(count(refused, "Failed to allocate memory for map. You must reduce the sizes"), 1) << refused;
  EXPECT_FALSE(reciprocal_interface().map.allocated);
  EXPECT_TRUE(reciprocal_interface().map.map.empty());

  // The next visit asks the size again; "CANCEL" in the orientation
  // matrix menu leaves the interface with the map kept.
  menu.choices = {chosen("CANCEL")};
  const std::string set_up = run("NUMBER PIXELS X\n8\nNUMBER PIXELS Y\n6\nNUMBER PIXELS Z\n3\nO.K.\nNO\nO.K.\n");
  EXPECT_EQ(status, STATUS_GOOD) << set_up;
  const TVO_RMAP_STATE& map = reciprocal_interface().map;
  EXPECT_TRUE(map.allocated);
  EXPECT_EQ(map.map.size(), 8u * 6u * 3u);
  EXPECT_EQ(count(set_up, "USE CIF/CBF TO INPUT EXPERIMENTAL DETAILS"), 1) << set_up;
  EXPECT_TRUE(menu.choices.empty());

  // Then the menu comes at once.
  menu.choices = {chosen("EXIT")};
  // The typed "NO" answers the question about destroying the arrays, so the map is still allocated
  // after leaving.
  const std::string again = run("NO\n");
  EXPECT_EQ(status, STATUS_GOOD) << again;
  EXPECT_EQ(count(again, "USE CIF/CBF"), 0) << again;
  EXPECT_EQ(count(again, "DESTROY RECIPROCAL MAP ARRAYS"), 1) << again;
  EXPECT_TRUE(map.allocated);
}

TEST_F(ReciprocalInterface, AClickListsTheIndicesOfThePoint) {
  small_map();
  IMAGE_RECORD& data = *record_pointers().current_data;
  data.defined = true;
  data.size = data.dim;
  data.roi = {1, 1, 64, 64};
  // The axes hold pixel centres: 0.5 for the first pixel, 63.5 for the last.
  for (std::size_t i = 0; i < 64; ++i) data.XAXIS[i] = data.YAXIS[i] = static_cast<float>(i) + 0.5f;
  EXPERIMENT_RECORD& e = *record_pointers().current_experiment;
  // One Angstrom; ten pixels off the beam centre lie at 45 degrees, so the
  // scattering vector is (0.70711, -0.29289, 0); UB = 0.2 times the unit
  // matrix makes the indices five times that.
  e.wavelength = 1.0e-10f;
  e.sample_distance = 1.0e-3f;
  e.x_pixel_size = e.y_pixel_size = 1.0e-4f;
  e.x_beam = e.y_beam = 32.0f;
  e.ub_inverse = {5, 0, 0, 0, 5, 0, 0, 0, 5};
  // The click is at x = 42, ten pixels from the beam centre at 32. Ten pixels of 1e-4 make 1e-3,
  // the sample distance, hence the 45 degrees.
  menu.choices = {{GS_INPUT_OFF_BOXES, "", 42.0f, 32.0f}, chosen("EXIT")};
  const std::string out = run("NO\n");
  ASSERT_EQ(status, STATUS_GOOD) << out << io_error_position();
  const std::size_t at = out.find("hkl = ");
  ASSERT_NE(at, std::string::npos) << out;
  // Skips the six characters of "hkl = " and cuts the text to the next 36, so that nothing printed
  // later is read as an index.
  std::istringstream values(out.substr(at + 6, 36));
  // Each start value differs from the one expected, 0 against 3.536 and -1.464 and 1 against 0, so
  // an index that could not be read fails its check.
  float h = 0.0f, k = 0.0f, l = 1.0f;
  values >> h >> k >> l;
  EXPECT_NEAR(h, 3.536f, 1e-3f) << out;
  EXPECT_NEAR(k, -1.464f, 1e-3f) << out;
  EXPECT_NEAR(l, 0.0f, 1e-3f) << out;
  EXPECT_TRUE(reciprocal_interface().map.allocated);

  // "YES" to the question on leaving releases the arrays.
  menu.choices = {chosen("EXIT")};
  run("YES\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(reciprocal_interface().map.allocated);
  EXPECT_TRUE(reciprocal_interface().map.map.empty());
}

TEST_F(ReciprocalInterface, CommandsThatNeedDataOnlyWarnWithout) {
  small_map();
  // All five commands are queued ahead of "EXIT", so the count of 5 also shows that a warning
  // returns to the menu instead of leaving it.
  for (const char* c : {"OUTPUT", "PRINT", "MASK", "ZOOM IN", "Z-SCALING"}) menu.choices.push_back(chosen(c));
  menu.choices.push_back(chosen("EXIT"));
  const std::string out = run("NO\n");
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(count(out, "DATA NEEDED, BUT NONE IS DEFINED"), 5) << out;
}

TEST_F(ReciprocalInterface, MenuColumnsFollowTheShapeOfThePage) {
  small_map();
  struct Case {
    float width, height;
    int fill_order, columns;
  };
  // A page of 1.2 by 1 is wider than high and still gets four columns; the change to a single
  // column comes somewhere between the ratios 1.2 and 1.414.
  for (const Case& c : {Case{1.0f, 1.414f, 0, 4}, Case{1.2f, 1.0f, 0, 4}, Case{1.414f, 1.0f, 1, 1}}) {
    menu.width = c.width;
    menu.height = c.height;
    menu.choices = {chosen("EXIT")};
    // Answering "NO" keeps the map for the next page shape, so small_map is needed just once.
    run("NO\n");
    EXPECT_EQ(menu.fill_order, c.fill_order) << c.width;
    EXPECT_EQ(menu.columns, c.columns) << c.width;
    EXPECT_EQ(menu.num_items, 18);
  }
}

TEST_F(ReciprocalInterface, ProgramArraysWithoutDimensionsAreRefused) {
  IMAGE_RECORD none;
  record_pointers().current_data = &none;
  run("");
  EXPECT_EQ(status, 110001);
  // The reset must come before none goes out of scope, or the program's record pointer would be
  // left pointing at a destroyed local.
  main_state_reset_for_tests();
}

}  // namespace
}  // namespace talvo::test::reciprocal_interface_test
