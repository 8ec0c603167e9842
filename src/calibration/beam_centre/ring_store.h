// The store of ring coordinates: the ring searches fill it, the geometry fits
// copy what they need into it, and their residual routines (called back by
// the least-squares engine, whose argument list has no room for the
// coordinates) read it. It lives for the run and keeps its contents between
// commands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dialogue/element_index.h"

namespace talvo {

inline constexpr int32_t RING_STORE_MAX_RINGS = 50;
inline constexpr int32_t RING_STORE_MAX_COORDINATES = 360;

// Per-coordinate arrays are laid out ring by ring: the 360 entries of ring 1
// first, then those of ring 2. Only entries 1 .. NUM_COORDINATES(r) of ring r
// are meaningful.
struct CALIBRATION_RING_COMMON {
  using PerCoordinate = std::array<float, static_cast<std::size_t>(RING_STORE_MAX_COORDINATES) * RING_STORE_MAX_RINGS>;
  using PerRing = std::array<float, RING_STORE_MAX_RINGS>;

  int32_t NUM_RINGS = 0;
  std::array<int32_t, RING_STORE_MAX_RINGS> NUM_COORDINATES{};
  PerCoordinate LINE_X_COORDINATES{};
  PerCoordinate X_COORDINATES{};  // metres
  PerCoordinate LINE_Y_COORDINATES{};
  PerCoordinate Y_COORDINATES{};     // metres
  PerCoordinate RING_INTENSITIES{};  // -1.0 marks an outlier before compaction
  PerRing RING_DSPACINGS{};          // metres
  PerCoordinate RING_AZIMUTHS{};     // radians, anticlockwise from +X
  PerRing RING_RADII{};              // metres

  // Index of coordinate i of ring r, both counted from 1.
  static constexpr std::size_t at(int32_t i, int32_t r) {
    return element(RING_STORE_MAX_COORDINATES, i, r);
  }
};

// The run's one store.
CALIBRATION_RING_COMMON& calibration_rings();

// Sum of the coordinate counts of rings 1 .. rings (0 when rings < 1; rings
// beyond the store count as absent).
int64_t ring_store_total(const CALIBRATION_RING_COMMON& store, int32_t rings);

}  // namespace talvo
