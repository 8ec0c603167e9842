/*
 * Fills the stored colour table with the defaults and calls no driver. The fixed colours go in
 * first and the ramp after them, so the ramp wins where the two ranges overlap.
 */
#include "graphics/lowlevel/default_colours.h"

#include <cmath>

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/workstation_table.h"

using namespace talvo;

namespace {

// Control colours of the image ramp, from black to white.
constexpr float RAMP[13][3] = {
    {0.0f, 0.0f, 0.0f},       {0.0f, 0.0f, 0.6f},     {0.0f, 0.0f, 1.0f},
    {0.78f, 0.78f, 1.0f},     {0.545f, 0.87f, 0.219f}, {0.757f, 0.925f, 0.384f},
    {1.0f, 1.0f, 0.475f},     {1.0f, 0.77f, 0.36f},   {1.0f, 0.749f, 0.0f},
    {0.78f, 0.509f, 0.0f},    {0.8666f, 0.235f, 1.0f}, {0.8666f, 0.61f, 1.0f},
    {1.0f, 1.0f, 1.0f}};

constexpr PG_COLOUR FIXED[8] = {{0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0},
                                {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};

bool in_table(int32_t index) { return index >= 0 && index <= 255; }

}  // namespace

void PG_DEF_COLOURS(int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_DEF_COLOURS V0.2 ")) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  // The ranges come from the driver; entries beyond the table are skipped.
  for (int i = 0; i < 8; ++i) {
    if (in_table(t.device_first + i)) t.colours[t.device_first + i] = FIXED[i];
  }
  const int32_t first = t.image_first;
  const int32_t last = t.image_last;
  // An empty image range gets the fixed colours only.
  if (last < first) return;
  if (last == first) {
    // A one-entry image range: the ramp ends at white.
    if (in_table(first)) t.colours[first] = {1.0f, 1.0f, 1.0f};
    return;
  }
  const int32_t n = last - first + 1;
  const float d = static_cast<float>(last - first);
  for (int32_t i = 0; i < n; ++i) {
    if (!in_table(first + i)) continue;
    // Position i becomes a step k of the range, then a place v on the scale 1 to 13 of the control
    // colours. With 14 entries the first has k = 1 and v = 1.92, a blue of about 0.55; the last
    // has v = 13, white.
    const int32_t k = real_to_nearest_int(static_cast<float>(i + 1) / static_cast<float>(n) * d);
    const float v = static_cast<float>(k) / d * 12.0f + 1.0f;
    int32_t c = real_to_int(v);
    // The limits keep both reads inside RAMP; at c = 13 both colours are the last one.
    if (c < 1) c = 1;
    if (c > 13) c = 13;
    const int32_t c2 = c + 1 > 13 ? 13 : c + 1;
    // The weights add up to 1.
    const float w1 = static_cast<float>(c + 1) - v;
    const float w2 = v - static_cast<float>(c);
    const float* a = RAMP[c - 1];
    const float* b = RAMP[c2 - 1];
    t.colours[first + i] = {a[0] * w1 + b[0] * w2, a[1] * w1 + b[1] * w2, a[2] * w1 + b[2] * w2};
  }
}
