// Which reader a file is to be read with: the file name's extension first,
// the file's content where an extension is shared by several formats, the
// pairing of header and data files, and a menu of formats when the
// extension says nothing. The result is the name of an input format, the
// text by which the graphical input chooses its reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// file_name may be rewritten: a header file by its data file or the
// reverse, where a format keeps them apart. return_code is 1 when the user
// chose CANCEL in the format menu, 0 otherwise. format_name is written only
// when a format was decided, and left as it was otherwise.
void FIO_FILE_TYPE(std::string& file_name, int32_t& return_code, std::string& format_name, int32_t& status);

namespace talvo {
// The formats of the format menu: the menu item, its help line and the
// format name it sets (empty for the three command items).
struct format_menu_item {
  std::string_view item;
  std::string_view help;
  std::string_view format_name;
};
const std::vector<format_menu_item>& format_menu_items();
}  // namespace talvo
