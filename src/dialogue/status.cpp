/*
 * Keeps the text that says where an error was first noticed and turns status numbers into words. A
 * status splits into a module part, its value truncated to ten thousands, and a class part, its
 * absolute value modulo 10000; the two are looked up separately, so one can be known while the
 * other is not. The position lives in the shared io_state: IO_STATUS_SAVE fills it only while it
 * is blank, IO_STATUS_REPORT reads it and IO_STATUS_RESET blanks it, so a reset must come between
 * two errors for the second one's position to be stored.
 */
#include "dialogue/status.h"

#include <cstdlib>

#include "dialogue/dialogue_state.h"
#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/stdin_reader.h"

namespace talvo {

namespace {

// A text looked up by its key.
struct KeyText {
  int32_t key;
  const char* text;
};

// Keys are whole multiples of 10000, since the lookup compares them with a status truncated to
// one; any other key would never match.
constexpr KeyText kModules[] = {
    {10000, "IO: Input/Output and Status"},
    {20000, "MA: Mathematics"},
    {30000, "GR: Graphics"},
    {40000, "NAG: NAG mathematics library"},
    {50000, "DS: Data Storage"},
    {60000, "GKS: Graphics Kernel System"},
    {70000, "HDS: Hierarchical Data Storage system"},
    {80000, "PHIGS: Programmers Hierarchical Interactive Graphics System"},
    {100000, "CURVO (CVO): CURVO graphics module"},
    {110000, "TALVO (TVO): 2-D fitting module"},
    {120000, "MON: Monitoring module"},
    {130000, "PG: \"Plain Graphics\""},
    {140000, "GS: \"Graphics System\""},
    {150000, "ZIT: Zelbrin Incomplete Transform module"},
    {160000, "GENERATOR: Software generator module"},
    {170000, "INDEX: Cell indexing module"},
    {180000, "FIO: File Input/Output Module"},
    {9980000, "SPECIAL: using standard status values"},
    {9990000, "SPECIAL: using non-standard status values"},
};

// The twelve families of four classes: text after the dimension word, and
// the words that begin the fourth class.
struct Family {
  const char* rest;
  const char* fourth;
};

// Entry i serves classes 4i + 1 to 4i + 4, so the order carries meaning, and a new entry also
// needs the bound 48 in io_status_class_text raised. Each rest begins with a blank because it is
// joined straight to the dimension word.
constexpr Family kFamilies[12] = {
    {" array dimension illegally defined", "Fourth or greater"},
    {" dimension region of interest illegally defined", "Fourth or greater"},
    {" dimension internal array limit exceeded", "Fourth or greater"},
    {" dimension: illegal relationship between two variables", "Fourth of greater"},
    {" dimension: integer value out of acceptable range", "Fourth or greater"},
    {" dimension: real value out of acceptable range", "Fourth or greater"},
    {" dimension: number of elements is not a power of two", "Fourth of greater"},
    {" dimension: a value which must be even is not", "Fourth of greater"},
    {" dimension: badly defined character variable", "Fourth of greater"},
    {" dimension external array limit exceeded", "Fourth or greater"},
    {" dimension: double value out of acceptable range", "Fourth or greater"},
    {" dimension: value out of acceptable range", "Fourth or greater"},
};

constexpr KeyText kClasses[] = {
    {1000, "Failed to open file: (file not found or bad file name ?)"},
    {1001, "Bad input: End of file found"},
    {1002, "Bad memory allocation: Memory allocation failed"},
    {1003, "Divide by zero encountered: result set to -1.7014117e38"},
    {1004, "Logarithm of zero or a negative number: result set to -38.0"},
    {1005, "Bad data in file input"},
    {1006, "Inversion (or similar) failed owing to singular or ill-conditioned matrix"},
    {1007, "Operation not possible owing to bad internal state (internal data-base)"},
    {1008, "Bad input: Error during READ statement"},
    {1009, "Unknown operating system/compiler characteristics (edit and re-compile)"},
    {1010, "Write to output file failed"},
    {1011, "Read from file failed (but not EOF)"},
    {1012, "Array element values not in required order"},
    {1013, "Syntax error from an input macro"},
    {1014, "Bad data has caused problem with algorithm"},
    {1015, "String of insufficient length for assignment"},
    {1016, "Problem encountered when closing a file"},
    {1017, "String of insufficient length for input"},
    {2001, "Failed to open X-11 window (use \"xhost+\" on X-server ?)"},
    {2002, "Illegal graphics workstation number access attempted"},
    {9999, "Other, undefined error (doesn't fit normal categories)"},
};

// The class key: |status| modulo 10000, computed in 64 bits so that the most
// negative status is defined.
int32_t class_key(int32_t status) {
  // -2147483648 has no positive counterpart in 32 bits; widened first, it negates to 2147483648
  // and gives 3648.
  int64_t v = status;
  if (v < 0) v = -v;
  return static_cast<int32_t>(v % 10000);
}

}  // namespace

const std::string& io_error_position() { return io_state().IO_ERROR_POSITION; }

std::string io_status_module_text(int32_t status) {
  // 110005 / 10000 is 11, so the key is 110000. A negative status such as -10005 gives -10000,
  // which matches no entry, although its class 5 is still found.
  int32_t key = (status / 10000) * 10000;  // quotient truncated towards zero
  for (const KeyText& m : kModules)
    if (m.key == key) return m.text;
  return "UNKNOWN:";
}

std::string io_status_class_text(int32_t status, bool& known) {
  int32_t key = class_key(status);
  known = true;
  if (key >= 1 && key <= 48) {
    // Class 7 has family 6 / 4 = 1 and member 6 % 4 = 2: "Third dimension region of interest
    // illegally defined".
    int family = (key - 1) / 4;
    int member = (key - 1) % 4;
    static const char* const kWords[3] = {"First", "Second", "Third"};
    std::string lead = member < 3 ? kWords[member] : kFamilies[family].fourth;
    return lead + kFamilies[family].rest;
  }
  for (const KeyText& c : kClasses)
    if (c.key == key) return c.text;
  known = false;
  return "Undefined error value";
}

void io_status_reset_for_tests() {
  dialogue_state().first_status_reset = true;
  io_state_reset_for_tests();
}

}  // namespace talvo

using namespace talvo;

void IO_STATUS_SAVE(std::string_view position) {
  std::string& stored = io_state().IO_ERROR_POSITION;
  // The first position stands: callers further up that are handed the bad status save theirs too,
  // and would otherwise overwrite the place of origin. A stored text of blanks counts as none.
  if (!trim_blanks(stored).empty()) return;
  std::string text(position.substr(0, IO_ERROR_POSITION_LENGTH));
  text.resize(IO_ERROR_POSITION_LENGTH, ' ');
  stored = text;
}

void IO_STATUS_RESET(int32_t& status) {
  status = STATUS_GOOD;
  io_state().IO_ERROR_POSITION.assign(IO_ERROR_POSITION_LENGTH, ' ');
  // The status is made good before this call, because a routine entered with a bad one returns at
  // once. The flag is cleared whatever status comes back, so a later reset does not repeat the
  // call.
  if (dialogue_state().first_status_reset) {
    IO_DEF_SYSTEM(status);
    dialogue_state().first_status_reset = false;
  }
}

int32_t IO_STATUS_GOOD() { return STATUS_GOOD; }

int32_t IO_STATUS_ERRNUM(int32_t status) {
  // Taken modulo 10000, the good value and the user escape would both become 3647; passing the
  // special values through keeps them distinct.
  if (status == STATUS_NO_RESPONSE || status == STATUS_USER_ESCAPE || status == STATUS_GOOD) return status;
  return class_key(status);
}

void IO_STATUS_REPORT(int32_t status) {
  // The lines are written under a status of their own: the one reported may be bad, and a routine
  // entered with a bad status returns without doing its work.
  int32_t out = STATUS_GOOD;
  const std::string& position = io_error_position();
  bool have_position = !trim_blanks(position).empty();
  if (status == STATUS_GOOD) {
    if (!have_position) return;
    IO_WRITE(" ", out);
    IO_WRITE("STATUS: The \"status\" value appears to be good, but an error position has", out);
    IO_WRITE("been reported in:", out);
    IO_WRITE(position, out);
    IO_WRITE("This is probably due to incorrect calling arguments", out);
    return;
  }
  if (status == STATUS_USER_ESCAPE) {
    IO_WRITE(" ", out);
    IO_WRITE("STATUS: The \"status\" value is set to the user escape value", out);
    return;
  }
  if (status == STATUS_NO_RESPONSE) {
    IO_WRITE(" ", out);
    IO_WRITE("STATUS: The \"status\" value is set to the no response value: the input was", out);
    IO_WRITE("used up without producing a response (for example by an assignment)", out);
    return;
  }
  IO_WRITE(" ", out);
  IO_WRITE("STATUS: The error was identified in module:", out);
  IO_WRITE(io_status_module_text(status), out);
  IO_WRITE(" ", out);
  IO_WRITE("STATUS: Position where error condition was identified", out);
  IO_WRITE(have_position ? std::string_view(position) : std::string_view(" "), out);
  bool known = false;
  std::string class_text = io_status_class_text(status, known);
  // The full number is shown because the class text that follows is then only "Undefined error
  // value".
  if (!known) IO_WRITE("WARNING: Unknown value for the status variable; value = " + format_i(status, 14), out);
  IO_WRITE(" ", out);
  IO_WRITE("STATUS: The error condition has been classified as:", out);
  IO_WRITE(class_text, out);
}

void IO_RESET_ESCAPE(int32_t& status) {
  if (status == STATUS_USER_ESCAPE && !talvo::stdin_at_end()) IO_STATUS_RESET(status);
}
