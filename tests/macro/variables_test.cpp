/*
 * Checks the table of named macro variables through its set, inquire and remove calls, and in
 * places through the state behind them. Tests define values with the fixture's helpers or with
 * IO_SET_VARIABLE, then read them back by name or number and compare the return codes. Numbers,
 * string indices and text positions all count from 1. The limits tested are 500 variables, 50
 * texts and a shared pool of 5000 characters, so the text lengths used depend on one another.
 */
#include <string>

#include "macro/variables.h"
#include "dialogue/console/messages.h"
#include "macro_fixture.h"

namespace talvo::test::variables_test {
namespace {

class Variables : public MacroRun {
 protected:
  // The starting values are ones the tests do not expect back, so an output left unset shows up: a
  // code of -9 or a length of -1 cannot pass for 0.
  struct Read {
    int code = -9;
    char type = '?';
    int32_t i = 0;
    bool l = false;
    float r = 0.0f;
    int length = -1;
    std::string text;
  };
  Read read(const std::string& name) {
    Read v;
    IO_INQ_VARIABLE(name, v.code, v.type, v.i, v.l, v.r, v.length, v.text, status);
    return v;
  }
  int set_text(const std::string& name, const std::string& value) {
    int code = -9;
    IO_SET_VARIABLE(name, 's', 0, false, 0.0f, static_cast<int>(value.size()), value, code, status);
    return code;
  }
  // Goes from name to variable number, then string index, then the text's first position in the
  // pool. The name must be defined and hold text: an unknown name has number 0, which would index
  // before the start of the table.
  int start_of(const std::string& name) {
    const IO_VARIABLES& s = io_state().VARIABLES;
    int k = s.string_index[static_cast<std::size_t>(IO_VAR_NUMBER(name, status) - 1)];
    return s.text_start[static_cast<std::size_t>(k - 1)];
  }
};

TEST_F(Variables, AllFourTypesAreDefinedReadAndChanged) {
  define_integer("N", 7);
  define_real("X", 2.5f);
  define_logical("OK", true);
  define_text("NAME", "abc");
  define_text("SYM", "5", 'u');
  EXPECT_EQ(read("N").i, 7);
  EXPECT_EQ(read("X").r, 2.5f);
  EXPECT_TRUE(read("OK").l);
  EXPECT_EQ(read("NAME").text, "abc");
  EXPECT_EQ(read("NAME").length, 3);
  EXPECT_EQ(read("SYM").type, 'u');
  define_integer("N", -3);
  EXPECT_EQ(read("N").i, -3);
  EXPECT_EQ(read("missing").code, 1);
  EXPECT_EQ(IO_VAR_NUMBER("X", status), 2);
  EXPECT_EQ(IO_VAR_NUMBER("nothing", status), 0);
}

TEST_F(Variables, NamesKeepTheirCaseAndIgnoreTrailingBlanks) {
  define_integer("ABC", 1);
  define_integer("abc", 2);
  EXPECT_EQ(read("ABC   ").i, 1);
  EXPECT_EQ(read("abc").i, 2);
  EXPECT_EQ(io_state().VARIABLES.count, 2);
}

// Both definitions cut the 40 characters to the same 32, so the second changes the first entry and
// the count stays 1.
TEST_F(Variables, LongNamesAreCutTo32CharactersAlsoOnLookup) {
  std::string longname(40, 'v');
  define_integer(longname, 1);
  define_integer(longname, 2);
  EXPECT_EQ(io_state().VARIABLES.count, 1);
  EXPECT_EQ(read(longname).i, 2);
}

// Code 1 here means that the table has no room for a new name. V250 already has an entry, so
// changing it needs none.
TEST_F(Variables, TableOf500IsFullButItsVariablesStillChange) {
  for (int i = 1; i <= 500; ++i) define_integer("V" + std::to_string(i), i);
  int code = -9;
  IO_SET_VARIABLE("V501", 'i', 1, false, 0.0f, 0, "", code, status);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(io_state().VARIABLES.count, 500);
  IO_SET_VARIABLE("V250", 'i', -1, false, 0.0f, 0, "", code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(read("V250").i, -1);
}

TEST_F(Variables, FiftyTextsFillTheStringTable) {
  for (int i = 1; i <= 50; ++i) ASSERT_EQ(set_text("T" + std::to_string(i), "x"), 0);
  // Code 3 stands for a full string table here, and for a refused type change in other tests.
  EXPECT_EQ(set_text("T51", "y"), 3);
  EXPECT_EQ(IO_VAR_NUMBER("T51", status), 0);
  // An existing text can still grow: its old text is removed first.
  EXPECT_EQ(set_text("T1", std::string(20, 'z')), 0);
  EXPECT_EQ(read("T1").text, std::string(20, 'z'));
}

TEST_F(Variables, TypeChangeIsRefusedWithAWarning) {
  define_integer("N", 4);
  ConsoleCapture out;
  int code = -9;
  IO_SET_VARIABLE("N", 'r', 0, false, 1.5f, 0, "", code, status);
  EXPECT_EQ(out.text(), "WARNING: Attempt to change data type or variable\n");
  EXPECT_EQ(code, 3);
  EXPECT_EQ(read("N").type, 'i');
  EXPECT_EQ(read("N").i, 4);
}

// The three texts take positions 1-100, 101-200 and 201-300. The longer A goes behind C at 301 and
// ends at 300 + 4700 = 5000, the last position of the pool.
TEST_F(Variables, TextsShrinkInPlaceAndMoveWhenTheyGrow) {
  ASSERT_EQ(set_text("A", std::string(100, 'a')), 0);
  ASSERT_EQ(set_text("B", std::string(100, 'b')), 0);
  ASSERT_EQ(set_text("C", std::string(100, 'c')), 0);
  EXPECT_EQ(set_text("A", "short"), 0);
  EXPECT_EQ(start_of("A"), 1);
  EXPECT_EQ(set_text("A", std::string(4700, 'A')), 0);
  EXPECT_EQ(start_of("A"), 301);
  EXPECT_EQ(read("A").length, 4700);
  EXPECT_EQ(read("B").text, std::string(100, 'b'));
  EXPECT_EQ(read("C").text, std::string(100, 'c'));
}

TEST_F(Variables, PoolFullAfterCompactionLeavesTheVariableWithoutText) {
  ASSERT_EQ(set_text("A", std::string(100, 'a')), 0);
  ASSERT_EQ(set_text("B", std::string(100, 'b')), 0);
  ASSERT_EQ(set_text("C", std::string(100, 'c')), 0);
  // The gap before B (the first text after A leaves) is never reclaimed.
  EXPECT_EQ(set_text("A", std::string(4701, 'A')), 2);
  // With 4701 characters the text would end at 5001, one past the pool. The old text is already
  // gone by then, so A stays defined (code 0) but with type '*'.
  Read a = read("A");
  EXPECT_EQ(a.code, 0);
  EXPECT_EQ(a.type, '*');
  EXPECT_EQ(start_of("B"), 101);
  EXPECT_EQ(start_of("C"), 201);
  EXPECT_EQ(read("C").text, std::string(100, 'c'));
  // A "*" variable refuses other types and can be removed.
  int code = -9;
  IO_SET_VARIABLE("A", 'i', 1, false, 0.0f, 0, "", code, status);
  EXPECT_EQ(code, 3);
  IO_UNSET_VARIABLE("A", code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(IO_VAR_NUMBER("A", status), 0);
  // A new text too long for the pool is not defined at all.
  EXPECT_EQ(set_text("D", std::string(5000, 'd')), 2);
  // B and C still end at 300, so 5000 more characters cannot fit.
  EXPECT_EQ(IO_VAR_NUMBER("D", status), 0);
}

TEST_F(Variables, EmptyTextReadsBackEmpty) {
  ASSERT_EQ(set_text("E", ""), 0);
  Read e = read("E");
  EXPECT_EQ(e.length, 0);
  EXPECT_EQ(e.text, "");
}

// Numbers close up after a removal: V4 goes from 4 to 3 and V5 from 5 to 4. A number kept from
// before the call may then mean another variable.
TEST_F(Variables, RemovalRenumbersLaterVariablesAndKeepsTheirTexts) {
  define_integer("V1", 1);
  define_text("V2", "two");
  define_text("V3", "three");
  define_text("V4", "four");
  define_integer("V5", 5);
  int code = -9;
  IO_UNSET_VARIABLE("V3", code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(IO_VAR_NUMBER("V4", status), 3);
  EXPECT_EQ(IO_VAR_NUMBER("V5", status), 4);
  EXPECT_EQ(read("V4").text, "four");
  EXPECT_EQ(read("V2").text, "two");
  EXPECT_EQ(read("V5").i, 5);
  IO_UNSET_VARIABLE("V3", code, status);
  EXPECT_EQ(code, 1);
}

TEST_F(Variables, ReadByNumber) {
  define_integer("A", 1);
  define_text("B", "bee");
  int count = -1, code = -9, length = 0;
  std::string name, text;
  char type = ' ';
  int32_t i = 0;
  bool l = false;
  float r = 0.0f;
  // Number 0 names no variable, hence code 1, but the count is still returned.
  IO_INQ_VARNUM(0, count, code, name, type, i, l, r, length, text, status);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(code, 1);
  IO_INQ_VARNUM(2, count, code, name, type, i, l, r, length, text, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(name, "B");
  EXPECT_EQ(type, 's');
  EXPECT_EQ(text, "bee");
  IO_INQ_VARNUM(3, count, code, name, type, i, l, r, length, text, status);
  EXPECT_EQ(code, 1);
}

TEST_F(Variables, BadStatusOnEntryRecordsThePosition) {
  status = 10005;
  int code = -9;
  IO_SET_VARIABLE("A", 'i', 1, false, 0.0f, 0, "", code, status);
  // The code keeps its -9 because the call returns before setting it.
  EXPECT_EQ(code, -9);
  EXPECT_EQ(std::string(trim_blanks(io_error_position())), "Subroutine IO_SET_VARIABLE V0.5");
  int32_t other = STATUS_GOOD;
  IO_SET_VARKILLSTR(3, other);
  EXPECT_EQ(other, 10005);
}

}  // namespace
}  // namespace talvo::test::variables_test
