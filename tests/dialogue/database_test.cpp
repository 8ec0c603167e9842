// The internal database and the defaults file: typed storage, limits and
// return codes, the file layout, damaged files and failed saves.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/text_units.h"
#include "dialogue/text/value_text.h"
#include "support/capture.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace database_test {
namespace {

namespace fs = std::filesystem;
using talvo::test::ConsoleCapture;
using talvo::test::read_file;
using talvo::test::write_file;

constexpr const char* kHeader = "DATABASE DEFAULT VALUES FILE\n!!! DO NOT ALTER YOURSELF !!!\n";

// A fresh run with an empty database and $HOME in a folder of its own.
class DatabaseRun : public talvo::test::FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    talvo::database_reset_for_tests();
  }
  void TearDown() override {
    talvo::database_reset_for_tests();
    FreshRun::TearDown();
  }
  std::string path(const std::string& name) const { return home_.path(name); }
  // An empty database and an empty home folder.
  void start_afresh() {
    talvo::database_reset_for_tests();
    fs::remove_all(home_.root());
    fs::create_directories(home_.root());
  }
  // Loads the file; what the console was told.
  std::string load_telling(const std::string& file, int& code) {
    ConsoleCapture console;
    IO_LOAD_DATABASE(file, code, status);
    return console.text();
  }
  std::string text_of(const std::string& name) {
    int length = -1, code = 9;
    std::string value = "unset";
    IO_INQ_KEYVALUE(name, length, value, code, status);
    return code == 0 ? value : "<code " + std::to_string(code) + ">";
  }
  talvo::test::ScratchFolder home_{"database_home"};
  talvo::test::HomeOverride home_override_{home_.root().string()};
};

TEST_F(DatabaseRun, ChangedEntryMovesToTheEnd) {
  int code = 0;
  IO_SET_IKEYVALUE("A", 1, code, status);
  IO_SET_IKEYVALUE("B", 2, code, status);
  IO_SET_IKEYVALUE("A", 3, code, status);
  std::string name, value;
  int length = 0;
  IO_ACCESS_DATABASE(-1, name, length, value, code, status);
  EXPECT_EQ(name, "B");
  IO_ACCESS_DATABASE(-2, name, length, value, code, status);
  EXPECT_EQ(name, "A");
  EXPECT_EQ(value, "3");
  EXPECT_EQ(length, 1);
  code = 9;
  IO_ACCESS_DATABASE(-3, name, length, value, code, status);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(talvo::database_count(), 2);

  IO_SAVE_DATABASE(path("order.def"), code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(read_file(path("order.def")), std::string(kHeader) + "B\n2\nA\n3\n");
}

TEST_F(DatabaseRun, TypedValuesAndReturnCodes) {
  int code = 0;
  IO_SET_IKEYVALUE("DIM1_DATA", -1024, code, status);
  IO_SET_RKEYVALUE("WAVELENGTH", 1.5e-10f, code, status);
  IO_SET_DKEYVALUE("DISTANCE", 0.125, code, status);
  IO_SET_LKEYVALUE("LOG_SCALE", true, code, status);
  IO_SET_LKEYVALUE("NO", false, code, status);
  IO_SET_KEYVALUE("LOWER", 4, "true", code, status);
  IO_SET_KEYVALUE("WORD", 5, "hello world", code, status);
  EXPECT_EQ(code, 0);

  EXPECT_EQ(text_of("DIM1_DATA"), "-1024");
  EXPECT_EQ(text_of("LOG_SCALE"), "TRUE");
  EXPECT_EQ(text_of("NO"), "FALSE");
  EXPECT_EQ(text_of("WORD"), "hello");

  int32_t i = 0;
  IO_INQ_IKEYVALUE("DIM1_DATA", i, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(i, -1024);
  float r = 0.0f;
  IO_INQ_RKEYVALUE("DIM1_DATA", r, code, status);  // an integer reads as a real
  EXPECT_EQ(code, 0);
  EXPECT_EQ(r, -1024.0f);
  IO_INQ_RKEYVALUE("WAVELENGTH", r, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_FLOAT_EQ(r, 1.5e-10f);
  double d = 0.0;
  IO_INQ_DKEYVALUE("DISTANCE", d, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_DOUBLE_EQ(d, 0.125);
  bool l = false;
  IO_INQ_LKEYVALUE("LOG_SCALE", l, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(l);
  IO_INQ_LKEYVALUE("NO", l, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(l);

  // Found but not convertible: code 3, value unchanged.
  i = 77;
  IO_INQ_IKEYVALUE("LOG_SCALE", i, code, status);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(i, 77);
  l = false;
  IO_INQ_LKEYVALUE("LOWER", l, code, status);
  EXPECT_EQ(code, 3);
  EXPECT_FALSE(l);

  // Not found: code 2, value unchanged.
  IO_INQ_IKEYVALUE("MISSING", i, code, status);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(i, 77);
  int length = 5;
  std::string value = "same";
  IO_INQ_KEYVALUE("MISSING", length, value, code, status);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(value, "same");
  EXPECT_EQ(length, 5);
  EXPECT_EQ(status, talvo::STATUS_GOOD);
}

TEST_F(DatabaseRun, EmptyValueIsKeptAndSavedAsAnEmptyLine) {
  int code = 0;
  IO_SET_KEYVALUE("EMPTY", 0, "ignored", code, status);
  EXPECT_EQ(talvo::database_characters(), 6);  // the name and one blank
  int length = 9;
  std::string value = "x";
  IO_INQ_KEYVALUE("EMPTY", length, value, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(value, "");
  IO_SAVE_DATABASE(path("e.def"), code, status);
  EXPECT_EQ(read_file(path("e.def")), std::string(kHeader) + "EMPTY\n\n");
}

TEST_F(DatabaseRun, NamesAreComparedAsStored) {
  int code = 0;
  // Typed routines pass names through 32 characters: both sides are cut.
  const std::string long_key = "AUXILIARY_INPUT_DETECTOR_DISTANCE";
  IO_SET_IKEYVALUE(long_key, 7, code, status);
  int32_t value = 0;
  IO_INQ_IKEYVALUE(long_key, value, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(value, 7);
  std::string name, text;
  int length = 0;
  IO_ACCESS_DATABASE(-1, name, length, text, code, status);
  EXPECT_EQ(name, long_key.substr(0, 32));

  // The store itself compares 40 characters: a longer stored name is never
  // found, a name asked for is cut to 40.
  name = std::string(41, 'N');
  text = "v";
  length = 1;
  IO_ACCESS_DATABASE(0, name, length, text, code, status);
  code = 0;
  IO_ACCESS_DATABASE(1, name, length, text, code, status);
  EXPECT_EQ(code, 2);
  name = std::string(40, 'M');
  IO_ACCESS_DATABASE(0, name, length, text, code, status);
  name = std::string(40, 'M') + "XYZ";
  IO_ACCESS_DATABASE(1, name, length, text, code, status);
  EXPECT_EQ(code, 0);

  // Blank names store nothing; names with blanks inside cannot be stored.
  name = "   ";
  code = 0;
  IO_ACCESS_DATABASE(0, name, length, text, code, status);
  EXPECT_EQ(code, 0);
  name = "TWO WORDS";
  IO_ACCESS_DATABASE(0, name, length, text, code, status);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(talvo::database_count(), 3);
}

TEST_F(DatabaseRun, ValueIsReturnedWholeWhateverItsNameLength) {
  int code = 0;
  const std::string key(32, 'K');
  const std::string value = "/data/" + std::string(244, 'p') + "/x.tif";  // 256 characters
  ASSERT_EQ(value.size(), 256u);
  IO_SET_KEYVALUE(key, 256, value, code, status);
  EXPECT_EQ(text_of(key), value);
  // A longer value is refused rather than cut (the save names it); blanks
  // past the 256 characters carry nothing and are dropped.
  IO_SET_KEYVALUE("LONG", 300, value + std::string(44, 'q'), code, status);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(text_of("LONG"), "<code 2>");
  code = 0;
  IO_SET_KEYVALUE("PADDED", 300, value + std::string(44, ' '), code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(text_of("PADDED"), value);
  // A length beyond the text given blank-fills it to at most 256.
  IO_SET_KEYVALUE("SHORT", 1 << 30, "abc", code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(text_of("SHORT"), "abc" + std::string(253, ' '));
}

TEST_F(DatabaseRun, AtMost400Entries) {
  int code = 0;
  for (int i = 1; i <= 400; ++i) IO_SET_IKEYVALUE("K" + std::to_string(i), i, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(talvo::database_count(), 400);
  IO_SET_IKEYVALUE("K401", 401, code, status);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(talvo::database_count(), 400);
  code = 0;
  IO_SET_IKEYVALUE("K1", 1000, code, status);
  EXPECT_EQ(code, 0);
  std::string name, value;
  int length = 0;
  IO_ACCESS_DATABASE(-400, name, length, value, code, status);
  EXPECT_EQ(name, "K1");
  EXPECT_EQ(value, "1000");
}

TEST_F(DatabaseRun, ReplacementShortOfRoomKeepsTheOldEntry) {
  int code = 0;
  // 112 entries of 4 + 1 + 256 characters fill 29,232 of 29,998.
  for (int i = 100; i < 212; ++i) IO_SET_KEYVALUE("V" + std::to_string(i), 256, std::string(256, 'x'), code, status);
  ASSERT_EQ(talvo::database_characters(), 112 * 261);
  IO_SET_KEYVALUE("SMALL", 5, "small", code, status);
  // Fill up to exactly 29,998 characters with entries of a 4-character name.
  int room = talvo::DATABASE_STORE_LENGTH - 2 - talvo::database_characters();
  for (int i = 1000; room > 0; ++i) {
    const int length = room > 261 ? 256 : room - 5;
    IO_SET_KEYVALUE("F" + std::to_string(i).substr(1), length, std::string(length, 'e'), code, status);
    room -= 5 + length;
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(talvo::database_characters(), 29998);
  // Not one more character.
  IO_SET_KEYVALUE("Z", 0, "", code, status);
  EXPECT_EQ(code, 1);
  code = 0;

  // Growing SMALL would pass the limit: refused, and SMALL keeps its value
  // and its place.
  IO_SET_KEYVALUE("SMALL", 6, "bigger", code, status);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(text_of("SMALL"), "small");
  std::string name, value;
  int length = 0;
  IO_ACCESS_DATABASE(-113, name, length, value, code, status);
  EXPECT_EQ(name, "SMALL");
  // The same length still fits, with the entry moved to the end.
  code = 0;
  IO_SET_KEYVALUE("SMALL", 5, "tiny!", code, status);
  EXPECT_EQ(code, 0);
  IO_ACCESS_DATABASE(-talvo::database_count(), name, length, value, code, status);
  EXPECT_EQ(name, "SMALL");
  EXPECT_EQ(value, "tiny!");
}

TEST_F(DatabaseRun, RunOnlyNamesAreNeverSaved) {
  int code = 0;
  IO_SET_KEYVALUE("#INPUT_FORMAT", 3, "TIF", code, status);
  IO_SET_RKEYVALUE("#OVERLOAD_VALUE", 65535.0f, code, status);
  IO_SET_IKEYVALUE("X_START_WINDOW", 10, code, status);
  EXPECT_EQ(text_of("#INPUT_FORMAT"), "TIF");
  IO_SAVE_DATABASE("~/.talvo.def", code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(read_file(path(".talvo.def")), std::string(kHeader) + "X_START_WINDOW\n10\n");
}

TEST_F(DatabaseRun, SaveAndLoadRoundTrip) {
  int code = 0;
  IO_SET_KEYVALUE("TITLE", 12, "with blanks ", code, status);
  IO_SET_DKEYVALUE("DISTANCE", 0.3, code, status);
  IO_SET_KEYVALUE("PATH", 9, "/tmp/a b ", code, status);
  IO_SAVE_DATABASE("~/.talvo.def", code, status);
  ASSERT_EQ(code, 0);
  std::string distance;
  IO_DTOC(distance, 0.3);
  EXPECT_EQ(read_file(path(".talvo.def")), std::string(kHeader) + "TITLE\nwith blanks \nDISTANCE\n" +
                                          std::string(talvo::trim_blanks(distance.substr(distance.find_first_not_of(' ')))) +
                                          "\nPATH\n/tmp/a b \n");
  // No temporary file is left beside the defaults file.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(home_.root())) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);

  talvo::database_reset_for_tests();
  IO_SET_KEYVALUE("OTHER", 1, "o", code, status);
  IO_SET_KEYVALUE("TITLE", 3, "old", code, status);
  ConsoleCapture console;
  IO_LOAD_DATABASE("~/.talvo.def", code, status);
  EXPECT_EQ(console.text(), "");
  EXPECT_EQ(code, 0);
  // Trailing blanks are gone after a load; loaded entries replace and add.
  EXPECT_EQ(text_of("TITLE"), "with blanks");
  EXPECT_EQ(text_of("PATH"), "/tmp/a b");
  EXPECT_EQ(text_of("OTHER"), "o");
  double d = 0.0;
  IO_INQ_DKEYVALUE("DISTANCE", d, code, status);
  EXPECT_DOUBLE_EQ(d, 0.3);
  EXPECT_FALSE(talvo::unit_is_open(talvo::DEFAULTS_UNIT));
}

TEST_F(DatabaseRun, LoadOfMissingOrShortFiles) {
  ConsoleCapture console;
  int code = 0;
  IO_LOAD_DATABASE(path("none.def"), code, status);
  EXPECT_EQ(code, -1);

  write_file(path("header.def"), kHeader);
  IO_LOAD_DATABASE(path("header.def"), code, status);
  EXPECT_EQ(code, 0);
  write_file(path("empty.def"), "");
  IO_LOAD_DATABASE(path("empty.def"), code, status);
  EXPECT_EQ(code, 0);
  // CR LF line ends are read.
  write_file(path("crlf.def"), "DATABASE DEFAULT VALUES FILE\r\n!!!\r\nA\r\n1\r\n");
  IO_LOAD_DATABASE(path("crlf.def"), code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(console.text(), "");
  EXPECT_EQ(talvo::database_count(), 1);
  EXPECT_EQ(text_of("A"), "1");
  EXPECT_EQ(status, talvo::STATUS_GOOD);
}

TEST_F(DatabaseRun, DamagedFilesLoadWhatTheyCan) {
  // A long name, an 8,000-character value, a name with a blank in it, bytes
  // that are no name, and a name whose value line is missing at the end.
  std::string garbage;
  for (int i = 0; i < 600; ++i) garbage.push_back(static_cast<char>((i * 37 + 11) % 255 + 1));
  for (char& c : garbage)
    if (c == '\n') c = '~';
  std::string file = std::string(kHeader) +
                     std::string(100, 'L') + "\nlong-name value\n" +
                     "BIG\n" + std::string(8000, 'v') + "\n" +
                     "TWO WORDS\nlost\n" +
                     "GOOD\n42\n" +
                     garbage + "\n" + garbage + "\n" +
                     "LAST\n";
  const std::string damaged = path("damaged.def");
  write_file(damaged, file);
  ConsoleCapture console;
  int code = 0;
  IO_LOAD_DATABASE(damaged, code, status);
  // Each entry that cannot be stored is named and left out, the others are
  // read, and the file as it was is kept beside it.
  const auto left_out = [&](const std::string& name, int line, const std::string& reason) {
    return "WARNING: Entry \"" + name + "\" on line " + std::to_string(line) + " of the defaults file \"" + damaged +
           "\" is not read: " + reason + "\n";
  };
  std::string garbage_name(talvo::trim_blanks(garbage));
  if (garbage_name.ends_with('\r')) garbage_name.pop_back();
  EXPECT_EQ(console.text(), left_out(std::string(80, 'L') + "...", 3, "its name is longer than 80 characters") +
                                left_out("BIG", 5, "its value is longer than 256 characters") +
                                left_out("TWO WORDS", 7, "its name holds a blank or a control character") +
                                left_out(garbage_name, 11, "its name holds a blank or a control character") +
                                left_out("LAST", 13, "its value line is missing") +
                                "         The file as it was is kept as \"" + damaged + ".bad\"\n");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(status, talvo::STATUS_GOOD);
  EXPECT_EQ(read_file(damaged + ".bad"), file);
  EXPECT_EQ(text_of("BIG"), "<code 2>");
  EXPECT_EQ(text_of("GOOD"), "42");
  EXPECT_EQ(text_of("LAST"), "<code 2>");
  EXPECT_EQ(talvo::database_count(), 1);
  EXPECT_FALSE(talvo::unit_is_open(talvo::DEFAULTS_UNIT));

  // Whatever was loaded saves and loads again; the copy stays.
  IO_SAVE_DATABASE(damaged, code, status);
  EXPECT_EQ(code, 0);
  talvo::database_reset_for_tests();
  IO_LOAD_DATABASE(damaged, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(text_of("GOOD"), "42");
  EXPECT_EQ(read_file(damaged + ".bad"), file);
}

// Entries that cannot be stored cost only themselves: a name with a blank
// or a tab, a name over 80 and a value over 256 characters are each named
// and left out (the first ten; the rest are counted), the file is kept as
// read in part, and the entries after them are read.
TEST_F(DatabaseRun, EntriesThatCannotBeStoredAreNamedAndTheFileKept) {
  struct Case {
    const char* what;
    std::string entries;   // between the header and "AFTER 1"
    std::string warnings;  // with <F> for the file's name
  };
  const std::string blank = "its name holds a blank or a control character";
  std::string many;
  std::string many_warnings;
  for (int i = 1; i <= 12; ++i) {
    many += "K " + std::to_string(i) + "\nv\n";
    if (i <= 10)
      many_warnings += "WARNING: Entry \"K " + std::to_string(i) + "\" on line " + std::to_string(1 + 2 * i) +
                       " of the defaults file \"<F>\" is not read: " + blank + "\n";
  }
  many_warnings += "WARNING: 2 more entries of the defaults file \"<F>\" are not read\n";
  const Case cases[] = {
      {"a blank", "MY KEY\nmine\n", "WARNING: Entry \"MY KEY\" on line 3 of the defaults file \"<F>\" is not read: " + blank + "\n"},
      {"a tab", "MY\tKEY\nmine\n", "WARNING: Entry \"MY\tKEY\" on line 3 of the defaults file \"<F>\" is not read: " + blank + "\n"},
      {"a name of 81 characters", std::string(81, 'N') + "\nv\n",
       "WARNING: Entry \"" + std::string(80, 'N') +
           "...\" on line 3 of the defaults file \"<F>\" is not read: its name is longer than 80 characters\n"},
      {"a value of 257 characters", "WIDE\n" + std::string(257, 'w') + "   \n",
       "WARNING: Entry \"WIDE\" on line 3 of the defaults file \"<F>\" is not read: its value is longer than 256 "
       "characters\n"},
      {"twelve such names", many, many_warnings},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_afresh();
    const std::string file = path("names.def");
    const std::string text = std::string(kHeader) + c.entries + "AFTER\n1\n";
    write_file(file, text);
    int code = 0;
    const std::string said = load_telling(file, code);
    std::string expected = c.warnings;
    for (std::size_t at = expected.find("<F>"); at != std::string::npos; at = expected.find("<F>", at))
      expected.replace(at, 3, file);
    EXPECT_EQ(said, expected + "         The file as it was is kept as \"" + file + ".bad\"\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(talvo::database_count(), 1);
    EXPECT_EQ(text_of("AFTER"), "1");
    // The save writes what was read; the copy keeps the rest.
    IO_SAVE_DATABASE(file, code, status);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_file(file), std::string(kHeader) + "AFTER\n1\n");
    EXPECT_EQ(read_file(file + ".bad"), text);
    EXPECT_EQ(status, talvo::STATUS_GOOD);
  }
}

// Entries with no name to store (a name line empty or of blanks only) and
// a last name line without its value line are each named with their line
// and left out, and the file is kept as read in part. A value line lost
// part-way shifts the pairs after it, so the last line stands alone and is
// named: the copy keeps what the shifted entries lost.
TEST_F(DatabaseRun, EntriesWithoutANameOrAValueAreNamedAndTheFileKept) {
  struct Case {
    const char* what;
    std::string entries;                // after the header
    std::vector<std::string> warnings;  // "<line> <name>: <reason>"
    std::string saved;                  // the entries the save writes
  };
  const std::string no_value = "its value line is missing";
  const Case cases[] = {
      {"a name of blanks", "GOOD\n42\n    \nblank-named\nAFTER\n1\n", {"5 : its name line holds only blanks"},
       "GOOD\n42\nAFTER\n1\n"},
      {"an empty name line", "GOOD\n42\n\nunnamed\nAFTER\n1\n", {"5 : its name line is empty"}, "GOOD\n42\nAFTER\n1\n"},
      {"an empty name and value", "GOOD\n42\n\n\nAFTER\n1\n", {"5 : its name line is empty"}, "GOOD\n42\nAFTER\n1\n"},
      {"a name of blanks with CR LF ends", "GOOD\r\n42\r\n  \r\nblank-named\r\nAFTER\r\n1\r\n",
       {"5 : its name line holds only blanks"}, "GOOD\n42\nAFTER\n1\n"},
      {"a name of tabs", "GOOD\n42\n\t\t\ntabbed\nAFTER\n1\n",
       {"5 \t\t: its name holds a blank or a control character"}, "GOOD\n42\nAFTER\n1\n"},
      {"blanks before a name", "GOOD\n42\n  INDENTED\nv\nAFTER\n1\n",
       {"5   INDENTED: its name holds a blank or a control character"}, "GOOD\n42\nAFTER\n1\n"},
      {"a name at the end", "GOOD\n42\nAFTER\n1\nLAST\n", {"7 LAST: " + no_value}, "GOOD\n42\nAFTER\n1\n"},
      {"a name at the end without a line end", "GOOD\n42\nLAST", {"5 LAST: " + no_value}, "GOOD\n42\n"},
      {"a name of blanks at the end", "GOOD\n42\n   \n", {"5 : " + no_value}, "GOOD\n42\n"},
      {"an empty line at the end", "GOOD\n42\nAFTER\n1\n\n", {"7 : " + no_value}, "GOOD\n42\nAFTER\n1\n"},
      {"a name alone after the header", "ONLY\n", {"3 ONLY: " + no_value}, ""},
      {"a value line lost part-way", "GOOD\n42\nLOST\nAFTER\n1\n", {"7 1: " + no_value}, "GOOD\n42\nLOST\nAFTER\n"},
      {"every kind at once", "\none\n  \ntwo\nGOOD\n42\n\t\nthree\nLAST\n",
       {"3 : its name line is empty", "5 : its name line holds only blanks",
        "9 \t: its name holds a blank or a control character", "11 LAST: " + no_value},
       "GOOD\n42\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_afresh();
    const std::string file = path("entries.def");
    const std::string text = std::string(kHeader) + c.entries;
    write_file(file, text);
    int code = 0;
    const std::string said = load_telling(file, code);
    std::string expected;
    for (const std::string& w : c.warnings) {
      const std::size_t blank = w.find(' ');
      const std::size_t colon = w.rfind(": ");
      expected += "WARNING: Entry \"" + w.substr(blank + 1, colon - blank - 1) + "\" on line " + w.substr(0, blank) +
                  " of the defaults file \"" + file + "\" is not read: " + w.substr(colon + 2) + "\n";
    }
    EXPECT_EQ(said, expected + "         The file as it was is kept as \"" + file + ".bad\"\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(read_file(file + ".bad"), text);
    // The save writes the entries read; the copy keeps the rest.
    IO_SAVE_DATABASE(file, code, status);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_file(file), std::string(kHeader) + c.saved);
    EXPECT_EQ(read_file(file + ".bad"), text);
    EXPECT_EQ(status, talvo::STATUS_GOOD);
    // The file saved reads again without a word.
    talvo::database_reset_for_tests();
    EXPECT_EQ(load_telling(file, code), "");
    EXPECT_EQ(code, 0);
  }
}

// Reading stops at the first line that is not text of bounded length (a
// NUL byte, more than 8192 characters): the entries before it are stored,
// the warning names the line, and the file as it was is kept, byte for
// byte, under the next free name beside it ("<name>.bad" holds an older
// copy of other bytes, which stays). Saves write over the file itself.
TEST_F(DatabaseRun, ReadingStopsAtABadLineAndTheFileIsKeptBesideItself) {
  const std::string good = std::string(kHeader) + "GOOD\n42\nUSER_KEY\nmine\n";
  const std::string rest = "AFTER\n1\n";
  struct Case {
    const char* name;
    std::string text;
    int line;  // the line the reading stops at
    bool good_kept;
  };
  const Case cases[] = {
      {"a NUL byte in a value line", good + "NAME\n" + std::string("v\0v", 3) + "\n" + rest, 8, true},
      {"a NUL byte in a name line", good + std::string("N\0", 2) + "\nv\n" + rest, 7, true},
      {"a name line of 9000 characters", good + std::string(9000, 'n') + "\nv\n" + rest, 7, true},
      {"a value line of 8193 characters", good + "NAME\n" + std::string(8193, 'v') + "\n" + rest, 8, true},
      {"a header line without an end", std::string(100000, 'h'), 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    talvo::database_reset_for_tests();
    fs::remove_all(home_.root());
    fs::create_directories(home_.root());
    const std::string file = path("broken.def");
    const std::string older = file + ".bad";
    const std::string kept = file + ".bad.1";
    write_file(file, c.text);
    write_file(older, "an older copy\n");
    int code = 0;
    std::string said;
    {
      ConsoleCapture console;
      IO_LOAD_DATABASE(file, code, status);
      said = console.text();
    }
    EXPECT_EQ(said, "WARNING: Line " + std::to_string(c.line) + " of the defaults file \"" + file +
                        "\" is longer than 8192 characters or is not text: the entries before it are kept\n"
                        "         The file as it was is kept as \"" + kept + "\"\n");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(status, talvo::STATUS_GOOD);
    EXPECT_EQ(text_of("GOOD"), c.good_kept ? "42" : "<code 2>");
    EXPECT_EQ(text_of("USER_KEY"), c.good_kept ? "mine" : "<code 2>");
    EXPECT_EQ(text_of("AFTER"), "<code 2>");
    EXPECT_FALSE(talvo::unit_is_open(talvo::DEFAULTS_UNIT));
    EXPECT_EQ(read_file(kept), c.text);

    IO_SET_IKEYVALUE("NEW", 7, code, status);
    IO_SAVE_DATABASE(file, code, status);
    EXPECT_EQ(code, 0);
    EXPECT_NE(read_file(file).find("\nNEW\n7\n"), std::string::npos);
    IO_SAVE_DATABASE(file, code, status);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_file(older), "an older copy\n");
    EXPECT_EQ(read_file(kept), c.text);
    EXPECT_EQ(talvo::test::folder_entries(home_.root()),
              (std::vector<std::string>{"broken.def", "broken.def.bad", "broken.def.bad.1"}));
  }
}

// The copy takes the first name that is free or already holds the file's
// bytes. A name holding anything else (other bytes, a folder, a link, the
// file itself under a second name) is passed over and left as it was.
TEST_F(DatabaseRun, TheCopyOfAFileReadInPartTakesTheFirstFreeNameOrItsOwnBytes) {
  const std::string text = std::string(kHeader) + "GOOD\n42\n" + std::string(9000, 'n') + "\nv\nAFTER\n1\n";
  const std::string file = path("broken.def");
  struct Case {
    const char* name;
    std::function<void()> lay;  // what stands beside the file before the load
    std::string copy;           // the name the warning gives
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, ".bad", {"", ".bad"}},
      {"a copy of the same bytes", [&] { write_file(file + ".bad", text); }, ".bad", {"", ".bad"}},
      {"other bytes", [&] { write_file(file + ".bad", "other\n"); }, ".bad.1", {"", ".bad", ".bad.1"}},
      {"other bytes, then the same",
       [&] {
         write_file(file + ".bad", text + "more");
         write_file(file + ".bad.1", text);
       },
       ".bad.1",
       {"", ".bad", ".bad.1"}},
      {"a folder", [&] { fs::create_directory(file + ".bad"); }, ".bad.1", {"", ".bad", ".bad.1"}},
      {"a link to the file", [&] { fs::create_symlink(file, file + ".bad"); }, ".bad.1", {"", ".bad", ".bad.1"}},
      {"the file under a second name", [&] { fs::create_hard_link(file, file + ".bad"); }, ".bad.1",
       {"", ".bad", ".bad.1"}},
      {"a link to nothing", [&] { fs::create_symlink(path("nowhere"), file + ".bad"); }, ".bad.1",
       {"", ".bad", ".bad.1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    talvo::database_reset_for_tests();
    fs::remove_all(home_.root());
    fs::create_directories(home_.root());
    write_file(file, text);
    c.lay();
    int code = 0;
    std::string said;
    {
      ConsoleCapture console;
      IO_LOAD_DATABASE(file, code, status);
      said = console.text();
    }
    EXPECT_EQ(code, 2);
    EXPECT_NE(said.find("\n         The file as it was is kept as \"" + file + c.copy + "\"\n"), std::string::npos)
        << said;
    EXPECT_EQ(read_file(file + c.copy), text);
    std::vector<std::string> entries;
    for (const std::string& suffix : c.entries) entries.push_back("broken.def" + suffix);
    EXPECT_EQ(talvo::test::folder_entries(home_.root()), entries);
    EXPECT_EQ(read_file(file), text);
    EXPECT_EQ(text_of("GOOD"), "42");
  }
  EXPECT_FALSE(fs::exists(path("nowhere")));
}

// When no copy of a file read in part can be kept (here the disk takes no
// more bytes), nothing is left beside it and it is not written over.
TEST_F(DatabaseRun, AFileReadInPartIsNotWrittenOverWhenItCannotBeKept) {
  const std::string file = path("broken.def");
  const std::string text = std::string(kHeader) + "GOOD\n42\n" + std::string(9000, 'n') + "\n";
  write_file(file, text);
  int code = 0;
  std::string said;
  {
    talvo::test::FileSizeLimit full_disk(4096);
    ConsoleCapture console;
    IO_LOAD_DATABASE(file, code, status);
    said = console.text();
  }
  EXPECT_EQ(said, "WARNING: Line 5 of the defaults file \"" + file +
                      "\" is longer than 8192 characters or is not text: the entries before it are kept\n"
                      "         The file as it was could not be kept beside it: it is not written over\n");
  EXPECT_EQ(code, 2);
  EXPECT_EQ(talvo::test::folder_entries(home_.root()), std::vector<std::string>{"broken.def"});
  ConsoleCapture console;
  IO_SAVE_DATABASE(file, code, status);
  EXPECT_EQ(console.text(), "WARNING: The defaults file \"" + file +
                                "\" was read in part and could not be kept: it is not written over\n");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(read_file(file), text);
  EXPECT_EQ(status, talvo::STATUS_GOOD);
}

// A name that is not a regular file is neither read nor written over: a
// warning says what it is, and the load and the save fail as a file that
// cannot be opened does.
TEST_F(DatabaseRun, ANameThatIsNotARegularFileIsNeitherReadNorReplaced) {
  const std::string folder = path("folder.def");
  fs::create_directory(folder);
  struct Case {
    std::string file;
    std::string warning;  // at the load
    std::string reason;   // at the save
  };
  std::vector<Case> cases = {{folder, "WARNING: " + folder + " is a folder", "it is a folder"}};
  if (fs::exists("/dev/zero"))
    cases.push_back({"/dev/zero", "WARNING: /dev/zero is not a regular file", "it is not a regular file"});
  int code = 0;
  IO_SET_IKEYVALUE("A", 1, code, status);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string loaded;
    std::string saved;
    {
      ConsoleCapture console;
      IO_LOAD_DATABASE(c.file, code, status);
      loaded = console.text();
    }
    EXPECT_EQ(code, -1);
    EXPECT_EQ(loaded, c.warning + "\n");
    {
      ConsoleCapture console;
      IO_SAVE_DATABASE(c.file, code, status);
      saved = console.text();
    }
    EXPECT_EQ(code, -1);
    EXPECT_EQ(saved, "WARNING: The defaults file \"" + c.file + "\" cannot be written: " + c.reason + "\n");
    EXPECT_EQ(status, talvo::STATUS_GOOD);
    EXPECT_EQ(talvo::database_count(), 1);
  }
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(std::distance(fs::directory_iterator(home_.root()), fs::directory_iterator()), 1);
}

// A file of more entries than the database has room for is read up to the
// first entry that does not fit, and kept beside itself as a file read in
// part; the warning names that entry and the limit reached, the number of
// entries or the characters of the store.
TEST_F(DatabaseRun, LoadStopsWhenTheDatabaseIsFull) {
  // Before the load the database holds K1 = "1" and either 398 more such
  // entries or long values up to 4 characters short of the 29998 the store
  // takes: room for K1's new value and for N1, and none for N2.
  struct Case {
    const char* name;
    bool by_characters;
    std::string limit;
  };
  const Case cases[] = {{"by the number of entries", false, "400 entries"},
                        {"by the characters", true, "29998 characters"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    talvo::database_reset_for_tests();
    fs::remove_all(home_.root());
    fs::create_directories(home_.root());
    int code = 0;
    IO_SET_IKEYVALUE("K1", 1, code, status);
    for (int i = 2; i <= 399 && !c.by_characters; ++i) IO_SET_IKEYVALUE("K" + std::to_string(i), 1, code, status);
    for (int i = 100; c.by_characters && talvo::database_characters() < 29994; ++i) {
      const int length = std::min(256, 29994 - talvo::database_characters() - 5);
      IO_SET_KEYVALUE("F" + std::to_string(i), length, std::string(256, 'f'), code, status);
    }
    ASSERT_EQ(code, 0);
    ASSERT_EQ(c.by_characters ? talvo::database_characters() : talvo::database_count(), c.by_characters ? 29994 : 399);
    const std::string file = path("more.def");
    const std::string text = std::string(kHeader) + "K1\n1\nN1\n1\nN2\n2\nN3\n3\n";
    write_file(file, text);
    ConsoleCapture console;
    IO_LOAD_DATABASE(file, code, status);
    EXPECT_EQ(console.text(), "WARNING: Entry \"N2\" on line 7 of the defaults file \"" + file +
                                  "\" and those after it are not read: the internal database holds at most " +
                                  c.limit + "\n         The file as it was is kept as \"" + file + ".bad\"\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(text_of("N1"), "1");
    EXPECT_EQ(text_of("N2"), "<code 2>");
    EXPECT_EQ(text_of("N3"), "<code 2>");
    EXPECT_EQ(read_file(file + ".bad"), text);
  }
}

// The warning names the limit the entry met, with names compared whole as
// the store keeps them: a name over 40 characters given again needs only
// room for its new value, and a new name whose first 40 characters are
// another entry's name is one entry more.
TEST_F(DatabaseRun, TheCapacityWarningNamesTheLimitReached) {
  const std::string forty(40, 'P');
  const std::string fifty = forty + "0123456789";
  struct Case {
    const char* what;
    std::function<void()> fill;  // the database before the load
    std::string entry;           // the file's one entry
    std::string limit;
  };
  const auto store = [&](const std::string& name, const std::string& value) {
    std::string key = name;
    std::string text = value;
    int length = static_cast<int>(value.size());
    int code = 0;
    IO_ACCESS_DATABASE(0, key, length, text, code, status);
    ASSERT_EQ(code, 0) << name;
  };
  const Case cases[] = {
      // 399 entries of 75 characters and the 50-character name with one of
      // 52: 29,977 of 29,998, and its new value of 31 characters does not
      // fit.
      {"a long name given again",
       [&] {
         for (int i = 100; i < 499; ++i) store("E" + std::to_string(i), std::string(70, 'e'));
         store(fifty, "1");
       },
       fifty + "\n" + std::string(31, 'n') + "\n", "29998 characters"},
      {"a new name that begins with another's 40 characters",
       [&] {
         for (int i = 100; i < 499; ++i) store("E" + std::to_string(i), "1");
         store(forty, "1");
       },
       fifty + "\nnew\n", "400 entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_afresh();
    c.fill();
    ASSERT_EQ(talvo::database_count(), 400);
    const std::string file = path("full.def");
    const std::string text = std::string(kHeader) + c.entry;
    write_file(file, text);
    int code = 0;
    const std::string said = load_telling(file, code);
    EXPECT_EQ(said, "WARNING: Entry \"" + fifty + "\" on line 3 of the defaults file \"" + file +
                        "\" and those after it are not read: the internal database holds at most " + c.limit +
                        "\n         The file as it was is kept as \"" + file + ".bad\"\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(read_file(file + ".bad"), text);
  }
}

// Settings of the run that the database cannot take (it is full, or the
// value is longer than 256 characters) are named when the database is
// saved, with the reason, once each and grouped by reason; the file holds
// what the database holds. A setting stored later, and settings of the run
// alone ("#"), are not named.
TEST_F(DatabaseRun, SettingsTheDatabaseCannotTakeAreNamedAtTheSave) {
  int code = 0;
  const std::string folder = "/data/" + std::string(300, 'd');
  IO_SET_KEYVALUE("DEFAULT_OUTPUT_DIRECTORY", 5, "/data", code, status);
  IO_SET_KEYVALUE("DEFAULT_OUTPUT_DIRECTORY", static_cast<int>(folder.size()), folder, code, status);
  EXPECT_EQ(code, 1);
  code = 0;
  IO_SET_KEYVALUE("LATER_SHORT", 300, std::string(300, 'l'), code, status);
  IO_SET_KEYVALUE("LATER_SHORT", 5, "short", code, status);
  code = 0;
  for (int i = 1; talvo::database_count() < 400; ++i) IO_SET_IKEYVALUE("K" + std::to_string(i), i, code, status);
  EXPECT_EQ(code, 0);
  IO_SET_LKEYVALUE("Z_SCALING_LOG", true, code, status);
  IO_SET_LKEYVALUE("Z_SCALING_LOG", false, code, status);
  IO_SET_IKEYVALUE("DIM1_DATA", 10, code, status);
  IO_SET_KEYVALUE("#INPUT_FORMAT", 3, "TIF", code, status);
  EXPECT_EQ(code, 1);
  std::string said;
  {
    ConsoleCapture console;
    IO_SAVE_DATABASE(path("d.def"), code, status);
    said = console.text();
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(said,
            "WARNING: The setting \"DEFAULT_OUTPUT_DIRECTORY\" of this run is not saved: its value is longer than 256 "
            "characters\n"
            "WARNING: 2 settings of this run are not saved: the internal database holds at most 400 entries\n"
            "         Z_SCALING_LOG DIM1_DATA\n");
  const std::string saved = read_file(path("d.def"));
  EXPECT_NE(saved.find("\nDEFAULT_OUTPUT_DIRECTORY\n/data\n"), std::string::npos);
  EXPECT_NE(saved.find("\nLATER_SHORT\nshort\n"), std::string::npos);
  EXPECT_EQ(saved.find("Z_SCALING_LOG"), std::string::npos);
  EXPECT_EQ(status, talvo::STATUS_GOOD);
}

// A save that cannot open its file says which file and why, and leaves
// nothing behind.
TEST_F(DatabaseRun, SaveThatCannotOpen) {
  int code = 0;
  IO_SET_IKEYVALUE("A", 1, code, status);
  fs::create_symlink("loop.def", path("loop.def"));
  // A chain of 41 links, one more than the system follows, to a file.
  for (int i = 0; i < 41; ++i)
    fs::create_symlink("chain" + std::to_string(i + 1), path("chain" + std::to_string(i)));
  write_file(path("chain41"), std::string(kHeader));
  const std::string links = "it is a chain of links that loops or holds more than 40 links";
  struct Case {
    std::string file;
    std::string said;
  };
  const Case cases[] = {
      {path("no_folder/x.def"), "WARNING: The defaults file \"" + path("no_folder/x.def") +
                                    "\" cannot be written: the folder \"" + path("no_folder") + "\" does not exist\n"},
      {"   ", "WARNING: The defaults file \"\" cannot be written: no name was given\n"},
      {"~no_such_user_zq7/x.def",
       "WARNING: Problem obtaining home directory information\n"
       "WARNING: The defaults file \"~no_such_user_zq7/x.def\" cannot be written: the home folder of "
       "\"~no_such_user_zq7\" is not known\n"
       "WARNING: Problem translating:\n"
       "~no_such_user_zq7/x.def\n"},
      {path("loop.def"), "WARNING: The defaults file \"" + path("loop.def") + "\" cannot be written: " + links + "\n"},
      {path("chain0"), "WARNING: The defaults file \"" + path("chain0") + "\" cannot be written: " + links + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string said;
    {
      ConsoleCapture console;
      IO_SAVE_DATABASE(c.file, code, status);
      said = console.text();
    }
    EXPECT_EQ(code, -1);
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(status, talvo::STATUS_GOOD);
  }
  EXPECT_EQ(read_file(path("chain41")), std::string(kHeader));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(fs::current_path())) files += entry.path().string().find(".tmp") != std::string::npos;
  for (const auto& entry : fs::directory_iterator(home_.root())) files += entry.path().string().find(".tmp") != std::string::npos;
  EXPECT_EQ(files, 0);
}

TEST_F(DatabaseRun, FailedWriteKeepsTheOldFile) {
  int code = 0;
  write_file(path("keep.def"), std::string(kHeader) + "OLD\n1\n");
  for (int i = 0; i < 20; ++i) IO_SET_KEYVALUE("BIG" + std::to_string(i), 256, std::string(256, 'b'), code, status);
  // Files may grow to 1024 bytes only (room for the console's message): the
  // write fails when the file is flushed, and must not be taken for
  // success.
  std::fflush(stdout);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit old_limit {};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  struct rlimit limit = old_limit;
  limit.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::string said;
  {
    ConsoleCapture console;
    IO_SAVE_DATABASE(path("keep.def"), code, status);
    said = console.text();
  }
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(said, "WARNING: The defaults file \"" + path("keep.def") +
                      "\" could not be written whole (the disk or the quota is full, or a file size limit was "
                      "reached): the file as it was is kept\n");
  EXPECT_EQ(read_file(path("keep.def")), std::string(kHeader) + "OLD\n1\n");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(home_.root())) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST_F(DatabaseRun, SaveWhileTheDefaultsUnitIsConnected) {
  // A PostScript file open on the same unit is left alone.
  std::string ps = path("plot.ps");
  int code = 1;
  IO_OPEN_ASCIIFILE(false, "WRITE", talvo::DEFAULTS_UNIT, ps, code, status);
  ASSERT_EQ(code, 0);
  talvo::unit_write(talvo::DEFAULTS_UNIT, "%!PS", true);
  IO_SET_IKEYVALUE("A", 1, code, status);
  IO_SAVE_DATABASE(path("d.def"), code, status);
  EXPECT_EQ(code, 0);
  IO_LOAD_DATABASE(path("d.def"), code, status);
  EXPECT_EQ(code, 0);
  talvo::unit_write(talvo::DEFAULTS_UNIT, "showpage", true);
  talvo::unit_close(talvo::DEFAULTS_UNIT);
  EXPECT_EQ(read_file(ps), "%!PS\nshowpage\n");
  EXPECT_EQ(read_file(path("d.def")), std::string(kHeader) + "A\n1\n");
}

}  // namespace
}  // namespace database_test
