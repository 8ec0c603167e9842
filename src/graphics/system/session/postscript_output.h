// Output of pages to a PostScript file: the file is asked for the first
// time a page is printed, kept open between printed pages on a text unit of
// its own as workstation 2, and finished with its closing comment.
#pragma once

#include <cstdint>
#include <string_view>

namespace talvo {
// The text unit of the PostScript file. The file stays open between printed
// pages while the user goes on reading and writing text files (scans,
// parameters, tables), which take unit 17, so it has a unit no other file
// takes.
inline constexpr int GS_POSTSCRIPT_UNIT = 18;
}  // namespace talvo

// Starts a printed page: asks for the file (in the window when gui is true,
// else at the console) and opens it when none is open; open tells whether
// output now goes to the file. An empty answer leaves output on the window.
void GS_ON_PRINT(bool gui, bool& open, int32_t& status);
// Ends the printed page and switches output back to the window.
void GS_OFF_PRINT(int32_t& status);
// Opens the file and workstation 2 with the device type for the window
// format and the colour flag, unless a file is open. A blank name gives
// 140033; a file that cannot be opened writes a message block and gives
// 11000.
void GS_OPEN_PS(std::string_view file_name, int32_t& status);
// Ends an open file with "% End of PostScript file" and closes it; nothing
// when no file is open.
void GS_CLOSE_PS(int32_t& status);

namespace talvo {
// The PostScript device type for a window format, colour or grey output and
// the page extent of the window.
int32_t gs_postscript_device(int32_t window_format, bool colour, float x_extent, float y_extent);
}  // namespace talvo
