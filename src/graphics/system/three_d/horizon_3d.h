// The rows of a 3-D line plot against the upper horizon of the rows in
// front of them: each row is drawn only where it rises above that horizon,
// and the horizon becomes the upper envelope of both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace talvo {

// One point of a horizon or a row.
struct GS_PROFILE_POINT {
  float x;
  float y;
};

// A horizon with what is known of its segments: kept[k] is 1 where the
// segment from point k to point k + 1 is known to give back its end
// points' heights, bit for bit, where it is read at them (a pure property
// of the two points); 0, or no entry, where that is not known.
//
// blocks[b] sums up the eight segments from point 8b to point 8b + 8: the
// lowest height of their nine points where all eight are known to give
// back their end points, else minus infinity (and no entry for a block not
// summed up). A walk along the horizon passes a block lying well above a
// row with one comparison.
struct GS_HORIZON {
  std::vector<GS_PROFILE_POINT> points;
  std::vector<uint8_t> kept;
  std::vector<float> blocks;
};

// The visible pieces of a row against the horizon of the rows in front of
// it (pairs of points, each pair a line), and the new horizon: the upper
// envelope of both over the row's span and two closing points far below
// after it. Rows further back start further right, so the old horizon
// before the row's start is left out of the new one: no later row reads
// it. Row and horizon are walked together, once each; the return is how
// many times the place of a horizon point was read, the measure of that
// work.
std::size_t gs_hide_row(const std::vector<GS_PROFILE_POINT>& row, const GS_HORIZON& horizon, float low, float reach,
                        std::vector<GS_PROFILE_POINT>& pieces, GS_HORIZON& next);
// The same for a horizon of which nothing is known.
std::size_t gs_hide_row(const std::vector<GS_PROFILE_POINT>& row, const std::vector<GS_PROFILE_POINT>& horizon,
                        float low, float reach, std::vector<GS_PROFILE_POINT>& pieces,
                        std::vector<GS_PROFILE_POINT>& next);

}  // namespace talvo
