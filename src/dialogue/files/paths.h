// File names and paths: pure text operations on file names (delimiter,
// extension, directory part, base name, default output names, parent
// directory) and the translation of a leading "~" into a home directory.
// Results are returned without trailing blanks; a blank result is empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "\" on WINDOWS, "/" on every other system.
void IO_DIR_DELIMITER(char& delimiter, int32_t& status);
// The text after the last "." of the name; blank when there is none or the
// name ends with it.
void IO_EXTENSION(std::string_view file_name, std::string& extension, int32_t& status);
// The name with its extension replaced or added; the return code is 0.
void IO_FILEEXTENSION(std::string_view file_name, std::string_view new_extension, int& return_code,
                      std::string& new_file_name, int32_t& status);
// The text before the last "."; blank for ".name" and for a blank name.
void IO_NOEXTENSION(std::string_view file_name, std::string& name, int32_t& status);
// The text after the last delimiter.
void IO_NODIRPATH(std::string_view file_name, std::string& name, int32_t& status);
// The text up to and including the last delimiter.
void IO_DIRPATH(std::string_view file_name, std::string& directory, int32_t& status);
// The name without directory and without extension.
void IO_BASENAME(std::string_view file_name, std::string& base_name, int32_t& status);
// Default output name: mode 1 keeps the directory, other modes drop it; the
// extension text is appended; a blank result gives the default.
void IO_OUTFILE(int mode, std::string_view input_file, std::string_view extension,
                std::string_view default_name, std::string& output_file, int32_t& status);
// Parent directory; return code 1 when already at the top.
void IO_UP_DIRECTORY(std::string& directory, int& return_code, int32_t& status);
// Leading blanks removed and a leading "~" or "~user" expanded. Return code 2
// when the result does not fit into a file-name text, 3 or 4 from the user
// part, non-zero when the home directory cannot be found.
void IO_TRANS_PATH(std::string_view path, int& return_code, std::string& translated, int32_t& status);
// Home directory of "~" (the current user) or "~name".
void IO_USERPATH(std::string_view user_text, int& return_code, std::string& home, int32_t& status);
// Home directory of the named user.
void IO_HOMEDIR(std::string_view user_name, int& return_code, std::string& home, int32_t& status);

namespace talvo {

// The longest file name the system takes (its path limit less the end
// byte); the translation refuses a longer name rather than cut it.
inline constexpr std::size_t FILE_NAME_LENGTH = 4095;

// The longest answer line kept: one more than the longest file name, so a
// longer typed name is seen to be too long and refused, never cut to a
// shorter name that the system would take.
inline constexpr std::size_t ANSWER_LINE_LENGTH = FILE_NAME_LENGTH + 1;

// True when the build's system name is "WINDOWS".
bool windows_system();

}  // namespace talvo
