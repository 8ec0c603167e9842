/*
 * Turns one section of the reciprocal-space map into an image. TVO_RMAP_TRANSFER checks the map
 * and the data array, asks for a section number and passes it to rmap_section_to_image, which sets
 * the image size, fills the pixels through rmap_voxel and derives axes and title from the Miller
 * indices of the volume. The section to offer next is kept in the shared run state, so repeated
 * calls step through the volume.
 */
#include "series/rmap/section_transfer.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"
#include "series/fileseries/series_run.h"
#include "series/rmap/rmap_run_state.h"
#include "series/rmap/volume_file.h"

namespace {

constexpr std::array<const char*, 3> kDirections = {"H indices direction", "K indices direction",
                                                    "L indices direction"};

// The one index (0, 1, 2) in which two hkl triples differ; -1 when they
// differ in none or in more than one.
int single_difference(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  int found = -1;
  for (int c = 0; c < 3; ++c) {
    // The comparison is exact: even a difference due to rounding counts as a change of that index.
    if (b[static_cast<std::size_t>(c)] - a[static_cast<std::size_t>(c)] == 0.0f) continue;
    if (found >= 0) return -1;
    found = c;
  }
  return found;
}

// Axis values of an edge from the lower left-hand corner to the other end,
// used over `voxels` voxels of which the first `count` are filled. One voxel
// has no step: it stays at the corner.
std::string edge_axis(const std::array<float, 3>& ll, const std::array<float, 3>& end, int32_t voxels, int32_t count,
                      std::vector<float>& axis) {
  const int c = single_difference(ll, end);
  if (c < 0) {
    // With no single index to follow, the axis gives pixel centres: 0.5, 1.5, 2.5 and so on.
    for (int32_t i = 1; i <= count; ++i) axis[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
    return "Combined indices direction";
  }
  const auto cc = static_cast<std::size_t>(c);
  // The step spans the voxels of the map, not the filled count, so a section cut short by a small
  // data array keeps its true indices. From 0 to 2 over 5 voxels the step is 0.5, and three filled
  // pixels get 0, 0.5 and 1.
  const float step = voxels > 1 ? (end[cc] - ll[cc]) / static_cast<float>(voxels - 1) : 0.0f;
  for (int32_t i = 1; i <= count; ++i)
    axis[static_cast<std::size_t>(i - 1)] = ll[cc] + static_cast<float>(i - 1) * step;
  return kDirections[cc];
}

}  // namespace

namespace talvo {

void rmap_section_to_image(const TVO_RMAP_STATE& map, int32_t k, IMAGE_RECORD& data, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_RMAP_TRANSFER ")) return;
  // Clipping to the data array keeps the writes in the loop below inside it.
  data.size.x = std::min(map.n1, data.dim.x);
  data.size.y = std::min(map.n2, data.dim.y);
  IO_IMAGE_ROIFULL(data, status);
  for (int32_t j = 1; j <= data.size.y; ++j) {
    for (int32_t i = 1; i <= data.size.x; ++i) {
      data.data[data.index(i, j)] =
          rmap_voxel(map.x, map.y, map.n1, map.n2, i, j, k, map.map.data(), map.normalisation.data());
    }
  }
  data.x_axis_label = edge_axis(map.ll, map.lr, map.n1, data.size.x, data.XAXIS);
  data.y_axis_label = edge_axis(map.ll, map.ul, map.n2, data.size.y, data.YAXIS);

  int plane = -1;
  for (int c = 0; c < 3; ++c) {
    if (map.d[static_cast<std::size_t>(c)] == 0.0f) continue;
    // A second changing index turns the result into 3, which a third leaves as it is: a step of
    // (0, 0, 0.5) gives 2, a step of (1, 1, 0) gives 0 and then 3.
    plane = plane < 0 ? c : 3;
  }
  if (plane >= 0 && plane < 3) {
    const auto c = static_cast<std::size_t>(plane);
    // Section 1 lies on the corner itself: from corner index 1 with step 0.5, section 3 is the
    // plane at 2.
    const float value = map.ll[c] + static_cast<float>(k - 1) * map.d[c];
    static constexpr std::array<const char*, 3> kPlanes = {"Plane H = ", "Plane K = ", "Plane L = "};
    data.title = std::string(trim_blanks(std::string(kPlanes[c]) + format_g(value, 12, 4)));
  } else {
    data.title = "Combined HKL Plane";
  }
  data.z_axis_label = " ";
  data.mask_defined = false;
  data.image_type = 4;
  data.defined = true;
}

}  // namespace talvo

void TVO_RMAP_TRANSFER(const talvo::TVO_RMAP_STATE& map, talvo::IMAGE_RECORD& data, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_RMAP_TRANSFER ")) return;
  if (!map.usable()) {
    talvo::say("WARNING: No usable volume defined");
    return;
  }
  if (!talvo::series_entry_checked(data, "Subroutine TVO_RMAP_TRANSFER ", status)) return;
  int32_t& kept = talvo::rmap_run().transfer_section;
  // The kept number may stem from a volume with more sections. The usable() test above ensures S
  // is at least 1, without which the clamp would have no valid range.
  int32_t k = std::clamp(kept, 1, map.s);
  talvo::macro_graphics().GS_INPI(true, 1, map.s, true, "SECTION TO TRANSFER",
                                  {"Enter number of section / plane to transfer"}, {"Enter integer within given range"},
                                  k, status);
  if (status != talvo::STATUS_GOOD) return;
  k = std::clamp(k, 1, map.s);
  talvo::rmap_section_to_image(map, k, data, status);
  // After the last section the offer wraps round to 1. An escape from the question returns earlier
  // and leaves the kept number alone.
  kept = k + 1 > map.s ? 1 : k + 1;
}
