/*
 * Writes reports to the user about the data records and times an interval by hand. The commands
 * take the records by const reference, so they leave the data as they were, and each one returns
 * at once when the status is already bad on entry. Output goes through IO_WRITE with the caller's
 * status, so an output error reaches the caller that way. The stop watch keeps its formatting in a
 * separate function, which can be called without waiting for any key.
 */
#include "main/interface/information.h"

#include <chrono>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"

using namespace talvo;

namespace {

// The fixed width of 10 gives the counts and the ROI limits one common field.
std::string n10(int32_t value) { return format_i(value, 10); }

}  // namespace

// The dim values are the extents of the arrays, while the size values count the elements that hold
// defined data. Variances are reported for the current data alone.
void TVO_INFORMATION(const IMAGE_RECORD& current, const IMAGE_RECORD& memory, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_INFORMATION V0.5 ")) return;
  IO_WRITE("INFO: Main data-set has " + n10(current.dim.x) + " elements in the X-direction", status);
  IO_WRITE("INFO: Main data-set have " + n10(current.dim.y) + " elements in the Y-direction", status);
  if (current.variances_exist) {
    IO_WRITE("INFO: Variance arrays exist, error propagation will be performed.", status);
  } else {
    IO_WRITE("INFO: No variance arrays exist, (no error propagation).", status);
  }
  // The line appears only for defined data, but the sizes and ROI limits below are written either
  // way, so without this line they describe no defined data. The memory is treated alike.
  if (current.defined) IO_WRITE("INFO: Current data is defined", status);
  IO_WRITE("INFO: Current data; number of defined elements in the X-direction " + n10(current.size.x), status);
  IO_WRITE("INFO: Current data; number of defined elements in the Y-direction " + n10(current.size.y), status);
  IO_WRITE("INFO: Start element of ROI in the X-direction is " + n10(current.roi.x_start), status);
  IO_WRITE("INFO: Start element of ROI in the Y-direction is " + n10(current.roi.y_start), status);
  IO_WRITE("INFO: End element of ROI in the X-direction is   " + n10(current.roi.x_end), status);
  IO_WRITE("INFO: End element of ROI in the Y-direction is   " + n10(current.roi.y_end), status);
  IO_WRITE("INFO: Memory data-set has " + n10(memory.dim.x) + " elements in the X-direction", status);
  IO_WRITE("INFO: Memory data-set have " + n10(memory.dim.y) + " elements in the Y-direction", status);
  if (memory.defined) IO_WRITE("INFO: Memory defined", status);
  IO_WRITE("INFO: Memory; number of defined elements in the X-direction " + n10(memory.size.x), status);
  IO_WRITE("INFO: Memory; number of defined elements in the Y-direction " + n10(memory.size.y), status);
  IO_WRITE("INFO: Start element of memory ROI in the X-direction is " + n10(memory.roi.x_start), status);
  IO_WRITE("INFO: Start element of memory ROI in the Y-direction is " + n10(memory.roi.y_start), status);
  IO_WRITE("INFO: End element of memory ROI in the X-direction is   " + n10(memory.roi.x_end), status);
  IO_WRITE("INFO: End element of memory ROI in the Y-direction is   " + n10(memory.roi.y_end), status);
}

void TVO_INTERNALMEMORY(const IMAGE_RECORD& current, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_INTERNALMEMORY V0.3 ";
  if (status_bad_on_entry(status, kPosition)) return;
  // X is tested before Y, so when both dimensions are below 1 the caller sees TVO_BASE + 1. The
  // warning is written only when both tests pass.
  if (current.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPosition);
  if (current.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  IO_WRITE("WARNING: NOT PRESENTLY IMPLEMENTED", status);
}

namespace talvo {

std::string stop_watch_line(float seconds) {
  // Integer division drops the part minute, and the seconds are then what is left of the unrounded
  // time: 125.5 gives 2 minutes and 125.5 - 120 = 5.5 seconds.
  const int32_t minutes = real_to_int(seconds) / 60;
  const float rest = seconds - 60.0f * static_cast<float>(minutes);
  return "Elapse time = " + format_i(minutes, 4) + " Minutes " + format_f(rest, 6, 3) + " Seconds";
}

}  // namespace talvo

void TVO_STOP_WATCH(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine  TVO_STOP_WATCH V0.1 ")) return;
  // The two presses of Return are read straight from standard input: not
  // from a macro, not logged. At the end of the input the wait ends at once.
  std::string ignored;
  IO_WRITENA("PRESS RETURN TO START STOP WATCH:", status);
  stdin_read_line(ignored);
  // The clock is read after the first Return, so the wait at the first prompt is not counted. A
  // steady clock is needed because a change of the system time between the presses would otherwise
  // distort the interval.
  const auto start = std::chrono::steady_clock::now();
  IO_WRITENA("PRESS RETURN TO STOP STOP WATCH:", status);
  stdin_read_line(ignored);
  const auto stop = std::chrono::steady_clock::now();
  const float seconds = std::chrono::duration<float>(stop - start).count();
  IO_WRITE(stop_watch_line(seconds), status);
}
