/*
 * Checks how a typed command is matched against a list of choices and how a menu behaves around
 * that match. IO_COMMAND is tested alone for the matching; IO_MENU adds the prompt, the default,
 * help, the shell and asking again after a reply that does not settle the choice. The same string
 * goes in as the default and comes out as the chosen command. The last tests follow a choice into
 * a recorded macro and take one from a macro being replayed.
 */
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/console/menus.h"
#include "macro/macro_files.h"
#include "support/file_text.h"
#include "support/scripted_input.h"

namespace talvo::test::menus_test {
namespace {

using Lines = std::vector<std::string>;

const Lines kHelp = {"MENU HELP"};
const Lines kError = {"MENU ERROR"};
// INPUT and INTEGRATE share their first two letters, so "IN" is ambiguous while "inp" and "integ"
// are not.
const Lines kChoices = {"INPUT", "INTEGRATE", "EXIT"};

class Menus : public ScriptedInput {
 protected:
  // Runs one menu on the scripted replies and returns all it printed. The caller's value is both
  // the default offered and the result, so it must be set beforehand; the outcome is left in
  // status.
  std::string choose(const std::string& replies, std::string& value, const Lines& choices = kChoices,
                     bool with_default = true) {
    set_input(replies);
    status = STATUS_GOOD;
    ConsoleCapture out;
    // The 10 is the limit for the number of choices, which follows it; a larger count would be
    // refused, as CountChecks shows with 2 and 3.
    IO_MENU(with_default, "ENTER COMMAND", 1, kHelp, 1, kError, 10, static_cast<int>(choices.size()), choices, value,
            status);
    return out.text();
  }
};

// The result is 0 for one match, -1 for none and -2 for an ambiguous answer. On -2 the full name
// is the first choice that fits, and on -1 it keeps its old text.
struct CommandCase {
  const char* answer;
  Lines choices;
  int result;
  const char* full;
};

TEST_F(Menus, CommandMatching) {
  // Letter case and outer blanks do not matter, and each typed word may be shortened. An exact
  // "EXIT" wins over "EXIT MENU" in spite of the shared beginning, but "MENU" does not find a
  // choice by its second word.
  const CommandCase cases[] = {
      {"inp", kChoices, 0, "INPUT"},
      {"IN", kChoices, -2, "INPUT"},
      {"X", kChoices, -1, "unchanged"},
      {"EXIT", {"EXIT MENU", "EXIT"}, 0, "EXIT"},
      {"exit m", {"EXIT", "EXIT MENU"}, 0, "EXIT MENU"},
      {"exit,m", {"EXIT", "EXIT MENU"}, 0, "EXIT MENU"},
      {"EX", {"EXIT", "EXIT MENU"}, -2, "EXIT"},
      {"MENU", {"EXIT MENU"}, -1, "unchanged"},
      {"  integ  ", kChoices, 0, "INTEGRATE"},
      {"Input", {"input"}, 0, "INPUT"},
      // A choice holding a comma is typed as it reads, and told from its
      // neighbours by what follows the comma.
      {"UB(1, 2)", {"UB(1, 1)", "UB(1, 2)", "UB(2, 1)"}, 0, "UB(1, 2)"},
      {"ub(2,", {"UB(1, 1)", "UB(1, 2)", "UB(2, 1)"}, 0, "UB(2, 1)"},
      {"UB(1", {"UB(1, 1)", "UB(1, 2)", "UB(2, 1)"}, -2, "UB(1, 1)"},
  };
  for (const CommandCase& c : cases) {
    // 9 is none of the three outcomes, so a result that was never set fails the check.
    int result = 9;
    std::string full = "unchanged";
    int32_t s = STATUS_GOOD;
    IO_COMMAND(c.answer, 10, static_cast<int>(c.choices.size()), c.choices, result, full, s);
    EXPECT_EQ(result, c.result) << c.answer;
    EXPECT_EQ(full, c.full) << c.answer;
  }
  ConsoleCapture out;
  int result = 9;
  std::string full;
  int32_t s = STATUS_GOOD;
  IO_COMMAND("  ", 10, 3, kChoices, result, full, s);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(out.text(), "ERROR: Null command entered\n");
}

TEST_F(Menus, CountChecks) {
  int result = 0;
  std::string full;
  int32_t s = STATUS_GOOD;
  // The limit comes before the count: a limit of 0 and a count of 3 over a limit of 2 give
  // different errors.
  IO_COMMAND("x", 0, 1, kChoices, result, full, s);
  EXPECT_EQ(s, IO_BASE + 1);
  s = STATUS_GOOD;
  IO_COMMAND("x", 2, 3, kChoices, result, full, s);
  EXPECT_EQ(s, IO_BASE + 5);
  std::string value = "EXIT";
  ConsoleCapture out;
  s = STATUS_GOOD;
  IO_MENU(true, "CHOICE", 1, kHelp, 1, kError, 3, 0, kChoices, value, s);
  EXPECT_EQ(s, IO_BASE + 5);
  // A menu without choices is refused before the prompt is printed.
  EXPECT_EQ(out.text(), "");
}

// The output member is compared only if the replies have no entry in the map of outputs; the rows
// that do have one leave it empty.
struct MenuCase {
  const char* replies;
  const char* start;
  bool with_default;
  const char* value;
  int32_t status;
  const char* output;
};

TEST_F(Menus, RepliesAndOutcomes) {
  const std::string ambiguous = "WARNING: Entered command is ambiguous. Please enter more letters.\n";
  const std::string unmatched =
      "WARNING: Entered text does not correspond to any of the available choices.\n"
      "Please enter a command from the menu.\n";
  // In the row "IN\n\n" the ambiguous reply makes its first candidate, INPUT, the new default, and
  // the empty second reply accepts it. The escape, the end of input and an assignment all leave
  // the start value in place.
  const MenuCase cases[] = {
      {"inp\n", "EXIT", true, "INPUT", STATUS_GOOD, "ENTER COMMAND [EXIT]:"},
      {"\n", "EXIT", true, "EXIT", STATUS_GOOD, "ENTER COMMAND [EXIT]:"},
      {"IN\n\n", "EXIT", true, "INPUT", STATUS_GOOD, ""},
      {"X\nexit\n", "EXIT", true, "EXIT", STATUS_GOOD, ""},
      {"\nexit\n", "", false, "EXIT", STATUS_GOOD, ""},
      {"help\nexit\n", "EXIT", true, "EXIT", STATUS_GOOD, ""},
      {"\\\\\n", "EXIT", true, "EXIT", STATUS_USER_ESCAPE, "ENTER COMMAND [EXIT]:"},
      {"", "EXIT", true, "EXIT", STATUS_USER_ESCAPE, "ENTER COMMAND [EXIT]:\n"},
      {"v = 1\n", "EXIT", true, "EXIT", STATUS_NO_RESPONSE, "ENTER COMMAND [EXIT]:"},
      {"$\nexit\n", "EXIT", true, "EXIT", STATUS_GOOD, ""},
  };
  // The keys are the reply texts, so two rows with the same replies would share one expected
  // output.
  const std::map<std::string, std::string> outputs = {
      {"IN\n\n", "ENTER COMMAND [EXIT]:" + ambiguous + "ENTER COMMAND [INPUT]:"},
      {"X\nexit\n", "ENTER COMMAND [EXIT]:" + unmatched + "ENTER COMMAND [EXIT]:"},
      {"\nexit\n", "ENTER COMMAND:ERROR: Null command entered\n" + unmatched + "ENTER COMMAND:"},
      {"help\nexit\n", "ENTER COMMAND [EXIT]:MENU HELP\nENTER COMMAND [EXIT]:"},
      {"$\nexit\n", "ENTER COMMAND [EXIT]:" + unmatched + "ENTER COMMAND [EXIT]:"},
  };
  for (const MenuCase& c : cases) {
    std::string value = c.start;
    std::string out = choose(c.replies, value, kChoices, c.with_default);
    EXPECT_EQ(value, c.value) << c.replies;
    EXPECT_EQ(status, c.status) << c.replies;
    auto special = outputs.find(c.replies);
    EXPECT_EQ(out, special != outputs.end() ? special->second : std::string(c.output)) << c.replies;
  }
}

TEST_F(Menus, HelpWordsThatAreChoicesAreChosen) {
  std::string value = "EXIT";
  // "help" brought the help text in the table above; here it is one of the choices, and the choice
  // takes precedence.
  std::string out = choose("help\n", value, {"HELP", "EXIT"});
  EXPECT_EQ(value, "HELP");
  value = "EXIT";
  out = choose("?\n", value, {"?", "EXIT"});
  EXPECT_EQ(value, "?");
}

TEST_F(Menus, DollarRunsTheTextThroughTheShell) {
  std::string value = "EXIT";
  std::string out = choose("$echo shell ran > shell_out.txt\n", value);
  // The menu returns after the command with "null" as its value, so the caller can tell that
  // nothing was chosen.
  EXPECT_EQ(value, "null");
  EXPECT_EQ(out, "ENTER COMMAND [EXIT]:INFO: Sending the command to the operating system\n");
  // The file is read straight after the menu returns, which relies on the menu waiting for the
  // shell to finish.
  std::ifstream in("shell_out.txt");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "shell ran");
}

TEST_F(Menus, RecordedMacroHoldsTheFullCommandWord) {
  std::string name = "menu.mac";
  IO_OPEN_OUTMACRO(false, false, name, status);
  std::string value = "EXIT";
  choose("integ\n", value);
  EXPECT_EQ(value, "INTEGRATE");
  // The empty reply takes the default left by the first menu, and it too must be recorded as the
  // full word instead of an empty line.
  choose("\n", value);
  unit_close(RECORD_MACRO_UNIT);
  std::string text = read_file("menu.mac");
  // The tail is 21 characters long: one newline, then twice the nine letters of INTEGRATE with a
  // newline each.
  EXPECT_EQ(text.substr(text.size() - 21), "\nINTEGRATE\nINTEGRATE\n");
}

TEST_F(Menus, MacroAnswersChooseToo) {
  // The unnamed stream is destroyed at the end of this statement, so the macro is complete on disk
  // before it is opened.
  std::ofstream("menu_in.mac") << "integ\n";
  std::string name = "menu_in.mac";
  {
    // Whatever opening the macro prints is caught here and kept out of the text compared below.
    ConsoleCapture quiet;
    IO_OPEN_INMACRO(false, name, status);
  }
  std::string value = "EXIT";
  // Standard input is empty, so the answer can only come from the macro; it is shown behind the
  // prompt as it was written there, not as the full word.
  std::string out = choose("", value);
  EXPECT_EQ(value, "INTEGRATE");
  EXPECT_EQ(out, "ENTER COMMAND [EXIT]:integ\n");
}

}  // namespace
}  // namespace talvo::test::menus_test
