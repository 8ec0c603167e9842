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
#include "fileio/stream/image_size_watch.h"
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

// The same for a member whose image must have the size of the first file's
// image (the file's own size, not the part of it that fits the arrays): a
// file of another size is left out, its data not read, with a warning
// naming it, its size and the first file's, and the record marked
// undefined.
bool series_member_of_size_read(const INPUT_OPTIONS_BLOCK& options, const std::string& name, bool show_box,
                                const image_file_size& size, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment,
                                int32_t& status);

// The same for a member whose image must be no wider and no taller than the
// first file's: a larger file is left out, its data not read, with the
// warning naming it, its size and the first file's, and the record marked
// undefined.
bool series_member_no_larger_read(const INPUT_OPTIONS_BLOCK& options, const std::string& name, bool show_box,
                                  const image_file_size& size, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment,
                                  int32_t& status);

// The same as series_member_no_larger_read, the warning saying that the
// file is larger than the first file of the series (the sum's words).
bool series_member_within_size_read(const INPUT_OPTIONS_BLOCK& options, const std::string& name, bool show_box,
                                    const image_file_size& size, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment,
                                    int32_t& status);

// The same as series_member_of_size_read for a series that shows the input
// of each member its own way: no box is drawn and no "INFO: Input" line
// written; the warning for a file of another size is.
bool series_member_of_size_read_unshown(const INPUT_OPTIONS_BLOCK& options, const std::string& name,
                                        const image_file_size& size, IMAGE_RECORD& data,
                                        EXPERIMENT_RECORD& experiment, int32_t& status);

// A record's mask as it was when a series began: its flags and whether it
// is in use.
struct series_mask {
  bool defined = false;
  image_array<uint8_t> flags;
};

// The record's mask taken; false when memory for it was not available.
bool take_series_mask(const IMAGE_RECORD& record, series_mask& mask);

// The record given back the mask the series began with. Members read into
// the record bring their files' own masks (a native-format file carries
// one), and a reader that keeps the record's mask as it finds it (as the
// TIFF reader does) would hand the last of them to whatever is read next,
// the first file of the next series among them.
void restore_series_mask(const series_mask& mask, IMAGE_RECORD& record);

// The record's mask taken when the series begins and given back when the
// series ends, on every path.
class series_mask_kept {
 public:
  explicit series_mask_kept(IMAGE_RECORD& record) : record_(record), taken_(take_series_mask(record, mask_)) {}
  ~series_mask_kept() {
    if (taken_) restore_series_mask(mask_, record_);
  }
  series_mask_kept(const series_mask_kept&) = delete;
  series_mask_kept& operator=(const series_mask_kept&) = delete;

 private:
  IMAGE_RECORD& record_;
  series_mask mask_;
  bool taken_;
};

// A record that the members are read into, marked defined again when the
// series ends, on every path, if it was when the series began. A member
// left out marks the record undefined, though it still holds a whole image
// of a file (the last member read, or a member read and then refused for
// its size): after a series whose last member is left out, the record
// holds that image, defined.
class series_record_kept_defined {
 public:
  explicit series_record_kept_defined(IMAGE_RECORD& record) : record_(record), defined_(record.defined) {}
  ~series_record_kept_defined() {
    if (defined_) record_.defined = true;
  }
  series_record_kept_defined(const series_record_kept_defined&) = delete;
  series_record_kept_defined& operator=(const series_record_kept_defined&) = delete;

 private:
  IMAGE_RECORD& record_;
  bool defined_;
};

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
