// The display of the pressure calibration: the spectrum as a graph with the
// diffraction lines of the calibrant cards at the sample pressure, and a
// legend with the pressure, the wavelength and the compressed cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fileio/text/jcpds_input.h"

// The graph of the spectrum (masked points marked), then the overlay. A bad
// record gives 140000 + its fault; nothing is drawn while the graphics are
// closed.
void TVO_PLOT_PRES(const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment, int32_t max_cards,
                   int32_t num_cards, const std::vector<std::string>& names, std::vector<talvo::JCPDS_CARD>& cards,
                   double pressure, float baseline, int32_t& status);

// The lines of every card in colours 3, 4, ... and the legend. max_cards
// below 1 gives 140001, num_cards above max_cards (or above the cards held)
// 140005.
void TVO_DRAW_PRESCAL(const talvo::EXPERIMENT_RECORD& experiment, int32_t max_cards, int32_t num_cards,
                      const std::vector<std::string>& names, std::vector<talvo::JCPDS_CARD>& cards, double pressure,
                      float baseline, int32_t& status);

// The lines of one card in the current line colour, standing on the
// baseline (a fraction of the graph's Y range) with heights of the
// reflections' relative intensities; a, b and c receive the compressed cell.
void TVO_DRAW_PRESCAL2(const talvo::EXPERIMENT_RECORD& experiment, talvo::JCPDS_CARD& card, double pressure,
                       float baseline, float& a, float& b, float& c, int32_t& status);
