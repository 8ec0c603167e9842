// The kit's menu loop and its table of shared buttons: which rows are
// answered, refused for want of data or left, what is drawn again after
// each, and the help lines "?" shows.
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "geometry_fixture.h"
#include "imageops/kit/kit_loop.h"

namespace talvo::test::kit_loop_test {
namespace {

// Types choices into the kit's menu loop and counts what its callbacks do, then tries rows,
// sub-menu hooks and the shared-button table on their own. The fixture's loop() builds a context
// and an interface whose lambdas raise the fixture's counters, and run() feeds the choices in and
// returns the printed text. The loop reports through the fixture's status, so a test sets that and
// the counters before each run it compares. The later tests need no fixture: they pass a hand-made
// turn and a local status to the functions.
class KitLoop : public GeometryRun {
 protected:
  // Runs a loop of the rows "COUNT" (counted), "NEEDY" (needs data, only
  // the menu drawn again after it), "?" and "EXIT" on the given record.
  std::string loop(const std::string& choices, IMAGE_RECORD& data, bool display_after_refusal = true) {
    kit_context context;
    // The trailing return type matters: without it the lambda would return a copy, and the loop
    // would not work on the caller's record.
    context.data = [&data]() -> IMAGE_RECORD& { return data; };
    context.experiment = [this]() -> EXPERIMENT_RECORD& { return current_experiment; };
    kit_interface ui;
    // The last argument of "COUNT" says that it needs no data; "NEEDY" leaves it out and so needs
    // data, which is the default.
    ui.rows = [this] {
      return std::vector<kit_row>{
          interface_row(
              "COUNT", "COUNT: Count", kit_redraw::everything, [this](kit_turn&, int32_t&) { ++counted; }, false),
          interface_row("NEEDY", "NEEDY: Needs data", kit_redraw::menu_only,
                        [this](kit_turn&, int32_t&) { ++needy; }),
          shared_row("?", "?: The rows"), shared_row("EXIT")};
    };
    ui.draw_display = [this](int32_t&) { ++displays; };
    ui.display_after_refusal = display_after_refusal;
    return run(choices, [&] { run_kit_loop(ui, context, status); });
  }
  int counted = 0;
  int needy = 0;
  int displays = 0;
};

TEST_F(KitLoop, AnswersRefusesAndRedrawsAsTheRowsSay) {
  struct Case {
    const char* what;
    const char* choices;
    bool defined, display_after_refusal;
    int counted, needy, displays;
    bool refused;
  };
  // The first drawing counts too: two "COUNT" rows give 1 + 2 = 3 displays, and "EXIT" adds none.
  // "NEEDY" on defined data stays at 1, while its refusal gives 2, or 1 if display_after_refusal
  // is false.
  const Case cases[] = {
      {"a row of the interface's own", "COUNT\nCOUNT\nEXIT\n", false, true, 2, 0, 3, false},
      {"only the menu again after a row on data", "NEEDY\nEXIT\n", true, true, 0, 1, 1, false},
      {"a refusal draws the display again", "NEEDY\nEXIT\n", false, true, 0, 0, 2, true},
      {"or, in some interfaces, only the menu", "NEEDY\nEXIT\n", false, false, 0, 0, 1, true},
      {"the end of the input leaves", "COUNT\n", false, true, 1, 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    counted = needy = displays = 0;
    status = STATUS_GOOD;
    IMAGE_RECORD data = filled(3, 3, 1.0f);
    // The record holds values either way; this flag alone decides whether "NEEDY" is refused.
    data.defined = c.defined;
    const std::string out = loop(c.choices, data, c.display_after_refusal);
    EXPECT_EQ(status, STATUS_GOOD) << out;
    EXPECT_EQ(counted, c.counted);
    EXPECT_EQ(needy, c.needy);
    EXPECT_EQ(displays, c.displays);
    EXPECT_EQ(has(out, "DATA NEEDED, BUT NONE IS DEFINED"), c.refused) << out;
  }
}

TEST_F(KitLoop, QuestionMarkShowsTheHelpOfTheRowsInMenuOrder) {
  IMAGE_RECORD data = filled(3, 3, 1.0f);
  const std::string out = loop("?\nEXIT\n", data);
  const std::size_t count = out.find("COUNT: Count");
  const std::size_t needs = out.find("NEEDY: Needs data");
  const std::size_t rows = out.find("?: The rows");
  const std::size_t exit = out.find("EXIT: Exit menu");
  // Checking the last position is enough: npos is the largest size_t, so the chain of less-than
  // checks below also fails if an earlier line is absent.
  ASSERT_NE(exit, std::string::npos) << out;
  EXPECT_LT(count, needs);
  EXPECT_LT(needs, rows);
  EXPECT_LT(rows, exit);
}

TEST(KitRows, AFollowingStepRunsAfterTheRowEvenOnABadStatus) {
  std::string order;
  const kit_row row =
      followed_by(interface_row("FAIL", "FAIL: Fails", kit_redraw::menu_only,
                                [&order](kit_turn&, int32_t& status) {
                                  order += "row ";
                                  // The step receives this same status, so it adds "step" only if
                                  // the escape reaches it unchanged, and "?" otherwise.
                                  status = STATUS_USER_ESCAPE;
                                }),
                  [&order](kit_turn&, int32_t& status) { order += status == STATUS_USER_ESCAPE ? "step" : "?"; });
  EXPECT_EQ(row.item, "FAIL");
  EXPECT_EQ(row.redraw, kit_redraw::menu_only);
  EXPECT_TRUE(row.needs_data);
  const std::vector<kit_row> rows = {row, shared_row("EXIT")};
  // The result points into the vector itself, so it is valid only while rows lives and is not
  // reallocated.
  ASSERT_EQ(find_row(rows, "FAIL"), &rows[0]);
  EXPECT_EQ(find_row(rows, "NONE"), nullptr);

  // Run from a loop of the caller's own, on the context's records.
  IMAGE_RECORD data;
  kit_context context = record_context(data, EXPERIMENT_RECORD{});
  const menu_input in;
  const std::vector<std::string> help;
  bool redraw_display = true;
  bool redraw_menu = true;
  menu_turn turn{in, help, redraw_display, redraw_menu};
  int32_t status = STATUS_GOOD;
  run_kit_action(rows[0], context, turn, status);
  EXPECT_EQ(order, "row step");
  EXPECT_FALSE(turn.leave);
  // The first row set an escape; clearing it lets the last check show that "EXIT" leaves with a
  // good status.
  status = STATUS_GOOD;
  run_kit_action(*find_row(rows, "EXIT"), context, turn, status);
  EXPECT_TRUE(turn.leave);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST(KitSubMenuHooks, OpenOverTheDisplayAnswerOtherInputsAndEndOnEscapes) {
  int draws = 0;
  // The wrapper swallows the first call and passes on the later ones, so three calls draw twice.
  const auto draw = from_second_turn([&draws](int32_t&) { ++draws; });
  int32_t status = STATUS_GOOD;
  draw(status);
  EXPECT_EQ(draws, 0);
  draw(status);
  draw(status);
  EXPECT_EQ(draws, 2);

  const std::vector<std::string> help;
  for (const int32_t type : {-2, -1, 0, 1, 2, 3}) {
    SCOPED_TRACE(type);
    menu_input in;
    in.type = type;
    bool redraw_display = true;
    bool redraw_menu = true;
    menu_turn turn{in, help, redraw_display, redraw_menu};
    status = STATUS_GOOD;
    // On a good status this hook answers types -2, -1 and 3, and leaves 0, 1 and 2 to the menu.
    EXPECT_EQ(sub_menu_other_input(turn, status), type < 0 || type > 2);
    status = STATUS_USER_ESCAPE;
    EXPECT_FALSE(sub_menu_other_input(turn, status));
    // The menus that answer only choices and resizes leave everything as it
    // is after any other input.
    EXPECT_FALSE(sub_menu_choices_only(turn, status));
    // This has to come before the next call, which clears both flags through the turn for types
    // other than 1 and 2.
    EXPECT_TRUE(redraw_display && redraw_menu);
    status = STATUS_GOOD;
    const bool other = type != 1 && type != 2;
    EXPECT_EQ(sub_menu_choices_only(turn, status), other);
    EXPECT_EQ(redraw_display, !other);
    EXPECT_EQ(redraw_menu, !other);
  }

  // The escape is used up here: status turns good and the menu goes on. The next call therefore
  // ends because of its first argument alone, while a missing response ends the menu without it.
  status = STATUS_USER_ESCAPE;
  EXPECT_FALSE(sub_menu_turn_ends(false, status));
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(sub_menu_turn_ends(true, status));
  status = STATUS_NO_RESPONSE;
  EXPECT_TRUE(sub_menu_turn_ends(false, status));
  // Or the escape is handed back to the caller.
  status = STATUS_USER_ESCAPE;
  EXPECT_TRUE(sub_menu_ends_with_escape(false, status));
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  status = STATUS_GOOD;
  EXPECT_FALSE(sub_menu_ends_with_escape(false, status));
  EXPECT_TRUE(sub_menu_ends_with_escape(true, status));
}

TEST(KitTable, EveryButtonHasItsHelpLineAndUnknownOnesAreRefused) {
  const std::vector<std::string> items = shared_items();
  ASSERT_FALSE(items.empty());
  for (const std::string& item : items) {
    SCOPED_TRACE(item);
    const kit_row row = shared_row(item);
    // Searching backwards from position 0 can match only at the start, so this tests that the help
    // begins with the item and a colon.
    EXPECT_EQ(row.help.rfind(item + ": ", 0), 0u) << row.help;
    EXPECT_TRUE(row.action);
    EXPECT_EQ(shared_row(item, item + ": Own words").help, item + ": Own words");
  }
  EXPECT_THROW(shared_row("NO SUCH BUTTON"), std::out_of_range);
  // The longer item stands first on purpose: a match on the bare prefix "MASK" would return the
  // arc's line, and a match anywhere in the text would find "ARC". The whole item up to the colon
  // has to agree.
  const std::vector<std::string> help = {"MASK ARC: Arc", "MASK: Mask"};
  EXPECT_EQ(help_line_of(help, "MASK"), "MASK: Mask");
  EXPECT_EQ(help_line_of(help, "ARC"), "");
}

}  // namespace
}  // namespace talvo::test::kit_loop_test
