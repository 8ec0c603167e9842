/*
 * Tests pressure_lines, which gives the cell and the diffraction lines of a card at a pressure,
 * and card_cell_usable, which tells whether a card's cell can be worked with. Cards are built by
 * card_of and filled by add, then the results are compared with values worked out from the cell.
 * Edges and d-spacings are in Angstroms but the wavelength is in metres, so 0.5e-10 stands for 0.5
 * Angstroms. pressure_lines also writes volume_at_pressure into the card it is given.
 */
#include "calibration/interfaces/pressure_lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dialogue/status.h"
#include "support/capture.h"

using namespace talvo;

namespace pressure_lines_test {
namespace {

class PressureLinesTest : public test::FreshRun {};

// The volume is not derived from the edges, so the caller must pass one that matches them. Angles
// start at 90 degrees and are overwritten where a system needs others.
JCPDS_CARD card_of(int32_t symmetry, float a, float b, float c, double volume) {
  JCPDS_CARD card;
  card.defined = true;
  card.symmetry = symmetry;
  card.a = a;
  card.b = b;
  card.c = c;
  card.alpha = 90.0f;
  card.beta = 90.0f;
  card.gamma = 90.0f;
  card.k0 = 160.0;
  card.k0p = 4.0;
  card.volume = volume;
  return card;
}

// Appends at the old count and then raises it, so lines come out in the order of the calls.
void add(JCPDS_CARD& card, int h, int k, int l, float intensity) {
  const int i = card.num_reflections++;
  card.h[i] = h;
  card.k[i] = k;
  card.l[i] = l;
  card.intensity[i] = intensity;
}

TEST_F(PressureLinesTest, CubicCardAtZeroAndRaisedPressure) {
  JCPDS_CARD card = card_of(JCPDS_CUBIC, 4.0f, 4.0f, 4.0f, 64.0);
  add(card, 1, 1, 1, 100.0f);
  add(card, 2, 0, 0, 50.0f);
  add(card, 20, 20, 20, 5.0f);  // d below half the wavelength: no line
  int32_t status = STATUS_GOOD;
  const PRESSURE_LINES zero = pressure_lines(card, 0.0, 0.5e-10, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Three reflections were added, but (20,20,20) has d = 4 / sqrt(1200) = 0.115, under the limit
  // of 0.25.
  ASSERT_EQ(zero.lines.size(), 2u);
  EXPECT_NEAR(zero.a, 4.0, 2e-5);
  EXPECT_NEAR(zero.lines[0].d_spacing, 4.0 / std::sqrt(3.0), 1e-4);
  // d is 2.309, so the sine of the half angle is 0.5 / 4.619 = 0.108, which gives 12.43 degrees.
  EXPECT_NEAR(zero.lines[0].two_theta, 12.43, 0.01);
  EXPECT_NEAR(card.volume_at_pressure, 64.0, 1e-3);

  // x = 1.1 at 18.46 GPa for K0 = 160, K0' = 4: every line moves to a
  // higher angle, the cell shrinks by the cube root of 1.1.
  const PRESSURE_LINES raised = pressure_lines(card, 18.4618, 0.5e-10, status);
  ASSERT_EQ(raised.lines.size(), 2u);
  // 4 / 1.0323 = 3.875, with the volume falling from 64 to 58.18.
  EXPECT_NEAR(raised.a, 4.0 / std::cbrt(1.1), 1e-4);
  EXPECT_NEAR(card.volume_at_pressure, 64.0 / 1.1, 5e-3);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_GT(raised.lines[i].two_theta, zero.lines[i].two_theta);
}

TEST_F(PressureLinesTest, CellOfEachSystemKeepsTheVolume) {
  struct Case {
    int32_t symmetry;
    float a, b, c, alpha, beta;
    double volume;
  };
  const double hexagonal = 3.0 * 3.0 * 5.0 * std::sqrt(3.0) / 2.0;
  // The card's alpha of 180 / pi degrees is one radian, hence cos(1.0).
  const double rhombohedral = 125.0 * std::sqrt(1.0 - 3.0 * std::pow(std::cos(1.0), 2) + 2.0 * std::pow(std::cos(1.0), 3));
  for (const Case c : {Case{JCPDS_TETRAGONAL, 3.0f, 3.0f, 5.0f, 90.0f, 90.0f, 45.0},
                       Case{JCPDS_HEXAGONAL, 3.0f, 3.0f, 5.0f, 90.0f, 90.0f, hexagonal},
                       Case{JCPDS_ORTHORHOMBIC, 3.0f, 4.0f, 5.0f, 90.0f, 90.0f, 60.0},
                       Case{JCPDS_MONOCLINIC, 3.0f, 4.0f, 5.0f, 90.0f, 100.0f, 60.0 * std::sin(100.0 * M_PI / 180.0)},
                       Case{JCPDS_RHOMBOHEDRAL, 5.0f, 5.0f, 5.0f, static_cast<float>(180.0 / M_PI), 90.0f, rhombohedral}}) {
    JCPDS_CARD card = card_of(c.symmetry, c.a, c.b, c.c, c.volume);
    // gamma stays at 90 even for the hexagonal card, whose expected volume assumes 120 degrees.
    card.alpha = c.alpha;
    card.beta = c.beta;
    add(card, 1, 0, 0, 100.0f);
    add(card, 0, 0, 1, 100.0f);
    int32_t status = STATUS_GOOD;
    // Nothing is compressed at zero pressure, so the edges must come back as given.
    const PRESSURE_LINES at_zero = pressure_lines(card, 0.0, 1.0e-10, status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_NEAR(at_zero.a, c.a, 1e-4) << c.symmetry;
    EXPECT_NEAR(at_zero.b, c.b, 1e-4) << c.symmetry;
    EXPECT_NEAR(at_zero.c, c.c, 1e-4) << c.symmetry;
    EXPECT_EQ(at_zero.lines.size(), 2u) << c.symmetry;
  }
  // c reflection of the tetragonal cell: d = c.
  JCPDS_CARD card = card_of(JCPDS_TETRAGONAL, 3.0f, 3.0f, 5.0f, 45.0);
  add(card, 0, 0, 1, 100.0f);
  int32_t status = STATUS_GOOD;
  EXPECT_NEAR(pressure_lines(card, 0.0, 1.0e-10, status).lines[0].d_spacing, 5.0, 1e-4);
}

TEST_F(PressureLinesTest, CardsWithoutLines) {
  int32_t status = STATUS_GOOD;
  JCPDS_CARD triclinic = card_of(JCPDS_TRICLINIC, 3.0f, 4.0f, 5.0f, 60.0);
  add(triclinic, 1, 0, 0, 100.0f);
  const PRESSURE_LINES t = pressure_lines(triclinic, 1.0, 1.0e-10, status);
  EXPECT_TRUE(t.triclinic);
  EXPECT_TRUE(t.lines.empty());
  // A cell that cannot be formed (zero edge) and a negative pressure.
  JCPDS_CARD broken = card_of(JCPDS_TETRAGONAL, 0.0f, 0.0f, 5.0f, 60.0);
  add(broken, 1, 0, 0, 100.0f);
  EXPECT_TRUE(pressure_lines(broken, 1.0, 1.0e-10, status).lines.empty());
  // Status is not reset in between, so this covers both the triclinic and the zero-edge card:
  // having no lines is not an error.
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(card_cell_usable(broken));
  EXPECT_FALSE(card_cell_usable(triclinic));
  JCPDS_CARD flat_monoclinic = card_of(JCPDS_MONOCLINIC, 3.0f, 4.0f, 5.0f, 60.0);
  // The sine of beta is then zero and the cell has no volume, although its edges are valid.
  flat_monoclinic.beta = 0.0f;
  EXPECT_FALSE(card_cell_usable(flat_monoclinic));
  JCPDS_CARD no_volume = card_of(JCPDS_CUBIC, 4.0f, 4.0f, 4.0f, 0.0);
  EXPECT_FALSE(card_cell_usable(no_volume));
  JCPDS_CARD cubic = card_of(JCPDS_CUBIC, 4.0f, 4.0f, 4.0f, 64.0);
  EXPECT_TRUE(card_cell_usable(cubic));
  add(cubic, 1, 1, 1, 100.0f);
  // The card has just been found usable and has a reflection, so the empty result is due to the
  // negative pressure, which unlike an unusable cell also sets an error status.
  EXPECT_TRUE(pressure_lines(cubic, -1.0, 1.0e-10, status).lines.empty());
  EXPECT_EQ(status, 110021);
}

}  // namespace
}  // namespace pressure_lines_test
