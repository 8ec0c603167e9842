// The macro language as the dialogue's input routines see it: one entry per
// routine that the line reader and the command-line options call, in the
// routine's argument order. Libraries below the macro language define its
// internal variables through the same table.
//
// The macro language fills the table with its routines when the program
// starts (install_macro_input_source); the dialogue itself does not link the
// macro language. An empty entry behaves as a dialogue without macros: the
// translation leaves the line as it is, reading finds the input macro ended,
// closing it only drops the dialogue's flag, and opening a macro or defining
// a variable does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

struct IO_INPUT_SOURCE {
  // The next line of the macro open on a unit.
  void (*read_macro)(int unit, std::string& line, int32_t& status) = nullptr;
  void (*open_inmacro)(bool prompt, std::string& file_name, int32_t& status) = nullptr;
  void (*close_inmacro)(int32_t& status) = nullptr;
  // Variables and expressions of a typed or macro line replaced by values.
  void (*translate)(int& length, std::string& line, int& return_code, int32_t& status) = nullptr;
  void (*set_variable)(std::string_view name, char type, int32_t int_value, bool log_value, float real_value,
                       int text_length, std::string_view text_value, int& return_code, int32_t& status) = nullptr;
};

// The input source of the run.
IO_INPUT_SOURCE& io_input_source();

// Ends the input macro; without the macro language only the dialogue's flag
// drops.
void io_close_input_macro(int32_t& status);

// True while the answers come from a macro file: not under "-com" alone,
// whose plain reads of standard input answer as a macro does, and in whose
// place a macro file may run.
bool macro_file_answers();

// The end marker of a macro file, the marker that older files end with, and
// the start of a comment line.
inline constexpr const char* MACRO_END_MARKER = "%!*\\ END OF IO MACRO FILE";
inline constexpr const char* MACRO_OLD_END_MARKER = "%!*\\ END OF NUVA_IO MACRO FILE";
inline constexpr const char* MACRO_COMMENT = "%!*\\";
// True when the line ends a macro (either form of the end marker).
bool is_macro_end_marker(std::string_view line);

// The line that stands in a recorded macro for an empty answer, the user
// taking a prompt's default: blank lines of a macro are skipped, so an empty
// line would leave the prompt to the next answer. Read from an input macro,
// it answers the prompt as an empty answer does; an older reader takes it
// for a comment.
inline constexpr const char* MACRO_DEFAULT_ANSWER = "%!*\\ DEFAULT ANSWER";
// True when the macro line, without its trailing blanks, is that line.
bool is_macro_default_answer(std::string_view line);
// While recording, the answer as one line of the recorded macro (without
// trailing blanks); an empty answer as the default-answer line.
void record_answer(std::string_view answer);

}  // namespace talvo
