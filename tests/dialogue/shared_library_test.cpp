/*
 * Exercises run-time loading of shared libraries and the lookup of functions in them. Entry points
 * are requested first and the outcome is asked for once at the end: find() reports nothing itself,
 * and loaded() tells whether all went well or fills in the reason. The last test covers the layer
 * above, a table loaded on first use, whose result, good or bad, serves the later calls.
 */
#include "dialogue/runtime/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/capture.h"

using namespace talvo;
using talvo::test::ConsoleCapture;

namespace shared_library_test {
namespace {

class SharedLibraryTest : public talvo::test::FreshRun {};

using CosineEntry = double (*)(double);

TEST_F(SharedLibraryTest, ALibraryThatCannotBeLoadedIsNamedWithTheReason) {
  CosineEntry cosine = nullptr;
  std::string message;
  {
    SharedLibrary library("Test", "libno_such_library.so.9");
    // Asking a library that failed to load is allowed: the pointer stays null and the failure
    // waits for loaded().
    library.find(cosine, "cos");
    EXPECT_FALSE(library.loaded(message));
  }
  EXPECT_EQ(cosine, nullptr);
  // A match at position 0 makes this a prefix test; the loader's own wording follows the prefix.
  EXPECT_EQ(message.rfind("ERROR: The Test library (libno_such_library.so.9) cannot be loaded: ", 0), 0u) << message;
  EXPECT_NE(message.find("libno_such_library.so.9: cannot open shared object file"), std::string::npos) << message;
}

TEST_F(SharedLibraryTest, TheFirstMissingEntryPointIsNamedAndNoneIsFoundAfterIt) {
  CosineEntry missing = nullptr;
  CosineEntry cosine = nullptr;
  std::string message;
  SharedLibrary library("Maths", "libm.so.6");
  library.find(missing, "no_such_entry_point");
  // The maths library does have cos, so a null pointer here shows that the lookup stopped at the
  // first missing name.
  library.find(cosine, "cos");
  EXPECT_FALSE(library.loaded(message));
  EXPECT_EQ(message, "ERROR: The Maths library (libm.so.6) has no entry point no_such_entry_point");
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(cosine, nullptr);
}

TEST_F(SharedLibraryTest, TheEntryPointsFoundAreTheLibrarysOwn) {
  CosineEntry cosine = nullptr;
  // The marker text shows that success leaves the message alone.
  std::string message = "untouched";
  SharedLibrary library("Maths", "libm.so.6");
  library.find(cosine, "cos");
  ASSERT_TRUE(library.loaded(message));
  EXPECT_EQ(message, "untouched");
  ASSERT_NE(cosine, nullptr);
  volatile double angle = 0.5;  // computed by the library at run time on both sides
  EXPECT_EQ(cosine(angle), std::cos(angle));
}

// Tables filled by LoadedOnce, with how often their loading ran.
struct CountedTable {
  int value = 0;
};
int failing_opens = 0;
int working_opens = 0;

bool open_failing(CountedTable& table, std::string& message) {
  ++failing_opens;
  // Filled in before failing, so that or_say() must go by the returned flag and not by the table's
  // contents.
  table.value = 1;
  message = "ERROR: The Test library (libtest.so.1) cannot be loaded: none here";
  return false;
}

bool open_working(CountedTable& table, std::string&) {
  ++working_opens;
  table.value = 42;
  return true;
}

TEST_F(SharedLibraryTest, ATableIsLoadedOnceAndEveryFailedCallSaysWhy) {
  using Failing = LoadedOnce<CountedTable, open_failing>;
  using Working = LoadedOnce<CountedTable, open_working>;
  ConsoleCapture out;
  EXPECT_EQ(Failing::or_say(), nullptr);
  EXPECT_EQ(Failing::or_say(), nullptr);
  const CountedTable* table = Working::or_say();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->value, 42);
  EXPECT_EQ(Working::or_say(), table);
  EXPECT_EQ(&Working::table(), table);
  const std::string why = "ERROR: The Test library (libtest.so.1) cannot be loaded: none here";
  // Two failed calls give two equal lines although the opener ran once, so the reason is kept from
  // the first attempt. The working table adds no line.
  EXPECT_EQ(out.lines(), std::vector<std::string>(2, why));
  EXPECT_EQ(failing_opens, 1);
  EXPECT_EQ(working_opens, 1);
}

}  // namespace
}  // namespace shared_library_test
