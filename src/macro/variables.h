// The internal variables of macros and expressions: defining, reading,
// listing and removing them in the store held by the dialogue state.
//
// Return codes: 0 done; 1 not defined (readers, removal) or table full
// (definition); 2 text pool full; 3 type change refused or 50 texts stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Defines a variable or changes its value. Only the value of the given type
// is read ("i", "l", "r"; "s" and "u" take the first text_length characters
// of the text).
void IO_SET_VARIABLE(std::string_view name, char type, int32_t int_value, bool log_value,
                     float real_value, int text_length, std::string_view text_value,
                     int& return_code, int32_t& status);

// Reads a variable by name: code 1 when it is not defined. For "s" and "u"
// the text and its stored length; for "*" only the type.
void IO_INQ_VARIABLE(std::string_view name, int& return_code, char& type, int32_t& int_value,
                     bool& log_value, float& real_value, int& text_length, std::string& text_value,
                     int32_t& status);

// Reads variable number 1 to count; count is always set. Code 1 outside the
// range.
void IO_INQ_VARNUM(int number, int& count, int& return_code, std::string& name, char& type,
                   int32_t& int_value, bool& log_value, float& real_value, int& text_length,
                   std::string& text_value, int32_t& status);

// The number of the variable of that name, 0 when it is not defined.
int IO_VAR_NUMBER(std::string_view name, int32_t& status);

// Removes a variable; code 1 when it is not defined.
void IO_UNSET_VARIABLE(std::string_view name, int& return_code, int32_t& status);

// Removes text number index from the string table (status 10005 when there
// is no such text). It does not look at the status it is given.
void IO_SET_VARKILLSTR(int index, int32_t& status);
