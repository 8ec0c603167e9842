// The image part of the colour table: the eleven master colour tables, their
// names and descriptions, and the interpolation that spreads a master table
// over the image colour indices.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/system/attributes/attribute_store.h"

namespace talvo {

inline constexpr int32_t GS_NUM_COLOUR_TABLES = 11;

// One master table: its name (the choice text and the database value of
// "COLOUR_TABLE"), its description (the help line of the choice) and its
// entries from the lowest intensity to the highest.
struct GS_MASTER_TABLE {
  std::string_view name;
  std::string_view description;
  const GS_RGB* entries;
  int32_t count;
};

// The master table of style 1 to 11.
const GS_MASTER_TABLE& gs_master_table(int32_t style);

// The style number (1 to 11) whose name equals the text without its
// trailing blanks, case kept; 0 when none does.
int32_t gs_colour_table_number(std::string_view text);

}  // namespace talvo

// Fills out[first..last] (out holds out_size entries, counted from 0) by
// spreading the first table_count entries of master (declared with table_max
// entries) over levels colour levels. Checks, output untouched on failure:
// table_max below 1, 140001; table_count outside 1..table_max, or first..last
// not within the output, 140005; first above last, 140013. One level gives
// the whole range the first master colour.
void GS_CAL_COLOURTABLE(int32_t table_max, int32_t table_count, const talvo::GS_RGB* master, int32_t first,
                        int32_t last, int32_t levels, int32_t out_size, talvo::GS_RGB* out, int32_t& status);

// Rebuilds the image colour table of the current colour-table style and loads
// it into the low-level colour table. A style outside 1..11 reloads the table
// as the previous call left it. Nothing is done while the low-level graphics
// are closed.
void GS_COLOURS(int32_t& status);
