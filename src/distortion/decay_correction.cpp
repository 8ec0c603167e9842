/*
 * Scales the rows of an image plate scan for the signal lost between exposure and read-out.
 * TVO_DECAY asks for the decay law and the timing, works out when each row was scanned and brings
 * the rows of the region to the level of its last row, y_end. TVO_DECAY_FRACTION gives the signal
 * left at a given time as the weighted sum of a fast and a slow exponential, each averaged over
 * the exposure. The answers are kept in the distortion state and offered again at the next call.
 */
#include "distortion/decay_correction.h"

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "distortion/distortion_state.h"

using namespace talvo;

namespace {

// The decay of one exponential share averaged over the exposure.
double share(double constant, double t_e, double exposure) {
  // A time constant of zero, which the prompts allow, means that this share has wholly decayed;
  // returning here also avoids dividing by it. The negated test catches NaN as well.
  if (!(constant > 0.0)) return 0.0;
  // The limit of the average below as the exposure goes to zero, where that formula would divide
  // by zero.
  if (!(exposure > 0.0)) return std::exp(-t_e / constant);
  // The integral of exp(-t / constant) from t_e to t_e + exposure, divided by the exposure. With
  // constant 10, t_e 0 and exposure 10 it is 1 - exp(-1), about 0.632.
  return constant * (std::exp(-t_e / constant) - std::exp(-(t_e + exposure) / constant)) / exposure;
}

const std::vector<std::string> kReal1 = {"Must be a valid real number within the given range"};
const std::vector<std::string> kReal2 = {"Must be valid real number within given range"};
const std::vector<std::string> kReal3 = {"Must be valid real number"};

}  // namespace

// p is the weight of the fast part, from 0 to 1. With the default constants, t_e 96 s and no
// exposure time, the slow part gives 0.853 and the fast part 0.079, so about 0.932 of the signal
// is left.
double TVO_DECAY_FRACTION(double p, double t_fast, double t_slow, double t_e, double exposure) {
  return (1.0 - p) * share(t_slow, t_e, exposure) + p * share(t_fast, t_e, exposure);
}

void TVO_DECAY(IMAGE_RECORD& data, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_DECAY ";
  if (status_bad_on_entry(status, kPosition)) return;
  // A reference, so each prompt shows the last answer and changes the kept one directly.
  decay_settings& d = distortion_state().decay;
  IO_INPL(false, false, false, true, "FULL USER CONTROL", 8,
          {"The default decay correction is set up for Fuji white or blue imaging",
           "plates read out by the Molecular Dynamics 400E scanner. The decay",
           "measurements were taken during the MIRN Experimental Hall summer mode ",
           "operation. For another scanner, another type of imaging plate, or for",
           "data taken at a different temperature you may want to re-define the",
           "constants used to calculate the decay correction.",
           "Enter \"YES\" if you want to define different decay fit constants or",
           "scanner delay and read-out times."},
          1, {"Enter \"YES\" or \"NO\""}, d.full, status);
  if (status != STATUS_GOOD) return;
  float tau = 0.0f;
  if (d.full) {
    for (const char* line :
         {" ", "The decay is approximated by the sum of two exponential decays. The",
          "fraction of remaining signal t seconds after exposure F_t is defined by:", " ",
          "   F_t = P_fast * Exp(-t/T_fast)+ (1.0 - P_fast) * Exp(-t/T_slow)", " ",
          "where: P_fast is the proportion of the fast decay component",
          "       T_fast is the time constant of the fast decay (in seconds)",
          "       T_slow is the time constant of the slow decay (in seconds)", " "})
      IO_WRITE(line, status);
    IO_INPR(true, 0.0f, 1.0f, true, "PROPORTION FAST DECAY", 1,
            {"Enter proportion that the fast decay makes to the intensity decay (P_fast)"}, 1, kReal1, d.p_fast,
            status);
    IO_INPR(true, 0.0f, 1.0e10f, true, "TIME CONSTANT OF FAST DECAY (SECONDS)", 1,
            {"Enter time constant (in seconds) of the fast decay process (T_fast)"}, 1, kReal1, d.t_fast, status);
    IO_INPR(true, 0.0f, 1.0e10f, true, "TIME CONSTANT OF SLOW DECAY (SECONDS)", 1,
            {"Enter time constant (in seconds) of the slow decay process (T_slow)"}, 1, kReal1, d.t_slow, status);
    for (const char* line :
         {" ", "The program calculates for each line in the image the average decay that",
          "has taken place from the longest time from first exposure to the scan,",
          "to the shortest time from the end of the exposure to the scan. To know",
          "this it needs to know how long was the exposure, the time between the",
          "exposure and the user start of the scan (both these questions are asked",
          "later), the time from the user start of the scan (click with with the ",
          "mouse, or similar) to the physical scan of the first line of the image,",
          "and the time to scan each line of the image. The time to scan each line",
          "is calculated from the total time of the physical scan divided by the", "number of scanned lines.", " "})
      IO_WRITE(line, status);
    IO_INPR(true, 0.0f, 1000.0f, true, "START-UP TIME (SECONDS)", 2,
            {"Enter the number of seconds between the user request for the scan and",
             "the actual start of scanning the first line in the image"},
            1, kReal2, d.start_up, status);
    IO_INPR(true, 0.0f, 3600.0f, true, "IMAGE SCAN TIME (SECONDS)", 1,
            {"Enter the number of seconds it takes to scan the image"}, 1, kReal2, d.scan_time, status);
    IO_INPI(true, 1, 50000, true, "NUMBER OF SCANNED LINES", 1,
            {"Enter the number of lines scanned in the time entered above"}, 1,
            {"Must be valid integer number within given range"}, d.lines, status);
    // Seconds for each line: the defaults of 120 s and 1482 lines give about 0.081 s. The lower
    // limit of 1 in the prompt for the lines keeps the divisor from being zero.
    tau = d.scan_time / static_cast<float>(d.lines);
  } else {
    IO_INPL(false, false, false, true, "176 MICRON SCAN (\"NO\" FOR 88 MICRON)", 1,
            {"Enter scan resolution mode: \"YES\" for 176 micron, \"NO\" for 88 micron"}, 1,
            {"Enter \"YES\" or \"NO\""}, d.coarse, status);
    tau = d.coarse ? 0.1f : 0.2429f;
  }
  IO_INPR(true, 0.0f, 1.0e10f, true, "EXPOSURE LENGTH (SECONDS)", 1, {"Enter the length of the exposure in seconds"},
          1, kReal3, d.exposure, status);
  IO_INPR(true, 0.0f, 1.0e10f, true, "ELAPSE TIME (FROM END OF EXPOSURE TO SCAN, SECONDS)", 4,
          {"Enter the time in seconds between the end of the exposure and the time",
           "that the scan was started (the scan button was pressed on the",
           "computer). (The program knows the delay time between the button being",
           "pressed and the physical start of the laser scan on the image plate"},
          1, kReal3, d.elapsed, status);
  // One test serves all the prompts above, and no image element has been changed before it.
  if (status != STATUS_GOOD) return;

  auto fraction = [&](int32_t y) {
    // Time from the end of the exposure to the scan of row y. Rows are read from size.y downwards:
    // with 1482 rows, the default delays and 0.1 s a line, row 1482 is read after 96 s and row 1
    // after 244.1 s. The count starts from the full image and not from the region, so a smaller
    // region does not shift the times of its rows.
    const double t_e = static_cast<double>(d.elapsed) + d.start_up + static_cast<double>(data.size.y - y) * tau;
    return TVO_DECAY_FRACTION(d.p_fast, d.t_fast, d.t_slow, t_e, d.exposure);
  };
  const REGION_RECORD& r = data.roi;
  // A law under which a row has no signal left cannot scale the rows: the
  // data are then left as they are.
  for (int32_t y = r.y_end; y >= r.y_start; --y) {
    // All rows are tested before the first is scaled, since stopping half way would leave the
    // image partly corrected. With both time constants at 1 s and a delay of 1000 s, for example,
    // the exponentials underflow to zero and the division below would have no finite result.
    const double f = fraction(y);
    if (!(f > 0.0) || !std::isfinite(f)) {
      IO_WRITE("WARNING: The decay law leaves no signal; the data have not been changed", status);
      return;
    }
  }
  // Row y_end is the reference and keeps its values, which is why the loop starts one row below
  // it. Another choice of region end therefore changes the level to which the rows are brought.
  const double reference = fraction(r.y_end);
  double factor = 0.0;
  for (int32_t y = r.y_end - 1; y >= r.y_start; --y) {
    factor = reference / fraction(y);
    const float fv = static_cast<float>(factor);
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      data.data[data.index(x, y)] *= fv;
      // Variances go with the square of the factor: values scaled by 1.2 have their variances
      // scaled by 1.44. The size test keeps the index inside the variance array.
      if (data.variances_exist && data.variances.size() == data.data.size())
        data.variances[data.index(x, y)] *= fv * fv;
    }
  }
  // The loop ends on y_start, the row scanned last. The signal left falls with time, so the factor
  // from that final pass is the largest.
  IO_WRITE("INFO: Maximum correction factor = " + format_f(factor, 9, 5), status);
}
