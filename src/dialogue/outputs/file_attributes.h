// What a file carries besides its bytes (owner, group, permissions and
// access list), given to a new file that takes an old one's place: a file
// replaced, or the copy kept of one.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

namespace talvo {

// The access list of a file beyond its permissions, as the system stores
// it; empty when the file has none or its file system keeps none.
std::string access_list_of(int fd);
std::string access_list_at(const std::string& path);

// Gives the new file open on fd, which now describes, the owner, group,
// permissions and access list of the original, which original and list
// describe (an original without a list leaves the new file none either).
// What the run may not give is named in the warnings returned, with shown
// as the new file's name and original_name as the original's (the same
// for a file replaced), for the caller to give once the new file is in
// place.
std::vector<std::string> keep_attributes(int fd, const struct stat& now, const struct stat& original,
                                         const std::string& list, const std::string& shown,
                                         const std::string& original_name);

// Writes the warnings of keep_attributes on the console.
void say_attributes_not_kept(const std::vector<std::string>& warnings);

}  // namespace talvo
