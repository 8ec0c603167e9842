/*
 * Keeps the colours, the image index range and the logarithmic-scaling flag in the one workstation
 * table that pg_table() returns. Loading and cycling change the stored colours and then hand the
 * whole table to the active windows through reload_windows; the nearest-colour search only reads
 * it. The range and scaling setters store their values without calling a driver, so a window gets
 * a new image range with the next reload. Every public routine leaves its outputs and the table
 * untouched when status is bad on entry.
 */
#include "graphics/lowlevel/colour_table.h"

#include <array>
#include <cmath>

#include "graphics/lowlevel/dispatch.h"

using namespace talvo;

namespace {

// Every active window is given the whole device range again.
void reload_windows(int32_t& status) {
  PG_WORKSTATION_TABLE& t = pg_table();
  pg_dispatch_active(
      status, PG_BAD_VALUE, "Subroutine PG_COLOURS V0.1 ",
      [&](int32_t& code) {
        // A missing driver function leaves code at 0, which the walk counts as success.
        if (pg_x11().colours)
          pg_x11().colours(t.device_last, t.device_first, t.device_last, &t.colours[0].red, t.image_first,
                           t.image_last, code);
      },
      [](int32_t&) {});
}

// The ranges are stored unchecked while the table has 256 entries, so an index taken from a range
// is tested here before it is used.
bool valid_index(int32_t index) { return index >= 0 && index <= 255; }

}  // namespace

void PG_COLOURS(int32_t count, int32_t first, int32_t last, const float* table, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_COLOURS V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (count < 1) {
    status_fail(status, PG_EMPTY_COLOUR_TABLE, POSITION);
    return;
  }
  // The source must reach entry last: a count of 10 allows last up to 9. The limit of 255 keeps
  // the writes inside the table.
  if (first < 0 || last < first || last > 255 || last >= count || table == nullptr) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  PG_WORKSTATION_TABLE& t = pg_table();
  for (int32_t i = first; i <= last; ++i) {
    t.colours[i] = {table[3 * i], table[3 * i + 1], table[3 * i + 2]};
  }
  reload_windows(status);
}

void PG_ROTATELUT(int32_t shift, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_ROTATELUT V0.1 ")) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  const int32_t first = t.image_first;
  const int32_t last = t.image_last;
  if (last >= first && valid_index(first) && valid_index(last)) {
    const int32_t n = last - first + 1;
    // The copy is needed because an entry's old colour is still to be read after its place has
    // been written; it also carries over the entries outside the image range.
    std::array<PG_COLOUR, 256> moved = t.colours;
    const int32_t s = shift % n;
    for (int32_t i = 0; i < n; ++i) {
      // The remainder keeps the sign of a negative shift, so n is added. With entries 16 to 19 and
      // a shift of -1, entry 16 gives -1, then 3, and its colour moves to 19.
      int32_t to = (i + s) % n;
      if (to < 0) to += n;
      moved[first + to] = t.colours[first + i];
    }
    t.colours = moved;
  }
  reload_windows(status);
}

void PG_BESTCOLOUR(float red, float green, float blue, int32_t& index, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_BESTCOLOURV0.1 ")) return;
  const PG_WORKSTATION_TABLE& t = pg_table();
  float best = 1.7e38f;
  for (int32_t j = t.device_first; j <= t.device_last; ++j) {
    if (!valid_index(j)) continue;
    const PG_COLOUR& c = t.colours[j];
    // Weighted distance: pure red is 0.3 from black and 0.70 from white, so black wins. Equal
    // distances keep the lower index, and index stays as the caller set it when no entry
    // qualifies.
    const float distance =
        0.3f * std::fabs(red - c.red) + 0.59f * std::fabs(green - c.green) + 0.11f * std::fabs(blue - c.blue);
    if (distance < best) {
      best = distance;
      index = j;
    }
  }
}

void PG_SET_COLOURINDICES(int32_t lower, int32_t upper, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine PG_SET_COLOURINDICES V0.1 ")) return;
  if (!pg_library_open("PG_SET_COLOURINDICES")) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  t.lower_colours = lower;
  t.upper_colours = upper;
}

void PG_INQ_IMAGERANGE(int32_t& first, int32_t& last, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_INQ_IMAGERANGE V0.1 ")) return;
  if (!pg_library_open("PG_INQ_IMAGERANGE")) return;
  const PG_WORKSTATION_TABLE& t = pg_table();
  first = t.image_first;
  last = t.image_last;
}

void PG_SET_IMAGERANGE(int32_t first, int32_t last, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_SET_IMAGERANGE V0.1 ")) return;
  if (!pg_library_open("PG_SET_IMAGERANGE")) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  // Stored as given, even with last below first; PG_ROTATELUT then moves nothing.
  t.image_first = first;
  t.image_last = last;
}

void PG_SET_LOGZSCALING(bool log_z, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_SET_LOGZSCALING V0.1 ")) return;
  if (!pg_library_open("PG_SET_LOGZSCALING")) return;
  PG_WORKSTATION_TABLE& t = pg_table();
  t.log_z = log_z;
}

void PG_INQ_LOGZSCALING(bool& log_z, int32_t& status) {
  if (status_bad_on_entry(status, "Function PG_INQ_LOGZSCALING V0.1 ")) return;
  if (!pg_library_open("PG_INQ_LOGZSCALING")) return;
  const PG_WORKSTATION_TABLE& t = pg_table();
  log_z = t.log_z;
}

void PG_INQ_COLOURMAPPING(int32_t& kind, int32_t& count, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_INQ_COLOURMAPPING V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (!pg_library_open("PG_INQ_COLOURMAPPING")) return;
  // Without an active window kind and count keep the caller's values.
  pg_dispatch_active(
      status, PG_BAD_VALUE, POSITION,
      [&](int32_t& code) {
        if (pg_x11().inq_colourmapping) pg_x11().inq_colourmapping(kind, count, code);
      },
      [](int32_t&) {});
}

void PG_SET_RESOLUTION(int32_t resolution, int32_t& status) {
  static constexpr const char* POSITION = "Subroutine PG_SET_RESOLUTION V0.1 ";
  if (status_bad_on_entry(status, POSITION)) return;
  if (resolution < 1) {
    status_fail(status, PG_BAD_ARGUMENT, POSITION);
    return;
  }
  pg_table().resolution = resolution;
}
