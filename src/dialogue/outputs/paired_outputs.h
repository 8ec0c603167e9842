// Outputs written as a pair of files, the data and a header that describes
// them (a binary dump and its ".info" file, a BSL header and its data
// file): the two take their places together, so that a failure never
// leaves new data beside an old header that describes another file, nor a
// new header beside old data.
#pragma once

#include "dialogue/outputs/replace_file.h"

namespace talvo {

// Which file of a pair could not take its place; none when both did.
enum class pair_failure { none, data, header };

// Puts both files of a pair in place: the data first, then the header.
// Both replacements hold whole files, written and closed and not yet
// committed. When the data cannot take their place, the header's
// temporary goes and both files stay as they were; when the header cannot,
// the old data file is put back (data that had no file before go again),
// so that both stay as they were too. errno tells why a file failed. A
// file written into a device or a stream cannot be taken back: the other
// still follows the rule.
pair_failure commit_pair(file_replacement& data, file_replacement& header);

}  // namespace talvo
