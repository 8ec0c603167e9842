// Status values, the error position and the error report.
//
// Every routine takes the status (int32_t&) as its last argument. A routine
// entered with a status that is not good records its position text and
// returns; a routine that fails sets module base + error class, records its
// position text and returns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

// The three special status values.
inline constexpr int32_t STATUS_GOOD = static_cast<int32_t>(0x80000001u);
inline constexpr int32_t STATUS_NO_RESPONSE = static_cast<int32_t>(0x80000002u);
inline constexpr int32_t STATUS_USER_ESCAPE = 0x7FFFFFFF;

// Module bases of the error values.
inline constexpr int32_t IO_BASE = 10000;
inline constexpr int32_t MA_BASE = 20000;
inline constexpr int32_t TVO_BASE = 110000;
inline constexpr int32_t PG_BASE = 130000;
inline constexpr int32_t GS_BASE = 140000;
inline constexpr int32_t FIO_BASE = 180000;

// Length of the error position text.
inline constexpr std::size_t IO_ERROR_POSITION_LENGTH = 132;

}  // namespace talvo

// Stores the position text when no position is stored since the last reset.
void IO_STATUS_SAVE(std::string_view position);

// Sets the status good and blanks the error position; the first call of the
// run also initialises the dialogue state.
void IO_STATUS_RESET(int32_t& status);

// The end of one turn of a menu loop: a user escape is taken back, so that
// the menu is shown again, unless the input has ended. Then the escape
// stands, and the loop ends as on an exit instead of asking for ever.
void IO_RESET_ESCAPE(int32_t& status);

int32_t IO_STATUS_GOOD();

// The error class of a status (absolute value modulo 10000); the three special
// values are returned unchanged.
int32_t IO_STATUS_ERRNUM(int32_t status);

// Writes the explanation of a status to the console (and the log): an error
// by its module and class, the user escape and the input used up without a
// response in words.
void IO_STATUS_REPORT(int32_t status);

namespace talvo {

// The entry check of every routine: true (after recording the position text)
// when the routine was entered with a bad status and must return at once.
inline bool status_bad_on_entry(const int32_t& status, std::string_view position) {
  if (status == STATUS_GOOD) return false;
  IO_STATUS_SAVE(position);
  return true;
}

// Sets an error value and records the routine's position text.
inline void status_fail(int32_t& status, int32_t value, std::string_view position) {
  status = value;
  IO_STATUS_SAVE(position);
}

// The stored error position (132 characters, blank-padded).
const std::string& io_error_position();

// Module and class texts of the report (exposed for tests and callers that
// show them in a message box).
std::string io_status_module_text(int32_t status);
std::string io_status_class_text(int32_t status, bool& known);

// For tests: back to the start of a run (first-call flag set again).
void io_status_reset_for_tests();

}  // namespace talvo
