// The questions that ask for the name of a detector data file: the name is
// asked again after a path that does not translate (and, for the readers
// that open the file at once, after a file that does not open), with
// "Error in opening file, Please retype name".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

// Asks for the name (the given one as default, taken as typed) until it
// translates: true with the translated path in file_name; false when the
// answer is not good (user escape), the status telling why.
bool ask_translated_name(std::string_view prompt, std::string_view help, std::string& file_name, int32_t& status);

// How asking for a file and opening it ended.
enum class asked_open { opened, escaped, failed };

// Asks for the name (upper case, the given one as default) until the file
// opens for reading: opened (file_name the translated path, unit the
// stream's unit), escaped (the answer was not good) or failed (the open
// left a bad status).
// retype_message is the line written before the name is asked again.
asked_open ask_and_open_for_reading(std::string_view prompt, std::string_view help, std::string& file_name,
                                    int32_t& unit, int32_t& status,
                                    std::string_view retype_message = "Error in opening file, Please retype name");

}  // namespace talvo
