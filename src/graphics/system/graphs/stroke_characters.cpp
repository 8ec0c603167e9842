/*
 * Draws single characters as filled polygons from a built-in glyph table. The scales set by
 * GS_SET_CHAR_SCALING sit in the shared attribute store, and GS_DRAW_CHARACTER reads them back
 * through GS_INQ_CHAR_SCALING on each call, so they must be set before the drawing they are meant
 * for. The character is looked up by name, its polygons are scaled and shifted to the pen, and the
 * pen's x then moves on, so that successive calls with the same x variable write a word. A name
 * without a drawable glyph ends in a console message instead of an error status.
 */
#include "graphics/system/graphs/stroke_characters.h"

#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/system/attributes/attribute_store.h"

using namespace talvo;

namespace {

// Offsets from the pen before scaling. fy is measured from the baseline and may be negative: the
// tail of "g" goes down to -0.5 and that of "p" to -0.7.
struct StrokeVertex {
  float fx;
  float fy;
};

// A glyph: up to two polygons of 3 to 8 vertices, fractions of the scales
// from the pen position, and the advance.
struct Glyph {
  // The lookup key, compared whole and case-sensitively: "A" and "a" are separate glyphs, and
  // "chi" is one name, not three letters.
  const char* name;
  std::vector<std::vector<StrokeVertex>> strokes;
  // In units of the x scale; 0 marks an entry that has no shape and is reported as missing.
  float advance;
};

const std::vector<Glyph>& glyphs() {
  // Built once, on the first call, and shared by reference afterwards. A new polygon must keep to
  // 8 vertices, the size of the buffers in GS_DRAW_CHARACTER.
  static const std::vector<Glyph> table = {
      {" ", {}, 0.45f},
      {"A", {{{0.0f, 0.0f}, {0.35f, 1.2f}, {0.55f, 0.1f}, {0.35f, 0.95f}},
             {{0.137f, 0.5f}, {0.43f, 0.66f}, {0.45f, 0.56f}}}, 0.55f},
      {"a", {{{0.38f, 0.45f}, {0.02f, 0.38f}, {0.12f, 0.0f}, {0.08f, 0.32f}},
             {{0.38f, 0.5f}, {0.3f, 0.2f}, {0.42f, 0.0f}, {0.36f, 0.22f}}}, 0.45f},
      {"B", {{{0.0f, 0.0f}, {0.08f, 1.2f}, {0.45f, 0.95f}, {0.12f, 0.6f}, {0.32f, 0.92f}, {0.06f, 1.05f}},
             {{0.12f, 0.62f}, {0.5f, 0.35f}, {0.02f, 0.0f}, {0.38f, 0.3f}}}, 0.55f},
      {"b", {{{0.0f, 0.0f}, {0.1f, 1.0f}, {0.08f, 0.05f}},
             {{0.05f, 0.4f}, {0.4f, 0.35f}, {0.05f, 0.0f}, {0.3f, 0.25f}}}, 0.45f},
      {"c", {{{0.0f, 0.2f}, {0.5f, 0.65f}, {0.13f, 0.23f}, {0.45f, 0.0f}}}, 0.5f},
      {"d", {{{0.4f, 0.0f}, {0.45f, 1.0f}, {0.5f, 0.98f}, {0.47f, 0.5f}, {0.5f, 0.02f}, {0.44f, 0.0f}},
             {{0.4f, 0.45f}, {0.02f, 0.3f}, {0.35f, 0.0f}, {0.1f, 0.25f}}}, 0.5f},
      {"e", {{{0.02f, 0.3f}, {0.45f, 0.4f}, {0.25f, 0.6f}, {0.05f, 0.35f}},
             {{0.02f, 0.3f}, {0.1f, 0.0f}, {0.45f, 0.08f}, {0.12f, 0.08f}}}, 0.5f},
      {"f", {{{0.1f, 0.0f}, {0.2f, 0.95f}, {0.45f, 1.0f}, {0.16f, 0.9f}},
             {{0.0f, 0.55f}, {0.4f, 0.6f}, {0.4f, 0.55f}, {0.0f, 0.5f}}}, 0.5f},
      {"g", {{{0.45f, 0.45f}, {0.05f, 0.4f}, {0.15f, 0.05f}, {0.1f, 0.35f}},
             {{0.45f, 0.5f}, {0.4f, -0.4f}, {0.0f, -0.5f}, {0.3f, -0.42f}, {0.38f, -0.2f}, {0.4f, 0.45f}}}, 0.6f},
      {"h", {{{0.0f, 0.0f}, {0.1f, 1.0f}, {0.08f, 0.0f}},
             {{0.05f, 0.4f}, {0.4f, 0.5f}, {0.45f, 0.0f}, {0.38f, 0.4f}}}, 0.5f},
      {"i", {{{0.05f, 0.0f}, {0.15f, 0.6f}, {0.12f, 0.0f}},
             {{0.1f, 0.7f}, {0.18f, 0.72f}, {0.2f, 0.8f}, {0.12f, 0.8f}}}, 0.3f},
      {"j", {}, 0.0f},
      {"k", {}, 0.0f},
      {"l", {{{0.2f, 0.0f}, {0.0f, 0.2f}, {0.2f, 0.9f}, {0.1f, 0.2f}}}, 0.3f},
      {"m", {}, 0.0f},
      {"n", {{{0.0f, 0.0f}, {0.05f, 0.6f}, {0.08f, 0.0f}},
             {{0.04f, 0.45f}, {0.35f, 0.6f}, {0.45f, 0.0f}, {0.33f, 0.5f}}}, 0.5f},
      {"o", {{{0.2f, 0.6f}, {0.0f, 0.3f}, {0.2f, 0.0f}, {0.08f, 0.3f}},
             {{0.2f, 0.6f}, {0.38f, 0.3f}, {0.2f, 0.0f}, {0.3f, 0.3f}}}, 0.4f},
      {"p", {{{0.05f, -0.7f}, {0.1f, 0.6f}, {0.15f, -0.7f}, {0.1f, -0.6f}},
             {{0.1f, 0.5f}, {0.5f, 0.4f}, {0.1f, 0.05f}, {0.4f, 0.3f}}}, 0.6f},
      {"q", {}, 0.0f},
      {"r", {{{0.0f, 0.0f}, {0.1f, 0.6f}, {0.5f, 0.6f}, {0.1f, 0.45f}}}, 0.6f},
      {"s", {{{0.4f, 0.55f}, {0.05f, 0.5f}, {0.3f, 0.3f}, {0.0f, 0.05f}, {0.35f, 0.1f}, {0.1f, 0.45f}}}, 0.5f},
      {"t", {{{0.1f, 0.0f}, {0.15f, 0.95f}, {0.2f, 0.9f}, {0.18f, 0.05f}},
             {{0.0f, 0.6f}, {0.35f, 0.62f}, {0.35f, 0.55f}, {0.0f, 0.55f}}}, 0.4f},
      {"u", {{{0.0f, 0.6f}, {0.1f, 0.0f}, {0.35f, 0.6f}, {0.12f, 0.1f}}}, 0.4f},
      {"v", {{{0.0f, 0.6f}, {0.15f, 0.0f}, {0.35f, 0.6f}, {0.15f, 0.15f}}}, 0.4f},
      {"w", {}, 0.0f},
      {"x", {{{0.0f, 0.0f}, {0.55f, 0.6f}, {0.05f, 0.05f}}, {{0.0f, 0.6f}, {0.3f, 0.0f}, {0.05f, 0.55f}}}, 0.3f},
      {"y", {{{0.0f, 0.6f}, {0.15f, 0.0f}, {0.12f, 0.2f}}, {{0.35f, 0.95f}, {0.1f, 0.0f}, {0.18f, 0.05f}}}, 0.35f},
      {"z", {}, 0.0f},
      {"2", {{{0.05f, 0.7f}, {0.3f, 0.95f}, {0.55f, 0.75f}, {0.1f, 0.08f}, {0.6f, 0.1f}, {0.6f, 0.0f}, {0.0f, 0.0f},
              {0.45f, 0.7f}}}, 0.6f},
      {"chi", {{{0.0f, -0.1f}, {0.2f, 0.3f}, {0.5f, 0.9f}, {0.6f, 0.9f}, {0.55f, 0.85f}, {0.3f, 0.45f},
                {0.1f, -0.05f}, {0.05f, -0.1f}},
               {{0.05f, 0.9f}, {0.3f, 0.4f}, {0.55f, -0.1f}, {0.28f, 0.35f}}}, 0.6f},
  };
  return table;
}

// The warning for a letter that has no glyph.
std::string missing_message(const std::string& name) {
  // The names tested here are the table's entries with advance 0; giving one of them a shape and
  // an advance makes its message unreachable.
  if (name == "j" || name == "k") return "WARNING: Letter not available";
  if (name == "m") return "WARNING: Letter m not available";
  if (name == "q") return "WARNING: Letter q not available";
  if (name == "w") return "WARNING: w Letter not available";
  if (name == "z") return "WARNING: Letter z not available";
  // Reached by names with no table entry at all, such as "C" or "3".
  return "WARNING: Letter or character not available";
}

}  // namespace

void GS_SET_CHAR_SCALING(float x_scale, float y_scale, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_SET_CHAR_SCALING ")) return;
  gs_store().char_x_scale = x_scale;
  gs_store().char_y_scale = y_scale;
}

// With a bad status on entry both outputs keep the caller's values.
void GS_INQ_CHAR_SCALING(float& x_scale, float& y_scale, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INQ_CHAR_SCALING ")) return;
  x_scale = gs_store().char_x_scale;
  y_scale = gs_store().char_y_scale;
}

void GS_DRAW_CHARACTER(std::string_view character, float& x, float y, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine GS_DRAW_CHARACTER ";
  if (status_bad_on_entry(status, POSITION)) return;
  float xs = 0.0f;
  float ys = 0.0f;
  GS_INQ_CHAR_SCALING(xs, ys, status);
  // Compared as a blank-padded text: trailing blanks do not count, and a
  // blank text is the blank.
  std::string name(trim_blanks(character));
  // Selects the blank glyph, which has no polygons and only moves the pen.
  if (name.empty()) name = " ";
  for (const Glyph& g : glyphs()) {
    if (name != g.name) continue;
    // Leaves the search for the warning below, so x stays put.
    if (g.advance == 0.0f) break;
    for (const std::vector<StrokeVertex>& stroke : g.strokes) {
      float px[8];
      float py[8];
      const int32_t n = static_cast<int32_t>(stroke.size());
      for (int32_t i = 0; i < n; ++i) {
        // With the pen at (2, 1) and both scales 10, the vertex (0.35, 1.2) of "A" lands at (5.5,
        // 13).
        px[i] = x + stroke[static_cast<std::size_t>(i)].fx * xs;
        py[i] = y + stroke[static_cast<std::size_t>(i)].fy * ys;
      }
      PG_FILLAREA(n, px, py, status);
      // A failed fill ends the character before the pen moves; polygons already filled are not
      // undone.
      if (status != STATUS_GOOD) return IO_STATUS_SAVE(POSITION);
    }
    // Done once after the last polygon, because every polygon is placed from the same pen
    // position. "A" at x = 2 with x scale 10 leaves x at 7.5.
    x += g.advance * xs;
    return;
  }
  // Only the message tells of the missing glyph; status is not changed here, so a caller can go on
  // with the next character.
  say(missing_message(name));
}
