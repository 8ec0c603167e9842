// JCPDS version 4 card files: the crystal system, cell, equation-of-state
// constants and reflections of one calibrant phase.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

inline constexpr int JCPDS_MAX_REFLECTIONS = 50;
// Characters of the card name that the pressure calibration keeps.
inline constexpr std::size_t JCPDS_NAME_LENGTH = 10;

// Crystal systems of a card.
inline constexpr int32_t JCPDS_CUBIC = 1;
inline constexpr int32_t JCPDS_TETRAGONAL = 2;
inline constexpr int32_t JCPDS_HEXAGONAL = 3;
inline constexpr int32_t JCPDS_RHOMBOHEDRAL = 4;
inline constexpr int32_t JCPDS_ORTHORHOMBIC = 5;
inline constexpr int32_t JCPDS_MONOCLINIC = 6;
inline constexpr int32_t JCPDS_TRICLINIC = 7;

// One card as the pressure calibration keeps it: the cell (Angstrom and
// degrees), the constants, the Miller indices and intensities. The
// calibration stores the compressed cell volume in volume_at_pressure.
struct JCPDS_CARD {
  bool defined = false;
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float alpha = 0.0f;
  float beta = 0.0f;
  float gamma = 0.0f;
  int32_t symmetry = 0;
  bool eos_defined = false;
  double k0 = 0.0;
  double k0p = 0.0;
  double volume = 0.0;
  double volume_at_pressure = 0.0;
  int32_t num_reflections = 0;
  std::array<int32_t, JCPDS_MAX_REFLECTIONS> h{};
  std::array<int32_t, JCPDS_MAX_REFLECTIONS> k{};
  std::array<int32_t, JCPDS_MAX_REFLECTIONS> l{};
  std::array<float, JCPDS_MAX_REFLECTIONS> intensity{};
};

// Reads the named card file into the card (the work of FIO_IN_JCPDS after
// the file is chosen): card_name becomes the file's base name, cut to
// JCPDS_NAME_LENGTH characters. A problem that stops the reading is
// reported as a warning and stores nothing of the file: the card is left
// undefined and without reflections, its other fields as they were. The
// status stays good.
void read_jcpds_card(std::string_view file_name, std::string& card_name, JCPDS_CARD& card, int32_t& status);

}  // namespace talvo

// Lets the user choose a card file and reads it. The caller judges the
// result by the card's defined flag and symmetry.
void FIO_IN_JCPDS(std::string& card_name, talvo::JCPDS_CARD& card, int32_t& status);
