/*
 * Reads the graphics options of the command line into the shared attribute store. Arguments are
 * upper-cased, trimmed and compared with the known names; colours and print flags are stored at
 * once, while landscape is noted and applied after the loop. Unknown arguments are passed over
 * without a message.
 */
#include "graphics/system/session/graphics_options.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/dialogue_options.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "dialogue/text/tokens.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/window_format.h"

using namespace talvo;

namespace {

constexpr int MAX_ARGUMENTS = 20;
constexpr std::size_t ARGUMENT_LENGTH = 80;

bool starts_with(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The number after an option's name sets both colour indices, kept within
// 16 to 256; a text that is no integer is reported and changes nothing.
void read_colours(const std::string& argument, std::size_t name_length, int32_t& status) {
  // The start is limited to the argument's length, as substr throws when it begins beyond the end.
  const std::string_view rest = std::string_view(argument).substr(std::min(name_length, argument.size()));
  bool success = false;
  int32_t value = 0;
  IO_TOKTI(rest, success, value, status);
  if (!success) {
    IO_WRITE("WARNING: Bad command line option", status);
    return;
  }
  // For example, 8 becomes 16, 64 stays and 300 becomes 256.
  value = std::clamp(value, 16, 256);
  gs_store().colour_lower = value;
  gs_store().colour_upper = value;
}

}  // namespace

void GS_MSET_OPTIONS(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_MSET_OPTIONS ")) return;
  int count = 0;
  std::vector<std::string> arguments;
  IO_GETARGS(MAX_ARGUMENTS, count, arguments, status);
  if (status != STATUS_GOOD) return;
  // The smallest of the three bounds keeps the index inside the vector even if count exceeds the
  // entries delivered.
  const int available = std::min<int>(std::min(count, MAX_ARGUMENTS), static_cast<int>(arguments.size()));
  bool landscape = false;
  // Entry 0 is skipped; options are looked for from entry 1 on.
  for (int i = 1; i < available; ++i) {
    std::string argument;
    IO_UPPERCASE(argument, std::string_view(arguments[i]).substr(0, std::min(arguments[i].size(), ARGUMENT_LENGTH)));
    argument = std::string(trim_blanks(argument));
    if (argument == "LANDSCAPE" || argument == "-LANDSCAPE" || argument == "+LANDSCAPE" || argument == "LAND" ||
        argument == "-LAND" || argument == "+LAND") {
      landscape = true;
    } else if (starts_with(argument, "-COLOURS") || starts_with(argument, "+COLOURS")) {
      // The long name must be tested first: "-COLOURS64" also starts with "-COL", and would then
      // leave "OURS64" to be read as the number.
      read_colours(argument, 8, status);
    } else if (starts_with(argument, "-COL") || starts_with(argument, "+COL")) {
      read_colours(argument, 4, status);
    } else if (starts_with(argument, "-DFORM") || starts_with(argument, "+DFORM")) {
      gs_store().form_print = true;
    } else if (starts_with(argument, "-DMENU") || starts_with(argument, "+DMENU")) {
      gs_store().menu_print = true;
    }
  }
  // Applied once, however often the option is repeated.
  if (landscape) GS_MSET_LANDSCAPE(status);
}

void GS_MSET_LANDSCAPE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_MSET_LANDSCAPE ")) return;
  // The page is 1.0 wide and 0.7071 high, so the regions set below must end within these limits.
  // The menu takes the right tenth and the GUI region the bottom strip up to it.
  GS_SET_WINDOWFORMAT(GS_FORMAT_LANDSCAPE, 1.0f, 0.7071f, status);
  GS_SET_GPP(0.1f, 0.1f, 0.8f, 0.6571f, status);
  const talvo::GS_KEY& key = gs_store().key;
  // Only the key's rectangle changes; its draw and frame settings are passed back as stored.
  GS_SET_KEY(key.draw, 0.7071f, 0.1f, 0.9f, 0.6071f, key.frame, status);
  GS_SET_MESSAGE(0.0f, 0.0f, 1.0f, 0.7071f, status);
  GS_SET_GUIREGION(0.0f, 0.0f, 0.9f, 0.1f, status);
  GS_SET_MENUREGION(0.9f, 0.0f, 1.0f, 0.7071f, status);
}
