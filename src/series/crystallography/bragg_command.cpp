/*
 * Solves Bragg's equation, wavelength = 2 d sin(theta), for whichever of its three quantities the
 * user picks from a menu. The values live in the shared crystallography state in metres and
 * radians, while questions and reports use Angstroms and degrees, so conversion happens at the
 * console. A result is stored back in that state and becomes the default when a later calculation
 * asks for it. TVO_BRAGG runs the menu loop and deals with errors from the calculations.
 */
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/menus.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "records/experiment_prompts.h"
#include "series/crystallography/cell_commands.h"
#include "series/crystallography/crystallography_state.h"

namespace {

using talvo::crystallography;
using talvo::format_f;
using talvo::STATUS_GOOD;

// The single-precision value of pi that these calculations have always used,
// one unit of the last place below the nearest single-precision value.
constexpr float kPi = 3.1415925f;
// Divide metres by this to get Angstroms, multiply Angstroms by it to get metres.
constexpr float kMetresPerAngstrom = 1.0e-10f;

float degrees(float radians) { return radians * 180.0f / kPi; }
float radians(float degrees) { return degrees * kPi / 180.0f; }

void ask_two_theta(int32_t& status) {
  auto& s = crystallography();
  float angle = degrees(s.two_theta);
  IO_INPR(true, 0.0f, 180.0f, true, "TWO THETA ANGLE (Degrees)", 1, {"Enter two theta angle in degrees"}, 1,
          {"Must be valid real number"}, angle, status);
  // Stored after a good answer only, so a failed question keeps the previous angle as the default.
  if (status == STATUS_GOOD) s.two_theta = radians(angle);
}

void ask_d_spacing(int32_t& status) {
  auto& s = crystallography();
  // Asked in Angstroms: the starting value 3.9e-9 m is offered as 39. The lower limit above 0
  // keeps two_theta from dividing by zero.
  float d = s.d_spacing / kMetresPerAngstrom;
  IO_INPR(true, 0.001f, 1.0e6f, true, "D-SPACING (Angstroms)", 1,
          {"Enter d-spacing in Anstroms (1 Angstrom = 0.1nm)"}, 1, {"Must be valid real number"}, d, status);
  if (status == STATUS_GOOD) s.d_spacing = d * kMetresPerAngstrom;
}

void report(const std::string& before, float value, int32_t& status) { IO_WRITE(before + format_f(value, 12, 5), status); }

// No reflection has a two theta angle of 0: the d-spacing would be infinite
// and the wavelength 0.
bool reflecting_angle(int32_t& status) {
  // The question accepts 0 degrees as an answer, so the calculations that need a real reflection
  // test for it here.
  if (crystallography().two_theta > 0.0f) return true;
  IO_WRITE("WARNING: Impossible reflection: a two theta angle of 0 degrees", status);
  return false;
}

void d_spacing(int32_t& status) {
  auto& s = crystallography();
  TVO_INP_WAVELENGTH(false, s.wavelength, status);
  ask_two_theta(status);
  if (status != STATUS_GOOD || !reflecting_angle(status)) return;
  // The stored angle is the full two theta, hence the half. At 1.540614 Angstroms and 20 degrees
  // this is 1.540614 / (2 sin 10), about 4.436 Angstroms.
  s.d_spacing = s.wavelength / (2.0f * std::sin(s.two_theta / 2.0f));
  report("INFO: D-spacing (Angstroms) = ", s.d_spacing / kMetresPerAngstrom, status);
}

void two_theta(int32_t& status) {
  auto& s = crystallography();
  TVO_INP_WAVELENGTH(false, s.wavelength, status);
  ask_d_spacing(status);
  if (status != STATUS_GOOD) return;
  const float sine = s.wavelength / (2.0f * s.d_spacing);
  // An arcsine needs a sine of at most 1; the negated test also turns away a value that is not a
  // number. A wavelength of 1.54 with a d-spacing of 0.5 Angstroms gives 1.54 and is refused,
  // leaving the stored angle as it was.
  if (!(sine <= 1.0f)) {
    IO_WRITE("WARNING: Impossible reflection: the wavelength is more than twice the d-spacing", status);
    return;
  }
  // A d-spacing of 39 Angstroms at 1.540614 gives a sine of about 0.01975 and so a two theta angle
  // of about 2.26 degrees.
  s.two_theta = 2.0f * std::asin(sine);
  report("INFO: Two theta angle (Degrees) = ", degrees(s.two_theta), status);
}

void wavelength(int32_t& status) {
  auto& s = crystallography();
  ask_d_spacing(status);
  ask_two_theta(status);
  if (status != STATUS_GOOD || !reflecting_angle(status)) return;
  s.wavelength = 2.0f * s.d_spacing * std::sin(s.two_theta / 2.0f);
  const float angstroms = s.wavelength / kMetresPerAngstrom;
  report("INFO: Wavelength (Angstroms) = ", angstroms, status);
  // Energy falls as wavelength grows: 1.540614 Angstroms gives about 8.048 keV.
  report("INFO: Energy (keV) = ", 12.398419f / angstroms, status);
}

}  // namespace

void TVO_BRAGG(int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_BRAGG ")) return;
  // The branches below compare the command with these exact spellings, so a renamed entry needs
  // its branch changed too.
  static const std::vector<std::string> kCommands = {"D-SPACING", "EXIT", "QUIT", "TWO THETA ANGLE",
                                                     "WAVELENGTH/ENERGY"};
  static const std::vector<std::string> kHelp = {
      "D-SPACING: Calculate D-spacing from two theta angle/ wavelength",
      "EXIT: Return to main menu",
      "QUIT: Return to main menu",
      "TWO THETA ANGLE: 2 theta angle from d-spacing/ wavelength",
      "WAVELENGTH/ENERGY: Calculate from d-spacing/ 2 theta angle",
  };
  std::string command = "D-SPACING";
  while (true) {
    IO_MENU(true, "Bragg equation sub-menu: ENTER COMMAND", static_cast<int>(kHelp.size()), kHelp, 1,
            {"Enter one of the available commands"}, 5, 5, kCommands, command, status);
    if (status == STATUS_GOOD) {
      if (command == "D-SPACING") {
        d_spacing(status);
        // Offers a different calculation as the next default, so that pressing on alternates
        // between the d-spacing and the angle.
        command = "TWO THETA ANGLE";
      } else if (command == "EXIT" || command == "QUIT") {
        return;
      } else if (command == "TWO THETA ANGLE") {
        two_theta(status);
        command = "D-SPACING";
      } else if (command == "WAVELENGTH/ENERGY") {
        wavelength(status);
        command = "D-SPACING";
      } else {
        IO_WRITE("WARNING: Unknown command, please enter new command", status);
      }
    }
    IO_STATUS_REPORT(status);
    if (status != STATUS_GOOD) {
      bool reset = true;
      // The question has its own status because the main one still holds the error being asked
      // about.
      int32_t ask = STATUS_GOOD;
      IO_INPL(true, false, true, true, "RESET \"status\"", 1, {"YES: to reset \"status\" value, other exit program"},
              1, {"Enter YES or NO"}, reset, ask);
      // Refusing the reset returns with the error still in status, so the caller sees it;
      // accepting clears it and the menu comes back.
      if (!reset || ask != STATUS_GOOD) return;
      IO_STATUS_RESET(status);
    }
  }
}
