/*
 * Changes mask bytes from local statistics, by complement, by growth or by comparison with a
 * threshold. Each command first leaves on a bad status or a record that record_ok refuses. Those
 * with questions offer the answers held in kit_state and go on to the mask only while the status
 * is good. The significance and threshold commands only add masked elements and then switch
 * masking on, whereas the complement leaves the masking flag as it was.
 */
#include "imageops/kit/mask_operations.h"

#include <cstddef>
#include <new>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/widgets/value_questions.h"
#include "imageops/questions.h"
#include "imageops/kit/kit_state.h"
#include "imageops/kit/record_check.h"
#include "maths/arrays/local_statistics.h"
#include "maths/arrays/mask_grow.h"

namespace {

using namespace talvo;

// The update follows the prompt so that the message can appear before the long calculation starts.
void please_wait(int32_t& status) {
  GS_FPROMPT(1, 1, {"CALCULATING MASK: PLEASE WAIT"}, status);
  GS_UPDATE(status);
}

}  // namespace

void TVO_MASKSIGNIFICANT(IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_MASKSIGNIFICANT ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!record_ok(data, kPosition, status)) return;
  kit_state_block& kept = kit_state();
  // The questions work on copies, so an escape or error in any of them leaves all three kept
  // answers as they were.
  int32_t wx = kept.significant_window_x;
  int32_t wy = kept.significant_window_y;
  float level = kept.significance_level;
  // The window is limited by the size of the defined data, not by the region, so it may be larger
  // than the region.
  ask_integer(true, true, 2, data.size.x, true, "X-SIZE OF MOVING WINDOW (PIXELS)",
              {"Number of pixels (X-direction) of moving window for statistics"},
              {"Enter integer number within given range"}, wx, status);
  ask_integer(true, true, 2, data.size.y, true, "Y-SIZE OF MOVING WINDOW (PIXELS)",
              {"Number of pixels (Y-direction) of moving window for statistics"},
              {"Enter integer number within given range"}, wy, status);
  ask_real(true, true, 0.1f, 10000.0f, true, "STANDARD DEVIATION SIGNIFICANCE LEVEL ABOVE MEAN",
           {"Level in standard deviations above mean for pixel to be masked"}, {"Enter real number"}, level, status);
  if (status != STATUS_GOOD) return;
  kept.significant_window_x = wx;
  kept.significant_window_y = wy;
  kept.significance_level = level;

  const REGION_RECORD& r = data.roi;
  // Both ends belong to the region: columns 10 to 12 give 3.
  const int32_t nx = r.x_end - r.x_start + 1;
  const int32_t ny = r.y_end - r.y_start + 1;
  std::vector<double> means, sigmas;
  try {
    // Each factor is widened before the product; 50000 by 50000 elements would overflow 32 bits.
    means.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
    sigmas.resize(means.size());
  } catch (const std::bad_alloc&) {
    return status_fail(status, TVO_BASE + 1002, kPosition);
  }
  please_wait(status);
  // The window statistics leave masked elements out only while masking is
  // on.
  MA_WINDOW_MEANS_SIGMAS(wx, wy, nx, ny, data, means.data(), sigmas.data(), status);
  if (status != STATUS_GOOD) return;
  for (int32_t y = r.y_start; y <= r.y_end; ++y) {
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      const std::size_t i = data.index(x, y);
      // This looks at the byte alone, so elements masked earlier are passed over even while
      // masking is off.
      if (is_masked(data, i)) continue;
      // The statistics are packed by region, nx values to a row, while i addresses the whole
      // record. For a region starting at (11, 21) with nx = 100, element (13, 22) has w = 1 * 100
      // + 2 = 102.
      const std::size_t w = static_cast<std::size_t>(y - r.y_start) * static_cast<std::size_t>(nx) +
                            static_cast<std::size_t>(x - r.x_start);
      // The comparison is strict: with mean 10, sigma 2 and level 5, a value of 20 stays and 20.5
      // is masked. All statistics were finished before this loop, so masking one element does not
      // alter the test of the next.
      if (static_cast<double>(data.data[i]) - means[w] > static_cast<double>(level) * sigmas[w]) data.mask[i] = MASKED;
    }
  }
  data.mask_defined = true;
}

void TVO_MASKINVERT(IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_MASKINVERT ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!record_ok(data, kPosition, status)) return;
  const REGION_RECORD& r = data.roi;
  for (int32_t y = r.y_start; y <= r.y_end; ++y)
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      // Complementing turns 0 into 0xFF and back, so the lowest bit, which is_masked tests,
      // changes too. The operand is promoted to int, hence the cast back to a byte.
      uint8_t& m = data.mask[data.index(x, y)];
      m = static_cast<uint8_t>(~m);
    }
}

void TVO_MASKGROW(bool graphical, IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_MASKGROW ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!record_ok(data, kPosition, status)) return;
  kit_state_block& kept = kit_state();
  int code = 0;
  int32_t cycles = kept.growth_cycles;
  // The kept value goes in as the starting value, which one stored under this key may replace.
  IO_INQ_IKEYVALUE("MASK_GROWTH_CYCLES", cycles, code, status);
  // Stored before the question, so the value found is kept even if the question is escaped.
  kept.growth_cycles = cycles;
  ask_integer(graphical, true, 1, 40, true, "NUMBER OF GROWTH CYCLES", {"Enter number of cycles to grow the mask"},
              {"Enter integer within given range"}, cycles, status);
  if (status != STATUS_GOOD) return;
  kept.growth_cycles = cycles;
  // The answer also goes back under the key; otherwise the next inquiry could put an older value
  // in its place.
  IO_SET_IKEYVALUE("MASK_GROWTH_CYCLES", cycles, code, status);
  std::vector<uint8_t> work;
  try {
    // The work array covers the full array dimensions, not just the region, to match the sizes
    // passed to MA_MASKGROW.
    work.resize(static_cast<std::size_t>(data.dim.x) * static_cast<std::size_t>(data.dim.y));
  } catch (const std::bad_alloc&) {
    return status_fail(status, TVO_BASE + 1002, kPosition);
  }
  MA_MASKGROW(data.dim.x, data.dim.y, cycles, data, work.data(), status);
}

void TVO_MASKTHRESHOLD(bool graphical, IMAGE_RECORD& data, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_MASKTHRESHOLD ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!record_ok(data, kPosition, status)) return;
  IO_WRITE("INFO: This option allows masked-off elements with the ROI to be defined", status);
  IO_WRITE("      automatically depending on the data values. The user can set a", status);
  IO_WRITE("      threshold operation (<GREATER THAN> or <LESS THAN>) and a", status);
  IO_WRITE("      threshold level. All data values which CONFORM WITH the defined", status);
  IO_WRITE("      test will be set to be masked-off. All others will be changed.", status);
  if (!graphical) {
    IO_WRITE("", status);
    IO_WRITE("WARNING: This option used to also \"un-mask\" elements; this behaviour", status);
    IO_WRITE("         has been changed so now elements are only masked or left", status);
    IO_WRITE("         in their previous state. To un-mask elements, use \"CLEAR", status);
    IO_WRITE("         MASK\" before this command.", status);
    IO_WRITE("", status);
  }
  kit_state_block& kept = kit_state();
  bool less_than = kept.threshold_less_than;
  float threshold = kept.threshold_value;
  const PromptLines help = {"\"YES\" if mask elements are to be selected by a lesser than comparison", "(exclusive),",
                            "\"NO\" if mask elements are to be selected by a greater than comparison", "(exclusive)"};
  const PromptLines error = {"Enter \"YES\" or \"NO\""};
  if (graphical) {
    // Both branches ask the same question with the same texts; only the dialogue differs.
    GS_INPL(true, false, true, true, "LESS THAN COMPARISON", 4, help, 1, error, less_than, status);
  } else {
    IO_INPL(true, false, true, true, "LESS THAN COMPARISON", 4, help, 1, error, less_than, status);
  }
  // The range flag is false, so the two zeros are not limits and a negative threshold can be
  // given.
  ask_real(graphical, false, 0.0f, 0.0f, true, "DECISION THRESHOLD DATA VALUE",
           {"Input pixel data value for threshold decision"}, {"Enter real number"}, threshold, status);
  if (status != STATUS_GOOD) return;
  kept.threshold_less_than = less_than;
  kept.threshold_value = threshold;
  if (graphical) please_wait(status);
  const REGION_RECORD& r = data.roi;
  for (int32_t y = r.y_start; y <= r.y_end; ++y)
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      const std::size_t i = data.index(x, y);
      const float v = data.data[i];
      // Equality never masks: with "less than" and a threshold of 1.0, 0.5 is masked while 1.0 and
      // 2.0 keep their state. A NaN fails both comparisons and is left alone too.
      if (less_than ? v < threshold : v > threshold) data.mask[i] = MASKED;
    }
  // Masking goes on even when no value met the test, which also brings earlier masked bytes back
  // into force.
  data.mask_defined = true;
}
