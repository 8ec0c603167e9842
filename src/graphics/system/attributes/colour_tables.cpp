/*
 * Builds the image colours from a set of fixed master tables. GS_COLOURS reads the current style
 * and the image index range, lets GS_CAL_COLOURTABLE interpolate the chosen master straight into
 * the table kept in the attribute store, and passes that table on to the low-level graphics. Since
 * the result stays in the store, a later call with a style outside the list can load it again.
 * Style numbers are positions in MASTER_TABLES counted from 1, and both the lookup by number and
 * the lookup by name rest on that order.
 */
#include "graphics/system/attributes/colour_tables.h"

#include <algorithm>
#include <cstddef>

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/colour_attributes.h"

using namespace talvo;

namespace {

constexpr GS_RGB COLOUR_WHEEL[] = {{1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};

constexpr GS_RGB GEOGRAPHICAL[] = {
    {0, 0, 0},           {0, 0, 0.6f},          {0, 0, 1},         {0.78f, 0.78f, 1},    {0.545f, 0.87f, 0.219f},
    {0.757f, 0.925f, 0.384f}, {1, 1, 0.475f},   {1, 0.77f, 0.36f}, {1, 0.749f, 0},       {0.78f, 0.509f, 0},
    {0.8666f, 0.235f, 1}, {0.8666f, 0.61f, 1}, {1, 1, 1}};

// Two entries are enough for a full grey ramp, because the colours between them come from the
// interpolation: halfway, at position 1.5, each component is 0.5.
constexpr GS_RGB GREY_SCALE[] = {{0, 0, 0}, {1, 1, 1}};

constexpr GS_RGB INVERSE_GREY_SCALE[] = {{1, 1, 1}, {0, 0, 0}};

constexpr GS_RGB ORIGINAL[] = {{0, 0, 0}, {1, 0, 1}, {1, 0, 0}, {1, 1, 0},
                               {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 1, 1}};

constexpr GS_RGB PSYCHOLOGICAL[] = {{0, 0, 0},          {0.35f, 0, 0.35f},    {0, 0, 0.4f},      {0, 0, 0.65f},
                                    {0, 0.5f, 0.5f},    {0, 0.5f, 0.1f},      {0.08f, 0.65f, 0.08f},
                                    {0.8f, 0.32f, 0.32f}, {0.9f, 0, 0},       {1, 0.57f, 0.14f},
                                    {1, 1, 0},          {1, 1, 1}};

// Seven ramps from black to magenta, red, yellow, green, cyan, blue and
// white, nine steps of an eighth each.
constexpr std::array<GS_RGB, 63> repeating() {
  constexpr GS_RGB colours[7] = {{1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 1, 1}};
  std::array<GS_RGB, 63> out{};
  for (int block = 0; block < 7; ++block)
    for (int m = 0; m < 9; ++m) {
      // The ninth step, m = 8, gives the full colour and the next block starts at black again, so
      // entry 8 is full magenta and entry 9 is black.
      const float f = static_cast<float>(m) / 8.0f;
      const GS_RGB& c = colours[block];
      out[static_cast<std::size_t>(block * 9 + m)] = {c.red * f, c.green * f, c.blue * f};
    }
  return out;
}
constexpr std::array<GS_RGB, 63> REPEATING = repeating();

constexpr GS_RGB TEMPERATURE[] = {{0, 0, 0}, {0.9f, 0, 0}, {1, 0.57f, 0.14f}, {1, 1, 0}, {1, 1, 1}};

constexpr GS_RGB TRIAL[] = {{0, 0, 0}, {0.5176f, 0, 0.5176f}, {0, 0, 0.6f}, {0, 0.5f, 0}, {0, 1, 0},
                            {1, 1, 0}, {1, 0, 0},             {1, 0.3333f, 0.3333f}, {1, 1, 1}};

// GEOGRAPHICAL from white down to black.
constexpr std::array<GS_RGB, 13> upside_down() {
  std::array<GS_RGB, 13> out{};
  // The 13 and the 12 are tied to the number of entries in GEOGRAPHICAL and must change with it.
  // Entry 0 takes GEOGRAPHICAL[12], which is white.
  for (std::size_t i = 0; i < 13; ++i) out[i] = GEOGRAPHICAL[12 - i];
  return out;
}
constexpr std::array<GS_RGB, 13> UPSIDE_DOWN = upside_down();

constexpr GS_RGB BLACK_PURPLE_WHITE[] = {{0, 0, 0},      {0.35f, 0, 0.35f}, {0.5176f, 0, 0.5176f}, {0.7f, 0, 0.7f},
                                         {1, 0, 0.5f},   {1, 0, 0},         {1, 0.749f, 0},        {1, 0.77f, 0.36f},
                                         {1, 1, 0},      {1, 1, 1}};

// The entry count is taken from the array type, so it cannot drift from the data. Only a pointer
// to the entries is kept, so the array must live as long as the master table; the constants above
// have static storage.
template <std::size_t N>
constexpr GS_MASTER_TABLE table(std::string_view name, std::string_view description, const GS_RGB (&entries)[N]) {
  return {name, description, entries, static_cast<int32_t>(N)};
}
template <std::size_t N>
constexpr GS_MASTER_TABLE table(std::string_view name, std::string_view description,
                                const std::array<GS_RGB, N>& entries) {
  return {name, description, entries.data(), static_cast<int32_t>(N)};
}

// The order fixes the style numbers: COLOUR WHEEL is 1 and BLACK-PURPLE-WHITE is 11. Moving an
// entry changes what an already chosen number means, and changing the spelling of a name stops
// texts with the former spelling from being found.
const std::array<GS_MASTER_TABLE, GS_NUM_COLOUR_TABLES> MASTER_TABLES = {
    table("COLOUR WHEEL", "COLOUR WHEEL (magenta-red-yellow-green-cyan-blue)", COLOUR_WHEEL),
    table("GEOGRAPHICAL", "GEOGRAPHICAL (black-blue-green-grey-yellow-brown-magenta-white)", GEOGRAPHICAL),
    table("GREY-SCALE", "GREY-SCALE (black-white)", GREY_SCALE),
    table("INVERSE GREY-SCALE", "INVERSE GREY-SCALE (white-black)", INVERSE_GREY_SCALE),
    table("ORIGINAL", "ORIGINAL: (black-magenta-red-yellow-green-cyan-blue-white)", ORIGINAL),
    table("PSYCHOLOGIAL", "PSYCHOLOGIAL (\"cold\" colours = low intensity)", PSYCHOLOGICAL),
    table("REPEATING", "REPEATING (as default, but goes black between every colour)", REPEATING),
    table("TEMPERATURE", "TEMPERATURE (black-red-yellow-white)", TEMPERATURE),
    table("TRIAL", "TRIAL: Experimental for developing new colour tables", TRIAL),
    table("UPSIDE DOWN", "UPSIDE DOWN (white-magenta-brown-yellow-grey-green-blue-black)", UPSIDE_DOWN),
    table("BLACK-PURPLE-WHITE", "BLACK-PURPLE-WHITE: Black-Purple-Magenta-Red-Orange-Yellow-White",
          BLACK_PURPLE_WHITE)};

}  // namespace

namespace talvo {

// A style out of range is clamped and not refused: 0 gives the first table and 12 the eleventh.
// Callers that must tell such a style apart have to test it themselves, as GS_COLOURS does.
const GS_MASTER_TABLE& gs_master_table(int32_t style) {
  return MASTER_TABLES[static_cast<std::size_t>(std::clamp(style, 1, GS_NUM_COLOUR_TABLES) - 1)];
}

// Only blanks at the end are dropped, so a leading blank prevents a match. "GREY-SCALE  " gives 3;
// an empty or wholly blank text gives 0.
int32_t gs_colour_table_number(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  text = text.substr(0, end);
  for (int32_t style = 1; style <= GS_NUM_COLOUR_TABLES; ++style)
    if (text == gs_master_table(style).name) return style;
  return 0;
}

}  // namespace talvo

// Works in two steps for each index: its place in the range is rounded to one of the colour
// levels, then that level is turned into a position between two master entries, whose colours are
// mixed. With fewer levels than indices, neighbouring indices share a colour.
void GS_CAL_COLOURTABLE(int32_t table_max, int32_t table_count, const GS_RGB* master, int32_t first, int32_t last,
                        int32_t levels, int32_t out_size, GS_RGB* out, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_CAL_COLOURTABLE ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (table_max < 1) return status_fail(status, GS_BASE + 1, POSITION);
  if (table_count < 1 || table_count > table_max || master == nullptr)
    return status_fail(status, GS_BASE + 5, POSITION);
  // Tested before the bounds, so a reversed range gives 140013 even when it also lies outside the
  // output.
  if (first > last) return status_fail(status, GS_BASE + 13, POSITION);
  if (first < 0 || last >= out_size || out == nullptr) return status_fail(status, GS_BASE + 5, POSITION);

  const int32_t n = last - first + 1;
  // One level has no spread: every index shows the first master colour.
  if (levels == 1) {
    std::fill(out + first, out + last + 1, master[0]);
    return;
  }
  // This is a divisor in the loop and would be 0 for a single level, which is why that case has
  // returned already.
  const float spread = static_cast<float>(levels) - 1.0f;
  const float top = static_cast<float>(table_count - 1);
  // Counting from 1 makes the last index reach the top level exactly. With 4 indices, 5 levels and
  // GREY-SCALE, k = 1 gives level 1, position 1.25 and a grey of 0.25, while k = 4 gives level 4,
  // position 2 and white.
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t level = real_to_nearest_int(static_cast<float>(k) / static_cast<float>(n) * spread);
    const float p = static_cast<float>(level) / spread * top + 1.0f;
    // The position lies in 1..N by construction; the clamp keeps the reads
    // inside the master table whatever the rounding.
    const int32_t j = std::clamp(real_to_int(p), 1, table_count);
    // At the last entry there is no upper neighbour, so the entry is paired with itself; its upper
    // weight is 0 there.
    const int32_t j2 = std::min(j + 1, table_count);
    // The two weights add up to 1: position 1.25 takes 0.75 of entry 1 and 0.25 of entry 2.
    const float low_weight = static_cast<float>(j + 1) - p;
    const float high_weight = p - static_cast<float>(j);
    const GS_RGB& a = master[j - 1];
    const GS_RGB& b = master[j2 - 1];
    out[first + k - 1] = {a.red * low_weight + b.red * high_weight, a.green * low_weight + b.green * high_weight,
                          a.blue * low_weight + b.blue * high_weight};
  }
}

void GS_COLOURS(int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_COLOURS ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!PG_INQ_OPEN(status)) return;
  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, status);
  // Starts as an empty range; if it stayed so, GS_CAL_COLOURTABLE would refuse it with 140013.
  int32_t first = 0;
  int32_t last = -1;
  PG_INQ_IMAGERANGE(first, last, status);
  if (status != STATUS_GOOD) return;
  // A reference, so the interpolation below writes into the store itself. Indices outside first to
  // last keep their former colours.
  std::array<GS_RGB, 256>& kept = gs_store().image_colour_table;
  // This test is needed because gs_master_table clamps: without it style 0 would rebuild the table
  // from style 1 instead of reloading the kept one.
  if (style.table >= 1 && style.table <= GS_NUM_COLOUR_TABLES) {
    const GS_MASTER_TABLE& master = gs_master_table(style.table);
    GS_CAL_COLOURTABLE(master.count, master.count, master.entries, first, last, style.levels,
                       static_cast<int32_t>(kept.size()), kept.data(), status);
    if (status != STATUS_GOOD) return;
  }
  // The low-level call takes plain floats, three to an index in the order red, green, blue: index
  // 2 occupies elements 6 to 8.
  std::array<float, 3 * 256> table{};
  for (std::size_t i = 0; i < kept.size(); ++i) {
    table[3 * i] = kept[i].red;
    table[3 * i + 1] = kept[i].green;
    table[3 * i + 2] = kept[i].blue;
  }
  PG_COLOURS(256, first, last, table.data(), status);
}
