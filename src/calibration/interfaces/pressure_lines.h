// Positions of a calibrant card's diffraction lines at a sample pressure:
// the zero-pressure cell shrunk by the card's equation of state, then the
// d-spacing and 2-theta angle of each reflection.
#pragma once

#include <cstdint>
#include <vector>

#include "fileio/text/jcpds_input.h"

namespace talvo {

struct PRESSURE_LINE {
  int32_t reflection = 0;  // index into the card's reflections, from 0
  double d_spacing = 0.0;  // Angstroms
  double two_theta = 0.0;  // degrees
};

struct PRESSURE_LINES {
  float a = 0.0f;  // compressed cell edges (Angstroms)
  float b = 0.0f;
  float c = 0.0f;
  bool triclinic = false;
  // Reflections with a diffraction angle; a reflection whose d-spacing is
  // below half the wavelength, or a cell that cannot be formed, has none.
  std::vector<PRESSURE_LINE> lines;
};

// Whether the card's zero-pressure cell can be formed (finite, positive
// edges for its crystal system); triclinic cells never can.
bool card_cell_usable(const JCPDS_CARD& card);

// Works out the compression at the pressure (GPa), stores the compressed
// volume in the card, and the lines for the wavelength (metres). A failure
// of the equation of state gives its status and no lines. A card without
// reflections has its volume stored and nothing else worked out.
PRESSURE_LINES pressure_lines(JCPDS_CARD& card, double pressure, double wavelength, int32_t& status);

}  // namespace talvo
