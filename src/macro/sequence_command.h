// The keyboard command "SEQUENCE": runs one input macro once per value of an
// integer counter that works like a DO loop, re-defining "##COUNT" and up to
// 20 chosen variables before every pass. The keyboard interpreter calls it
// once for the user, who answers its questions and starts the first pass,
// and again each time the macro of a pass has ended (sequence mode set),
// which starts the next pass or ends the sequence.
#pragma once

#include <cstdint>
#include <string>

// macro_name is the interpreter's input macro file name, default and result.
void TVO_SEQUENCE(std::string& macro_name, int32_t& status);

// Asks the type of a variable from a menu: "i", "l", "r" or "s". With
// with_default the current type gives the default choice.
void TVO_INP_DATATYPE(bool with_default, char& type, int32_t& status);

namespace talvo {

// The text a string variable of a sequence takes for a counter value: false
// when the number does not fit the fixed number of digits.
struct SequenceVariable;
bool sequence_text_value(const SequenceVariable& variable, int32_t number, std::string& text);

// The integer and real values of a variable for a counter value.
void sequence_number_values(const SequenceVariable& variable, int32_t count, int32_t& n, float& r);

}  // namespace talvo
