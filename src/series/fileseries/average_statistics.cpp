/*
 * Reduces a file series either to statistics curves or to one summed or averaged image. Both
 * commands let TVO_DEF_FS define the series and leave its first member in the current record, then
 * walk through the later members by name. The statistics command reads each later member over the
 * current data and stores its numbers at the member's position in the results vectors. The
 * averaging command reads into a separate work record instead, because the current data hold the
 * running sum. Each command remembers its own step in the shared file series state for the next
 * time.
 */
#include "series/fileseries/average_statistics.h"

#include <algorithm>
#include <array>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"
#include "maths/arrays/arithmetic.h"
#include "maths/fitting/region_statistics.h"
#include "series/fileseries/fileseries_state.h"
#include "series/fileseries/series_definition.h"
#include "series/fileseries/series_run.h"

using talvo::IMAGE_RECORD;

namespace {

// Entry j - 1 labels vector j, which receives v[j - 1] in store_statistics, so this order has to
// match the output arguments of MA_MSTATISTICS.
constexpr std::array<const char*, 7> kTitles = {"Maximums",          "Minimums",           "Means",     "Totals",
                                                "Root Mean Squares", "Standard Deviations", "Skewnesses"};

// The vectors the record really holds, at most the seven statistics.
int32_t usable_vectors(const talvo::RESULTS_VECTORS_RECORD& r) {
  const auto held = [](const auto& v) { return static_cast<int32_t>(std::min<std::size_t>(v.size(), 7)); };
  // The smallest count wins: a record with seven vectors but only five titles gives 5, so that no
  // later loop indexes past one of the containers.
  int32_t n = std::min({7, r.num_vectors, held(r.first_index), held(r.last_index), held(r.titles)});
  // The values must have room for n full vectors: seven vectors of 1000 positions need 7000
  // elements. With less room no vector is used at all, rather than a smaller number.
  if (r.max_values < 1 || r.values.size() < static_cast<std::size_t>(r.max_values) * static_cast<std::size_t>(n))
    n = 0;
  // A negative num_vectors ends up as 0, and the loops over the vectors then do nothing.
  return std::max(n, 0);
}

// Stores the seven statistics of the record's region at position i.
void store_statistics(const IMAGE_RECORD& data, int32_t i, talvo::RESULTS_VECTORS_RECORD& results,
                      int32_t& status) {
  int32_t count = 0;
  std::array<float, 7> v{};
  // An empty mask is passed as a null pointer. The seven results arrive in the order of kTitles;
  // count is only there to receive an output and is not used afterwards.
  MA_MSTATISTICS(data.dim, data.roi, data.data.data(), data.mask.empty() ? nullptr : data.mask.data(), count, v[0],
                 v[1], v[2], v[3], v[4], v[5], v[6], status);
  if (status != talvo::STATUS_GOOD) return;
  // The last position of a vector is kept free, as the vector menu expects.
  if (i >= results.max_values) return;
  // Positions and vectors count from 1 in the record, while v counts from 0.
  for (int32_t j = 1; j <= usable_vectors(results); ++j)
    results.values[results.index(i, j)] = v[static_cast<std::size_t>(j - 1)];
}

// The statistics at position i set to zero: a member left out has none,
// whatever an earlier series stored there.
void clear_statistics(int32_t i, talvo::RESULTS_VECTORS_RECORD& results) {
  // The same limit as in store_statistics, so that the free last position is not written here
  // either.
  if (i >= results.max_values) return;
  for (int32_t j = 1; j <= usable_vectors(results); ++j) results.values[results.index(i, j)] = 0.0f;
}

}  // namespace

// Computes the statistics of member i into position i of every usable vector, so a position always
// stands for the member's place in the series, even when others were left out. The index ranges,
// titles and number in use are set after the loop, once all members have gone through without an
// error.
void TVO_FSSTATISTICS(const talvo::INPUT_OPTIONS_BLOCK& options, IMAGE_RECORD& current,
                      talvo::EXPERIMENT_RECORD& current_experiment, IMAGE_RECORD&, talvo::EXPERIMENT_RECORD&,
                      talvo::RESULTS_VECTORS_RECORD& results, int32_t& status) {
  using namespace talvo;
  constexpr std::string_view position = "Subroutine TVO_FSSTATISTICS ";
  if (status_bad_on_entry(status, position)) return;
  if (!series_entry_checked(current, position, status)) return;

  TVO_FILE_SERIES series;
  series.step = fileseries_state().statistics_step;
  int32_t defined = -2;
  TVO_DEF_FS(options, true, defined, current, series, current_experiment, status);
  // Only 0 lets the command go on; any other value returns with the results vectors untouched.
  if (defined != 0 || status != STATUS_GOOD) return;
  // The size of the step is remembered without its sign: a step of -2 is offered as 2 next time.
  fileseries_state().statistics_step = std::abs(series.step);
  current.defined = true;
  const series_mask_kept mask(current);
  const series_record_kept_defined kept_defined(current);
  const image_file_size first_file = series_first_file_size();

  series_started(status);
  series_clock clock;
  const int32_t n = series_member_count(series);
  for (int32_t i = 1; i <= n && status == STATUS_GOOD; ++i) {
    // Names are numbered from 0 and positions from 1, hence i - 1.
    const std::string name = series_member_name(series, i - 1, status);
    // The first member is the one the definition read; a member whose file
    // holds an image of another size is left out like a file that could
    // not be read.
    const bool present =
        i == 1 || series_member_of_size_read(options, name, true, first_file, current, current_experiment, status);
    // A bad status ends the whole run, whereas a member that is absent with a good status only
    // gets a message and zeros.
    if (status != STATUS_GOOD) break;
    if (present) {
      macro_graphics().GS_FPROMPT({"CALCULATING STATISTICS"}, status);
      macro_graphics().GS_UPDATE(status);
      IO_WRITE("INFO: Calculating statistics", status);
      store_statistics(current, i, results, status);
    } else {
      series_member_missing(name, status);
      clear_statistics(i, results);
    }
  }
  // Read straight after the loop, so that the time covers the members and not the bookkeeping
  // below.
  const double seconds = clock.seconds();
  if (status != STATUS_GOOD) return;

  // The last index never passes the vectors' capacity.
  const int32_t last = std::min(n, std::max(results.max_values - 1, 0));
  results.num_in_use = usable_vectors(results);
  for (int32_t j = 1; j <= results.num_in_use; ++j) {
    // With max_values 100 and 150 members, last is 99: the vectors cover positions 1 to 99, and
    // the statistics of later members are computed but not stored.
    results.first_index[static_cast<std::size_t>(j - 1)] = 1;
    results.last_index[static_cast<std::size_t>(j - 1)] = last;
    results.titles[static_cast<std::size_t>(j - 1)] = kTitles[static_cast<std::size_t>(j - 1)];
  }
  // n is the length of the series, so members that were left out are counted here too.
  series_timing_report("INFO: Time for processing = ", seconds, current.size.x, current.size.y, n, true, status);
}

// Adds members 2 to n to the first member, which the definition has already placed in current, and
// scales the sum only when average is true. The current record is therefore both the first input
// and the result.
void TVO_AVERAGE(const talvo::INPUT_OPTIONS_BLOCK& options, bool average, IMAGE_RECORD& current,
                 talvo::EXPERIMENT_RECORD& current_experiment, IMAGE_RECORD&, talvo::EXPERIMENT_RECORD&,
                 int32_t& status) {
  using namespace talvo;
  constexpr std::string_view position = "Subroutine TVO_AVERAGE ";
  if (status_bad_on_entry(status, position)) return;
  if (!series_entry_checked(current, position, status)) return;

  TVO_FILE_SERIES series;
  series.step = fileseries_state().average_step;
  int32_t defined = -2;
  TVO_DEF_FS(options, true, defined, current, series, current_experiment, status);
  if (defined != 0 || status != STATUS_GOOD) return;
  fileseries_state().average_step = std::abs(series.step);

  const image_file_size first_file = series_first_file_size();
  IMAGE_RECORD work;
  // Sized from the first member, since everything read into it is added to that member's pixels.
  IO_IMAGE_ALLOCATE(current.size.x, current.size.y, false, work, status);
  if (status != STATUS_GOOD) return;

  series_started(status);
  // Starts at 1 because the first member is already in the sum, which is also why the loop starts
  // at 2.
  int32_t count = 1;
  const int32_t n = series_member_count(series);
  for (int32_t i = 2; i <= n && status == STATUS_GOOD; ++i) {
    const std::string name = series_member_name(series, i - 1, status);
    // A member larger than the first file does not fit the sum: it is left
    // out like a file that could not be read.
    const bool present =
        series_member_within_size_read(options, name, false, first_file, work, current_experiment, status);
    if (status != STATUS_GOOD) break;
    if (!present) {
      series_member_missing(name, status);
      continue;
    }
    MA_RADD(work.dim, work.roi, work.data.data(), current.dim, current.data.data(), status);
    ++count;
  }
  // The divisor is the number of members really added: for ten members of which two were left out,
  // count is 8 and the factor 0.125, so gaps in the series do not darken the average.
  if (status == STATUS_GOOD && average)
    MA_RCMULT(current.dim, current.roi, 1.0f / static_cast<float>(count), current.data.data(), status);
  // The work record is released after a failure as well. Its own status variable keeps the error
  // from the loop for the test below.
  int32_t free_status = STATUS_GOOD;
  IO_IMAGE_FREE(work, free_status);
  if (status != STATUS_GOOD) return;

  IO_WRITE("INFO: Number of correctly input images = " + format_i(count, 6), status);
  current.defined = true;
  current.title = series_title(series.first_file, series.last_file, status);
}
