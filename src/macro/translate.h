// Line translation: every answer passes through it before a prompt looks at
// it. Comments are removed, continuation lines joined, assignments carried
// out and quoted texts and variable names replaced by their values.
#pragma once

#include <cstdint>
#include <string>

// The reply in line is replaced by the translated text and length by its
// length. After an assignment the status is 0x80000002 (no answer given).
// Return code: 0 assignment made or variable substituted; 1 not a variable;
// 2 a misplaced "=" or no name before it; otherwise the evaluator's or the
// variable store's code. It is not set for an empty or a quoted reply.
void IO_TRANSLATE(int& length, std::string& line, int& return_code, int32_t& status);
