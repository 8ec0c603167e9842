// Choosing a file or a directory in the graphics window: a page with the
// caller's prompt, the current directory, its sub-directories and its files
// (by type and filter), command buttons and a line for a typed name with
// completion by Tab. Under an input macro, or with no window open, the name
// is read as one typed line instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/system/widgets/selection_page.h"

namespace talvo {

// What the selection chooses (the mode argument).
inline constexpr int32_t GS_SELECT_DIRECTORY = -1;
inline constexpr int32_t GS_SELECT_ANY_NAME = 0;
inline constexpr int32_t GS_SELECT_EXISTING_FILE = 1;
inline constexpr int32_t GS_SELECT_NAME_FROM_INPUT = 2;
inline constexpr int32_t GS_SELECT_OUTPUT_FILE = 3;
inline constexpr int32_t GS_SELECT_NEW_FILE = 4;

// Results of the selection (retstat).
inline constexpr int32_t GS_SELECTION_CHOSEN = 0;
inline constexpr int32_t GS_SELECTION_CANCELLED = 1;
inline constexpr int32_t GS_SELECTION_FAILED = 2;

}  // namespace talvo

// Lets the user choose a name of the mode's kind. file_name is the proposed
// name in (with or without a directory) and the chosen one out: with its
// directory in front when chosen in the window, exactly as typed when read
// as a line. With confirm the choice is confirmed by a yes/no question.
// retstat: 0 chosen, 1 cancelled, 2 the directory could not be listed. A
// maximum below 1 gives 140001, a count outside 0..maximum 140005.
void GS_FILESELECTION(int32_t max_prompt, int32_t num_prompt, const std::vector<std::string>& prompt,
                      int32_t max_info, int32_t num_info, const std::vector<std::string>& info, int32_t mode,
                      bool confirm, int32_t& retstat, std::string& file_name, int32_t& status);

// The longest common beginning of the flagged files (in list order) and
// then the flagged directories; text is left as it is when none is
// flagged. A file-list maximum below 2 gives 140005.
void GS_SUBFILE(const talvo::IO_NAME_LIST& files, const talvo::IO_NAME_LIST& directories, std::string& text,
                int32_t& status);

// The help text of the file selection: in a message box in the fixed-pitch
// font (gui true), else paged on the console. Nothing when the status is
// not good.
void GS_FILESELECTION_HELP(bool gui, int32_t& status);

namespace talvo {
// The lines of that help text.
const std::vector<std::string>& gs_file_selection_help_text();
}  // namespace talvo
