#include <numbers>
#include <string>
#include <string_view>

#include "dialogue/messages.h"
#include "dialogue/number_format.h"
#include "dialogue/prompts.h"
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

// Asks the six values of a cell in turn; a bad status leaves the rest.
void ask_cell(const cell_question (&questions)[6], double* const (&values)[6], int32_t& status) {
  for (int i = 0; i < 6 && status == talvo::STATUS_GOOD; ++i) {
    IO_INPD(true, 0.0, questions[i].upper, true, questions[i].prompt, 1, {std::string(questions[i].help)}, 1,
            {"Value must be within given range"}, *values[i], status);
  }
}

void write_value(std::string_view before, double value, std::string_view after, int32_t& status) {
  IO_WRITE(std::string(before) + format_e(value, 12, 5, 1) + std::string(after), status);
}

void real_to_reciprocal(int32_t& status) {
  auto& s = crystallography();
  static constexpr cell_question kQuestions[6] = {
      {"A axis length (ANGSTROMS)", "Length of A axis of unit cell", 1.0e6},
      {"B axis length (ANGSTROMS)", "Length of B axis of unit cell", 1.0e6},
      {"C axis length (ANGSTROMS)", "Length of C axis of unit cell", 1.0e6},
      {"ALPHA (degrees)", "Alpha Angle", 180.0},
      {"BETA (degrees)", "Beta Angle", 180.0},
      {"GAMMA (degrees)", "Gamma Angle", 180.0},
  };
  double a = s.a, b = s.b, c = s.c, alpha = s.alpha, beta = s.beta, gamma = s.gamma;
  ask_cell(kQuestions, {&a, &b, &c, &alpha, &beta, &gamma}, status);
  if (status != talvo::STATUS_GOOD) return;
  double volume = 0.0;
  double as = 0.0, bs = 0.0, cs = 0.0, als = 0.0, bes = 0.0, gas = 0.0;
  TVO_UNIT2RECIPROCAL(a, b, c, alpha * kDegree, beta * kDegree, gamma * kDegree, volume, as, bs, cs, als, bes, gas,
                      status);
  if (status != talvo::STATUS_GOOD) return;
  s.a = a, s.b = b, s.c = c, s.alpha = alpha, s.beta = beta, s.gamma = gamma;
  s.a_star = as, s.b_star = bs, s.c_star = cs;
  s.alpha_star = als / kDegree, s.beta_star = bes / kDegree, s.gamma_star = gas / kDegree;
  write_value("INFO: Unit cell volume = ", volume, " cubic Angstroms", status);
  write_value("INFO: a star = ", s.a_star, " Inverse Angstroms", status);
  write_value("INFO: b star = ", s.b_star, " Inverse Angstroms", status);
  write_value("INFO: c star = ", s.c_star, " Inverse Angstroms", status);
  write_value("INFO: alpha star = ", s.alpha_star, " degrees", status);
  write_value("INFO: beta star = ", s.beta_star, " degrees", status);
  write_value("INFO: gamma star = ", s.gamma_star, " degrees", status);
}

void reciprocal_to_real(int32_t& status) {
  auto& s = crystallography();
  static constexpr cell_question kQuestions[6] = {
      {"A star axis length (Inverse ANGSTROMS)", "Length of A star axis of reciprocal unit cell", 1.0e6},
      {"B star axis length (Inverse ANGSTROMS)", "Length of B star axis of reciprocal unit cell", 1.0e6},
      {"C star axis length (Inverse ANGSTROMS)", "Length of C star axis of reciprocal unit cell", 1.0e6},
      {"ALPHA STAR (degrees)", "Alpha Star Angle", 180.0},
      {"BETA STAR (degrees)", "Beta Star Angle", 180.0},
      {"GAMMA STAR (degrees)", "Gamma Star Angle", 180.0},
  };
  double as = s.a_star, bs = s.b_star, cs = s.c_star, als = s.alpha_star, bes = s.beta_star, gas = s.gamma_star;
  ask_cell(kQuestions, {&as, &bs, &cs, &als, &bes, &gas}, status);
  if (status != talvo::STATUS_GOOD) return;
  double volume = 0.0;
  double a = 0.0, b = 0.0, c = 0.0, alpha = 0.0, beta = 0.0, gamma = 0.0;
  TVO_RECIP2UNIT(as, bs, cs, als * kDegree, bes * kDegree, gas * kDegree, volume, a, b, c, alpha, beta, gamma,
                 status);
  if (status != talvo::STATUS_GOOD) return;
  s.a_star = as, s.b_star = bs, s.c_star = cs, s.alpha_star = als, s.beta_star = bes, s.gamma_star = gas;
  s.a = a, s.b = b, s.c = c;
  s.alpha = alpha / kDegree, s.beta = beta / kDegree, s.gamma = gamma / kDegree;
  write_value("INFO: Reciprocal cell volume = ", volume, " cubic Inverse Angstroms", status);
  write_value("INFO: a = ", s.a, " Angstroms", status);
  write_value("INFO: b = ", s.b, " Angstroms", status);
  write_value("INFO: c = ", s.c, " Angstroms", status);
  write_value("INFO: alpha = ", s.alpha, " degrees", status);
  write_value("INFO: beta = ", s.beta, " degrees", status);
  write_value("INFO: gamma = ", s.gamma, " degrees", status);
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
    real_to_reciprocal(status);
  else
    reciprocal_to_real(status);
}
