/*
 * Drives TVO_GUI_MACROS through a scripted window that feeds it menu choices and logs the graphics
 * calls it makes. The menu() helper loads the choices and runs the command, while the dialogs a
 * choice opens take their answers from the window's separate yes_no, files, integers and texts
 * queues, in order. The tests then check the logged calls, the warning boxes, the console text and
 * the flags in the shared io_state. The window and io_state keep their contents between two menu()
 * calls in one test, so later steps build on earlier ones unless they are cleared.
 */
#include "macro/macros_menu.h"

#include <string>
#include <vector>

#include <algorithm>

#include "commands_fixture.h"
#include "support/file_text.h"

namespace talvo::test::macros_menu_test {
namespace {

using Choice = ScriptedGraphics::Choice;

class MacrosMenu : public CommandRun {
 protected:
  ScriptedGraphics window;
  void SetUp() override {
    CommandRun::SetUp();
    // The command gets a pointer to this member, so one window serves every menu() call of a test
    // and its call log keeps growing.
    set_macro_graphics(&window);
  }
  std::string menu(std::deque<Choice> choices) {
    window.choices = std::move(choices);
    return run("", TVO_GUI_MACROS);
  }
  // The macro of a sequence runs and ends at this menu: the menu then sees
  // no choice.
  void macro_ends_at_menu() {
    // Runs when the menu asks for a choice. With no input macro open it returns at once, so
    // choices made outside a macro record nothing. #IN and #OUT are read before the close, because
    // closing the macro lets the sequence move on to its next file.
    window.at_choice = [this] {
      if (!io_state().INPUT_MACRO) return;
      ins.push_back(value("#IN").s);
      outs.push_back(value("#OUT").s);
      int32_t st = STATUS_GOOD;
      IO_CLOSE_INMACRO(st);
    };
  }
  std::vector<std::string> ins, outs;
};

TEST_F(MacrosMenu, DrawsTheWelcomePageAndTheMenuInColumnsByTheWindowShape) {
  menu({{GS_INPUT_CHOICE, "EXIT"}});
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(window.calls, (std::vector<std::string>{"GS_PPROMPT 22", "GS_INQ_WINDOWFORMAT",
                                                    "GS_SET_MENULAYOUT 1 3 20 9", "GS_FMENU MACROS/LOG FILE MENU 9",
                                                    "GS_INP_MENUCHOICE 2"}));
  // Index 2 below counts from the start of the second run, so the calls of the first must go. The
  // narrower window changes the layout from "1 3" to "1 1".
  window.calls.clear();
  window.width = 1.3f;
  menu({{GS_INPUT_CHOICE, "EXIT"}});
  EXPECT_EQ(window.calls[2], "GS_SET_MENULAYOUT 1 1 20 9");
}

TEST_F(MacrosMenu, RedrawsAfterChoicesAndClicksButNotAfterNothing) {
  menu({{GS_INPUT_NOTHING, "null"}, {GS_INPUT_OFF_BOXES, "null"}, {GS_INPUT_REDRAW, "null"},
        {GS_INPUT_CHOICE, "?"}, {GS_INPUT_CHOICE, "EXIT"}});
  int drawn = 0;
  for (const std::string& call : window.calls) drawn += call == "GS_FMENU MACROS/LOG FILE MENU 9";
  // One drawing on entry, then one each after the click off the boxes, the redraw request and "?",
  // which makes 1 + 3 = 4. The empty event adds none, and EXIT leaves without drawing again.
  EXPECT_EQ(drawn, 4);
  EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "GS_MESSAGE 9"), window.calls.end());
}

TEST_F(MacrosMenu, LogFileChoices) {
  io_state().LOG_OPEN = false;
  menu({{GS_INPUT_CHOICE, "CLOSE LOG FILE"}, {GS_INPUT_CHOICE, "EXIT"}});
  ASSERT_EQ(window.warnings.size(), 1u);
  EXPECT_EQ(window.warnings[0], std::vector<std::string>{"Log file is not openned"});

  // A single YES is enough for two OPEN choices: the first takes talvo.log, and the second is
  // refused with a warning before any question is asked. That is why the prompt is counted once
  // below.
  window.yes_no = {true};
  menu({{GS_INPUT_CHOICE, "OPEN LOG FILE"}, {GS_INPUT_CHOICE, "OPEN LOG FILE"}, {GS_INPUT_CHOICE, "EXIT"}});
  EXPECT_TRUE(io_state().LOG_OPEN);
  EXPECT_EQ(window.warnings.back(), std::vector<std::string>{"A log file is already open"});
  int asked = 0;
  for (const std::string& call : window.calls) asked += call == "GS_INPL SAVE LOG IN: talvo.log";
  EXPECT_EQ(asked, 1);

  menu({{GS_INPUT_CHOICE, "CLOSE LOG FILE"}, {GS_INPUT_CHOICE, "EXIT"}});
  EXPECT_FALSE(io_state().LOG_OPEN);

  // NO chooses another file, which is offered next time.
  window.yes_no = {false, true};
  // The first OPEN is answered NO and takes other.log from this queue. The second is answered YES,
  // and its question must already name other.log, so the menu has kept the name across the close.
  window.files = {"other.log"};
  menu({{GS_INPUT_CHOICE, "OPEN LOG FILE"}, {GS_INPUT_CHOICE, "CLOSE LOG FILE"}, {GS_INPUT_CHOICE, "OPEN LOG FILE"},
        {GS_INPUT_CHOICE, "EXIT"}});
  EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "GS_INPL SAVE LOG IN: other.log"), window.calls.end());
}

TEST_F(MacrosMenu, StopMacroOffersTheRecordedMacroForRunning) {
  window.yes_no = {false};
  // The first name answers CREATE MACRO and the second RUN MACRO. The selection of the second must
  // offer made.mac as its default, where the first offered talvo.mac.
  window.files = {"made.mac", "made.mac"};
  menu({{GS_INPUT_CHOICE, "CREATE MACRO"}, {GS_INPUT_CHOICE, "STOP MACRO"}, {GS_INPUT_CHOICE, "RUN MACRO"},
        {GS_INPUT_CHOICE, "EXIT"}});
  EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "GS_FILESELECTION SELECT OUTPUT FILE FOR/3 [talvo.mac]"),
            window.calls.end());
  EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "GS_FILESELECTION SELECT MACRO FILE /1 [made.mac]"),
            window.calls.end());
  // RUN MACRO only opens the file here; the scripted EXIT leaves the menu with the macro still
  // open for the commands that follow.
  EXPECT_TRUE(io_state().INPUT_MACRO);
  EXPECT_EQ(split_lines(read_file("made.mac")).front(), "%!*\\ BEGINNING OF GUI MACRO FILE");
}

TEST_F(MacrosMenu, FilesThatCannotBeOpenedShowAWarningBox) {
  window.files = {"no/such/dir/x.mac"};
  menu({{GS_INPUT_CHOICE, "RUN MACRO"}, {GS_INPUT_CHOICE, "EXIT"}});
  // A failed open is reported in the box and does not leave the menu with an error, so the EXIT
  // after it is still taken.
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(window.warnings.back(), std::vector<std::string>{"PROBLEM OPENING MACRO FILE"});
  window.yes_no = {false};
  window.files = {"no/such/dir/x.mac"};
  menu({{GS_INPUT_CHOICE, "CREATE MACRO"}, {GS_INPUT_CHOICE, "EXIT"}});
  // The box of a file that cannot be written names it and the reason.
  EXPECT_EQ(window.warnings.back(), (std::vector<std::string>{"PROBLEM OPENING FILE FOR THE MACRO", "no/such/dir/x.mac",
                                                              "The folder \"no/such/dir\" does not exist"}));
  EXPECT_FALSE(io_state().RECORDING);
}

TEST_F(MacrosMenu, ASequenceRunsTheMacroOncePerFile) {
  write_file("each.mac", "%!*\\ BEGINNING OF GUI MACRO FILE\nEXIT\n");
  macro_ends_at_menu();
  // The macro comes first, then the first and last input files of the series. The names between
  // them are worked out from the numbers.
  window.files = {"each.mac", "img_001.tif", "img_003.tif"};
  window.integers = {1};
  window.texts = {"dat"};
  // Each pass of the macro ends at the menu and uses up one empty event, so three files need three
  // of them before EXIT.
  const std::string out = menu({{GS_INPUT_CHOICE, "RUN SEQUENCE"}, {GS_INPUT_NOTHING, "null"},
                                {GS_INPUT_NOTHING, "null"}, {GS_INPUT_NOTHING, "null"}, {GS_INPUT_CHOICE, "EXIT"}});
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(window.warnings.front(), std::vector<std::string>{"AT PRESENT ONLY WORKS WITH #IN AND #OUT MACROS"});
  EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "GS_INPI FILE INCREMENT 1 2 [1]"), window.calls.end());
  // With an increment of 1 the number goes 001, 002, 003 and keeps its leading zeros; the output
  // names swap the extension for the typed "dat".
  EXPECT_EQ(ins, (std::vector<std::string>{"img_001.tif", "img_002.tif", "img_003.tif"}));
  EXPECT_EQ(outs, (std::vector<std::string>{"img_001.dat", "img_002.dat", "img_003.dat"}));
  EXPECT_TRUE(contains(out, " \nINFO: Sequence counter value =        1\n      Input file = img_001.tif\n"
                            "      Output file = img_001.dat\n"));
  EXPECT_TRUE(contains(out, "INFO: *** END OF SEQUENCE ***\n \n"));
  EXPECT_FALSE(io_state().SEQUENCE_MODE);
  EXPECT_EQ(value("##COUNT").i, 3);
}

TEST_F(MacrosMenu, SequenceStepsAndDescendingSeries) {
  write_file("each.mac", "%!*\\ BEGINNING OF GUI MACRO FILE\nEXIT\n");
  macro_ends_at_menu();
  window.files = {"each.mac", "s1.x", "s4.x"};
  window.integers = {2};
  window.texts = {"y"};
  menu({{GS_INPUT_CHOICE, "RUN SEQUENCE"}, {GS_INPUT_NOTHING, "null"}, {GS_INPUT_NOTHING, "null"},
        {GS_INPUT_CHOICE, "EXIT"}});
  // From 1 in steps of 2 the series gives 1 and 3; the next number, 5, lies past 4. The last file
  // named is therefore not visited, and two empty events are enough.
  EXPECT_EQ(ins, (std::vector<std::string>{"s1.x", "s3.x"}));
  EXPECT_FALSE(io_state().SEQUENCE_MODE);

  // A series whose last number is below its first ends at once.
  ins.clear();
  window.files = {"each.mac", "s4.x", "s1.x"};
  window.integers = {1};
  window.texts = {"y"};
  const std::string out = menu({{GS_INPUT_CHOICE, "RUN SEQUENCE"}, {GS_INPUT_CHOICE, "EXIT"}});
  EXPECT_TRUE(ins.empty());
  EXPECT_TRUE(contains(out, "INFO: *** END OF SEQUENCE ***"));
  EXPECT_FALSE(io_state().SEQUENCE_MODE);
}

TEST_F(MacrosMenu, SequenceRefusalsAndCancels) {
  std::string name = "rec.mac";
  {
    ConsoleCapture quiet;
    IO_OPEN_OUTMACRO(true, false, name, status);
  }
  // While a macro is being recorded the refusal is written on the console and no warning box
  // appears.
  std::string out = menu({{GS_INPUT_CHOICE, "RUN SEQUENCE"}, {GS_INPUT_CHOICE, "EXIT"}});
  EXPECT_TRUE(contains(out, "WARNING: The \"SEQUENCE\" command cannot be used within a macro. (It is\n"
                            "         used to repeately run a defined macro.)\n"));
  EXPECT_TRUE(window.warnings.empty());
  {
    // Recording has to stop here, or the cases below would be refused for the same reason and not
    // reach the file questions.
    ConsoleCapture quiet;
    IO_CLOSE_OUTMACRO(status);
  }

  window.files = {"each.mac", ""};
  menu({{GS_INPUT_CHOICE, "RUN SEQUENCE"}, {GS_INPUT_CHOICE, "EXIT"}});
  EXPECT_FALSE(io_state().SEQUENCE_MODE);

  // These names hold no number to count with, so no series can be formed.
  window.files = {"each.mac", "alpha.tif", "beta.tif"};
  menu({{GS_INPUT_CHOICE, "RUN SEQUENCE"}, {GS_INPUT_CHOICE, "EXIT"}});
  EXPECT_EQ(window.warnings.back(), std::vector<std::string>{"COULD NOT DEDUCE REQUIRED FILE SEQUENCE"});

  // An escape at the increment returns to the menu with the status reset.
  window.files = {"each.mac", "a1.x", "a3.x"};
  // No integer is queued, so the increment question is escaped.
  menu({{GS_INPUT_CHOICE, "RUN SEQUENCE"}, {GS_INPUT_CHOICE, "EXIT"}});
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(io_state().SEQUENCE_MODE);
}

TEST_F(MacrosMenu, TheEndOfTheInputLeavesTheMenu) {
  // The queue runs dry after "?" with no EXIT in it, and the menu must still return with a good
  // status.
  menu({{GS_INPUT_CHOICE, "?"}});
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(MacrosMenu, HelpText) {
  const std::vector<std::string>& text = macros_help_text();
  ASSERT_EQ(text.size(), 75u);
  for (const std::string& line : text) EXPECT_LE(line.size(), 47u) << line;
  EXPECT_EQ(text[1], "Welcome to the TALVO");
  EXPECT_EQ(text[2], "Macrosand Log File Menu");
  EXPECT_EQ(text[73], "END OF HELP TEXT");

  menu({{GS_INPUT_CHOICE, "HELP"}, {GS_INPUT_CHOICE, "EXIT"}});
  // The search wants these calls next to each other: the font is changed for the 75 lines of help
  // and set back to 1 straight after.
  const std::vector<std::string> expected = {"PG_INQ_TEXTFONT", "PG_TEXTFONT 2", "GS_MESSAGE 75", "PG_TEXTFONT 1"};
  auto at = std::search(window.calls.begin(), window.calls.end(), expected.begin(), expected.end());
  EXPECT_NE(at, window.calls.end());

  const std::string out = run("", [](int32_t& st) { TVO_MACROS_WELCOME_TEXT(false, st); });
  EXPECT_TRUE(contains(out, "Welcome to the TALVO\n"));
}

TEST_F(MacrosMenu, WithoutAWindowTheChoicesAreTyped) {
  // Takes away the window that SetUp registered, so the choice comes from the input text.
  set_macro_graphics(nullptr);
  const std::string out = run("EXIT\n", TVO_GUI_MACROS);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(contains(out, "MENU CHOICE (GRAPHICAL INPUT)")) << out;
}

}  // namespace
}  // namespace talvo::test::macros_menu_test
