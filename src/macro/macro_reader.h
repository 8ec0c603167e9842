// The macro interpreter: reads input-macro lines, carries out the statements
// among them (DO, END DO, IF, ELSE, END IF, WRITE, PRINTF, %SLEEP) and
// returns the first line that answers a prompt.
//
// Statuses: 11001 the macro file is used up (or cannot be read); 11007 a DO
// nested deeper than 20 or an END DO without an open loop; 11013 the start
// value of a DO is not an integer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "macro/macro_state.h"

void IO_READ_MACRO(int unit, std::string& line, int32_t& status);

// The statements, each given the line's tokens (the keyword first; at most
// 10 tokens of 20 characters).
void IO_DO_STATEMENT(int max_tokens, int num_tokens, const std::vector<std::string>& tokens, int max_depth,
                     std::array<talvo::DoLevel, talvo::MacroState::MAX_DO_DEPTH>& do_table, int32_t& status);
void IO_ENDDO_STATEMENT(int unit, int max_depth,
                        std::array<talvo::DoLevel, talvo::MacroState::MAX_DO_DEPTH>& do_table, int32_t& status);
void IO_IF_STATEMENT(int line_count, const std::string& line, int32_t& if_level, bool& skipping,
                     int32_t& skip_level, int32_t& status);
void IO_WRITE_STATEMENT(int max_tokens, int num_tokens, const std::vector<std::string>& tokens, int32_t& status);
