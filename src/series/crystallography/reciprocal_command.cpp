#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "series/crystallography/cell_commands.h"
#include "series/crystallography/crystallography_state.h"
#include "series/crystallography/unit_cell.h"

namespace {

using talvo::crystallography;
using talvo::format_e;

constexpr double kDegree = std::numbers::pi / 180.0;

struct cell_question {
  std::string_view prompt;
  std::string_view help;
  double upper;
};

using cell = std::array<double, 6>;
using cell_conversion = void (*)(double, double, double, double, double, double, double&, double&, double&, double&,
                                 double&, double&, double&, int32_t&);

// One direction of the conversion: the questions of the cell given, the
// conversion, and the result lines of the other cell.
struct direction {
  cell_question questions[6];
  cell_conversion convert;
  std::string_view volume_line;
  std::string_view volume_unit;
  std::string_view names[6];
  std::string_view length_unit;
  std::string_view impossible;
};

constexpr direction kToReciprocal = {
    {{"A axis length (ANGSTROMS)", "Length of A axis of unit cell", 1.0e6},
     {"B axis length (ANGSTROMS)", "Length of B axis of unit cell", 1.0e6},
     {"C axis length (ANGSTROMS)", "Length of C axis of unit cell", 1.0e6},
     {"ALPHA (degrees)", "Alpha Angle", 180.0},
     {"BETA (degrees)", "Beta Angle", 180.0},
     {"GAMMA (degrees)", "Gamma Angle", 180.0}},
    TVO_UNIT2RECIPROCAL,
    "INFO: Unit cell volume = ",
    " cubic Angstroms",
    {"a star", "b star", "c star", "alpha star", "beta star", "gamma star"},
    " Inverse Angstroms",
    "WARNING: Impossible cell: a zero length, or angles that cannot close",
};

constexpr direction kToReal = {
    {{"A star axis length (Inverse ANGSTROMS)", "Length of A star axis of reciprocal unit cell", 1.0e6},
     {"B star axis length (Inverse ANGSTROMS)", "Length of B star axis of reciprocal unit cell", 1.0e6},
     {"C star axis length (Inverse ANGSTROMS)", "Length of C star axis of reciprocal unit cell", 1.0e6},
     {"ALPHA STAR (degrees)", "Alpha Star Angle", 180.0},
     {"BETA STAR (degrees)", "Beta Star Angle", 180.0},
     {"GAMMA STAR (degrees)", "Gamma Star Angle", 180.0}},
    TVO_RECIP2UNIT,
    "INFO: Reciprocal cell volume = ",
    " cubic Inverse Angstroms",
    {"a", "b", "c", "alpha", "beta", "gamma"},
    " Angstroms",
    "WARNING: Impossible reciprocal cell: a zero length, or angles that cannot close",
};

void write_value(std::string_view before, double value, std::string_view after, int32_t& status) {
  IO_WRITE(std::string(before) + format_e(value, 12, 5, 1) + std::string(after), status);
}

// Asks the given cell (lengths, angles in degrees), converts it and keeps
// both cells; a bad status on a question, or a cell that cannot exist,
// leaves both as they were.
void convert(const direction& d, cell& given, cell& other, int32_t& status) {
  cell entered = given;
  for (int i = 0; i < 6 && status == talvo::STATUS_GOOD; ++i) {
    IO_INPD(true, 0.0, d.questions[i].upper, true, d.questions[i].prompt, 1, {std::string(d.questions[i].help)}, 1,
            {"Value must be within given range"}, entered[static_cast<std::size_t>(i)], status);
  }
  if (status != talvo::STATUS_GOOD) return;
  double volume = 0.0;
  cell result{};
  d.convert(entered[0], entered[1], entered[2], entered[3] * kDegree, entered[4] * kDegree, entered[5] * kDegree,
            volume, result[0], result[1], result[2], result[3], result[4], result[5], status);
  if (status != talvo::STATUS_GOOD) return;
  // Lengths of zero, or angles that cannot meet at a corner (one at least the
  // sum of the other two, or all three adding up to 360 degrees or more),
  // enclose no volume: there is no other cell to give.
  bool possible = std::isfinite(volume) && volume > 0.0;
  for (double v : result) possible = possible && std::isfinite(v);
  if (!possible) {
    IO_WRITE(d.impossible, status);
    return;
  }
  for (std::size_t i = 3; i < 6; ++i) result[i] /= kDegree;
  given = entered;
  other = result;
  write_value(d.volume_line, volume, d.volume_unit, status);
  for (std::size_t i = 0; i < 6; ++i) {
    write_value("INFO: " + std::string(d.names[i]) + " = ", other[i], i < 3 ? d.length_unit : " degrees", status);
  }
}

}  // namespace

void TVO_RECIPROCAL(int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_RECIPROCAL ")) return;
  auto& s = crystallography();
  bool forward = s.real_to_reciprocal;
  IO_INPL(true, false, true, true, "REAL TO RECIPROCAL", 3,
          {"\"YES\" to convert from real unit cell parameters to reciprocal space",
           "cell parameters, \"NO\" to convert from reciprocal space cell paramters",
           "to real space unit cell parameters"},
          1, {"Enter \"YES\" or \"NO\""}, forward, status);
  if (status != talvo::STATUS_GOOD) return;
  s.real_to_reciprocal = forward;
  if (forward)
    convert(kToReciprocal, s.real_cell, s.reciprocal_cell, status);
  else
    convert(kToReal, s.reciprocal_cell, s.real_cell, status);
}
