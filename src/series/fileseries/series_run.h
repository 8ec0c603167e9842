// The steps that every series operation shares: the entry check, the pause
// after a prompt box, the input of one member with its messages, the check
// that no output replaces an input image, and the timing report.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "records/input_options.h"
#include "series/fileseries/file_series.h"

namespace talvo {

// The current data array must be allocated: 110001 (X) or 110002 (Y)
// otherwise, with the position recorded. True when good.
bool series_entry_checked(const IMAGE_RECORD& current, std::string_view position, int32_t& status);

void series_pause(float seconds, int32_t& status);

// Clears the page and shows "AUTOMATIC SEQUENCE INPUT STARTED".
void series_started(int32_t& status);

// Reads the named member into the record (its defined flag cleared first),
// with the "INPUTTING FILE:" box when asked, and writes "INFO: Input " and
// the name when it was read. True when the record holds the file.
bool series_member_read(const INPUT_OPTIONS_BLOCK& options, const std::string& name, bool show_box,
                        IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, int32_t& status);

// The same for a member that must have the given size: a file of another
// size is left out, with a warning naming it, its size and the given one,
// and the record marked undefined.
bool series_member_of_size_read(const INPUT_OPTIONS_BLOCK& options, const std::string& name, bool show_box,
                                const DIM_RECORD& size, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment,
                                int32_t& status);

// The background image subtracted from every member: chosen with the file
// selection, shown with the title "Background" and asked "FILE O.K." until
// the user confirms it.
void series_background_read(const INPUT_OPTIONS_BLOCK& options, std::string& file_name, IMAGE_RECORD& background,
                            EXPERIMENT_RECORD& experiment, int32_t& status);

// Writes "WARNING: File not input: " and the name.
void series_member_missing(std::string_view name, int32_t& status);

// The names the outputs of the members would get with the extension; when
// one of them is the name of a member of the series (an input image), shows
// the refusal and returns false, before anything is written.
bool series_outputs_clear(const TVO_FILE_SERIES& series, std::string_view extension, int32_t& status);

// The output name of one input name: its extension replaced by (or, without
// one, extended with) the given extension.
std::string series_output_name(std::string_view input_name, std::string_view extension, int32_t& status);

// Draws the profile of one file as a graph when the graphics window is
// open; a graph that cannot be drawn does not end the series.
void show_profile(int32_t points, const float* x, const float* y, std::string_view title, std::string_view x_label,
                  int32_t& status);

// Elapsed seconds on a monotonic clock, so a run over midnight or a clock
// change never gives a negative time.
class series_clock {
 public:
  series_clock() : start_(std::chrono::steady_clock::now()) {}
  void restart() { start_ = std::chrono::steady_clock::now(); }
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// The timing lines: lead text of the first line ("INFO: Time for processing
// = " or "INFO: Time for file series processing = "), the time, the pixels
// of the last image and the number of images the rate counts; the per-day
// line when asked. The rates read 0.00 when no time has elapsed.
void series_timing_report(std::string_view lead, double seconds, int32_t x_size, int32_t y_size, int64_t images,
                          bool per_day, int32_t& status);

}  // namespace talvo
