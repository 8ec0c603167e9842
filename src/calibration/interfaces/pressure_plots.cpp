/*
 * Overlays calibrant diffraction lines on a graph of measured data. The entry point checks the
 * image record, draws the graph, then passes the cards on; each card goes through the
 * pressure_lines calculation and comes out as vertical strokes placed by 2-theta. The compressed
 * cell edges come back through reference arguments and are kept until the strokes are drawn, when
 * they fill the legend. One status value runs through the whole chain: once it is bad, the
 * remaining cards and the legend are skipped.
 */
#include "calibration/interfaces/pressure_plots.h"

#include <algorithm>

#include "calibration/interfaces/pressure_lines.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/widgets/warning_boxes.h"

namespace {
constexpr const char* kPlotPosition = "Subroutine TVO_PLOT_PRES V0.2";
constexpr const char* kDrawPosition = "Subroutine TVO_DRAW_PRESCAL V0.2";
constexpr int32_t kGraphicsBase = 140000;
// Text alignment: left, baseline.
constexpr int32_t kAlignLeft = 1;
constexpr int32_t kAlignBase = 4;
}  // namespace

void TVO_DRAW_PRESCAL2(const talvo::EXPERIMENT_RECORD& experiment, talvo::JCPDS_CARD& card, double pressure,
                       float baseline, float& a, float& b, float& c, int32_t& status) {
  using namespace talvo;
  if (status != STATUS_GOOD) return;
  float x_min = 0.0f;
  float y_min = 0.0f;
  float x_max = 0.0f;
  float y_max = 0.0f;
  GS_INQ_DDR(x_min, y_min, x_max, y_max, status);
  const PRESSURE_LINES found = pressure_lines(card, pressure, experiment.wavelength, status);
  if (status != STATUS_GOOD) return;
  if (found.triclinic) {
    GS_FWARNING(1, 1, {"TRICLINIC lattice not implemented"}, status);
    return;
  }
  // A card without reflections leaves a, b and c as the caller set them; TVO_DRAW_PRESCAL starts
  // them at zero, so its legend line shows zeros.
  if (card.num_reflections <= 0) return;
  a = found.a;
  b = found.b;
  c = found.c;
  const float range = y_max - y_min;
  const float y1 = y_min + baseline * range;
  for (const PRESSURE_LINE& line : found.lines) {
    const float x = static_cast<float>(line.two_theta);
    // Intensities are taken as percentages of the Y range. With Y from 0 to 500, a baseline of 0.1
    // and an intensity of 40, the stroke runs from 50 to 50 + 0.4 * 500 = 250.
    const float height = card.intensity[static_cast<std::size_t>(line.reflection)] / 100.0f * range;
    GS_LINE(x, y1, x, y1 + height, status);
  }
}

void TVO_DRAW_PRESCAL(const talvo::EXPERIMENT_RECORD& experiment, int32_t max_cards, int32_t num_cards,
                      const std::vector<std::string>& names, std::vector<talvo::JCPDS_CARD>& cards, double pressure,
                      float baseline, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kDrawPosition)) return;
  if (max_cards < 1) return status_fail(status, kGraphicsBase + 1, kDrawPosition);
  // The loops index names and cards up to num_cards, so both vectors must hold at least that many.
  // A negative count passes and draws no cards.
  if (num_cards > max_cards || num_cards > static_cast<int32_t>(cards.size()) ||
      num_cards > static_cast<int32_t>(names.size())) {
    return status_fail(status, kGraphicsBase + 5, kDrawPosition);
  }
  std::vector<float> a(static_cast<std::size_t>(std::max(num_cards, 0)), 0.0f);
  std::vector<float> b = a;
  std::vector<float> c = a;
  for (int32_t i = 0; i < num_cards; ++i) {
    PG_LINECOLOUR(i + 3, status);
    const auto k = static_cast<std::size_t>(i);
    TVO_DRAW_PRESCAL2(experiment, cards[k], pressure, baseline, a[k], b[k], c[k], status);
  }
  if (status != STATUS_GOOD) return;
  // The legend in page coordinates.
  PG_UNITYTRANSFORM(true, status);
  PG_TEXTALIGNMENT(kAlignLeft, kAlignBase, status);
  PG_TEXT(0.02f, 0.98f,
          "Pressue = " + format_f(pressure, 8, 4) + " GPa, Wavelength = " +
              format_f(experiment.wavelength * 1.0e10, 8, 5) + " Angstroms",
          status);
  for (int32_t i = 0; i < num_cards; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Names are cut or padded to one length so that the cell values start at the same character on
    // every card's line.
    std::string name = names[k].substr(0, JCPDS_NAME_LENGTH);
    name.resize(JCPDS_NAME_LENGTH, ' ');
    PG_TEXTCOLOUR(i + 3, status);
    // Lines step down from the heading at 0.98: the first card stands at 0.96, the second at 0.94.
    PG_TEXT(0.02f, 0.98f - 0.02f * static_cast<float>(i + 1),
            name + ": a = " + format_f(a[k], 7, 4) + ", b = " + format_f(b[k], 7, 4) + ", c = " + format_f(c[k], 7, 4),
            status);
  }
  PG_UNITYTRANSFORM(false, status);
}

void TVO_PLOT_PRES(const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment, int32_t max_cards,
                   int32_t num_cards, const std::vector<std::string>& names, std::vector<talvo::JCPDS_CARD>& cards,
                   double pressure, float baseline, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kPlotPosition)) return;
  IO_IMAGE_CHECK(data, status);
  if (status != STATUS_GOOD) return status_fail(status, kGraphicsBase + status, kPlotPosition);
  if (!PG_INQ_OPEN(status)) return;
  // The graph of the row with its masked elements marked, its intensity
  // axis logarithmic with the image scaling.
  GS_MPLOT(data, status);
  // The graph comes first because the strokes are scaled to the Y range inquired after it is
  // drawn.
  TVO_DRAW_PRESCAL(experiment, max_cards, num_cards, names, cards, pressure, baseline, status);
}
