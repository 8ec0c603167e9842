// Directory listing and navigation for the file selection: the names of one
// directory packed end to end into one buffer, selected by extension and by
// wildcard, ordered by name; and a typed path applied to the current
// directory.
//
// A packed name list: the buffer's size is its capacity; start[i-1] holds the
// 1-based buffer position where name i begins (start[n] is one past the last
// name); selection[i-1] tells whether name i is shown; order[k-1] is the
// number (1-based) of the k-th shown name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Return codes of the listing.
namespace talvo {
inline constexpr int LIST_OK = 0;
inline constexpr int LIST_CANNOT_OPEN = 1;
inline constexpr int LIST_TOO_MANY = 2;
inline constexpr int LIST_BUFFER_FULL = 3;
inline constexpr int LIST_CANNOT_ENTER = 4;
}  // namespace talvo

// The file list of a directory: listed, selected by the types (extensions
// without dot; none selects all), filtered by the wildcard pattern (blank:
// no filter) and ordered.
void IO_LISTFILES(std::string_view directory, int max_names, int max_types, int num_types,
                  const std::vector<std::string>& types, std::string_view filter, int& return_code, int& n,
                  std::vector<bool>& selection, int& num_selected, std::vector<int32_t>& order,
                  std::vector<int32_t>& start, std::string& buffer, int32_t& status);

// The files (or the sub-directories) of a directory, "." and ".." excluded.
// A blank directory lists no files and, as directories, the roots.
void IO_DIRECTORY(bool files_wanted, std::string_view directory, int max_names, int& return_code, int& n,
                  std::vector<int32_t>& start, std::string& buffer, int32_t& status);

// Selects, in addition, the names whose extension is the type.
void IO_FILESTYPE(int max_names, int n, const std::vector<int32_t>& start, const std::string& buffer,
                  std::string_view type, std::vector<bool>& selection, int& num_selected, int32_t& status);

// Whether the name's extension (after its last ".", which is neither first
// nor last) equals the type exactly.
void IO_FILETYPE(std::string_view file_name, std::string_view type, bool& matches, int32_t& status);

// Keeps selected only the selected names that match the pattern.
void IO_FILESMATCH(int max_names, int n, const std::vector<int32_t>& start, const std::string& buffer,
                   std::string_view pattern, std::vector<bool>& selection, int& num_selected, int32_t& status);

// Wildcard match: "*" stands for any run of characters; case matters.
void IO_STRINGMATCH(std::string_view text, std::string_view pattern, bool& matches, int32_t& status);

// The selected names' numbers in ascending order of their first 132
// characters.
void IO_FILESORDER(int max_names, int n, const std::vector<int32_t>& start, const std::string& buffer,
                   int num_selected, const std::vector<bool>& selection, std::vector<int32_t>& order,
                   int32_t& status);

// Applies a typed path ("..", ".", absolute, relative, a file name) to the
// directory. Return code 0 done, 1 the path does not exist or climbs above
// the top, 2 a malformed ".." part. A file name leaves its directory as the
// directory and its name as the typed path, with file named set.
void IO_CHANGEDIR(std::string& directory, std::string& typed_path, int& return_code, bool& file_named,
                  int32_t& status);

namespace talvo {
// Name i (1-based) of a packed list; empty when the list does not hold it.
std::string packed_name(int i, int n, const std::vector<int32_t>& start, const std::string& buffer);
}  // namespace talvo
