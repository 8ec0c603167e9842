/*
 * Carries the one-dimensional fit over the region of interest in two sweeps, up from the
 * initialisation row and then down from the row before it. Each row is passed to the fit as a set
 * of pointers into the image, and all rows work on the one shared model, so with evolution on the
 * values left by a row are the start of its neighbour. The fitted curves land directly in the
 * memory image. Vector titles, index ranges and the memory's axes and sizes are settled once,
 * after both sweeps.
 */
#include "fitting/kanu/optimise.h"

#include <algorithm>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"

namespace {

using namespace talvo;

// The pointers are borrowed from the image, so the row is valid only while those arrays are not
// resized. Variances or a mask shorter than the data leave a null pointer, which the fit treats as
// unweighted or unmasked.
KanuRow row_of(const IMAGE_RECORD& data, int32_t row) {
  const std::size_t start = data.index(1, row);
  KanuRow r;
  r.row = row;
  r.dimension = data.dim.x;
  r.x_axis = data.XAXIS.data();
  r.data = data.data.data() + start;
  if (data.variances_exist && data.variances.size() >= data.data.size()) r.variances = data.variances.data() + start;
  if (data.mask_defined && data.mask.size() >= data.data.size()) r.mask = data.mask.data() + start;
  r.first = data.roi.x_start;
  r.last = data.roi.x_end;
  return r;
}

// Titles, counts and index ranges of the results vectors after a pass.
void finish_vectors(const IMAGE_RECORD& data, const KanuModel& model, RESULTS_VECTORS_RECORD& vectors,
                    int32_t& status) {
  const int32_t p = model.parameters.count;
  const int32_t d = model.derived.count;
  const int32_t v = vectors.num_vectors;
  if (v < p + d) {
    IO_WRITE("WARNING: Not enough space in results vectors for all parameters", status);
    IO_WRITE("         and derived results.", status);
  }
  auto title = [](const std::string& name) {
    std::string t = name;
    t.resize(IMAGE_TEXT_LENGTH, ' ');
    return t;
  };
  if (vectors.titles.size() < static_cast<std::size_t>(v)) vectors.titles.resize(static_cast<std::size_t>(v));
  for (int32_t i = 1; i <= std::min(v, p); ++i) vectors.titles[i - 1] = title(model.parameters.names[i - 1]);
  // Derived results follow the parameters: with 7 parameters and 2 derived values they take
  // vectors 8 and 9, and with room for only 8 vectors the second one is left out.
  for (int32_t j = 1; j <= d && p + j <= v; ++j) vectors.titles[p + j - 1] = title(model.derived.names[j - 1]);
  vectors.num_in_use = std::min(v, p + d);
  if (vectors.first_index.size() < static_cast<std::size_t>(v)) vectors.first_index.resize(v, 1);
  if (vectors.last_index.size() < static_cast<std::size_t>(v)) vectors.last_index.resize(v, 0);
  // A vector never claims values beyond what it can hold.
  const int32_t last_row = std::min(data.roi.y_end, vectors.max_values);
  for (int32_t i = 1; i <= vectors.num_in_use; ++i) {
    auto& first = vectors.first_index[i - 1];
    auto& last = vectors.last_index[i - 1];
    // The range only widens: 3 to 10 met by a region of rows 5 to 20 becomes 3 to 20, so values
    // stored earlier stay inside it.
    first = std::min(first, data.roi.y_start);
    last = std::max(last, last_row);
  }
}

}  // namespace

void TVO_KANUOPTIMISE(IMAGE_RECORD& data, int32_t init_row, const KanuFitSettings& settings, KanuModel& model,
                      bool& results_defined, int32_t& calls, IMAGE_RECORD& memory, std::string& display_mode,
                      RESULTS_VECTORS_RECORD& vectors, const KanuDisplayHook& display, int32_t& status) {
  constexpr std::string_view kName = "Subroutine TVO_KANUOPTIMISE ";
  if (status_bad_on_entry(status, kName)) return;
  auto& p = model.parameters;
  if (p.count > KANU_MAX_PARAMETERS) return status_fail(status, TVO_BASE + 5, kName);
  // The models are written into the memory's rows of the same numbers.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CROSSCHECK(data, memory, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kName);

  // Room for the standard deviations of a row's region when weighting.
  std::vector<float> work(static_cast<std::size_t>(settings.weighted ? std::max(data.roi.x_end, 1) : 1));
  const int32_t frequency = std::max(settings.display_frequency, 1);
  const int32_t first_row = data.roi.y_start;
  const int32_t last_row = data.roi.y_end;
  init_row = std::clamp(init_row, first_row, last_row);

  auto fit_row = [&](int32_t row, int32_t distance) {
    float* model_row = memory.data.data() + memory.index(1, row);
    TVO_LSQKANU(row_of(data, row), settings, model, results_defined, model_row, work.data(), vectors, calls, status);
    // With a frequency of 5 and initialisation row 12, rows 12, 17 and 22 are drawn on the way up,
    // and 7 and 2 on the way down.
    if (distance % frequency == 0 && display) {
      display(row, model_row, status);
      display_mode = "optimise";
    }
    // Without evolution each row starts from the same initial values. With it, the fit of the
    // initialisation row becomes the initial set, so the downward sweep starts from that
    // neighbouring fit and not from the distant last row.
    if (!settings.evolution) {
      p.current = p.initial;
    } else if (row == init_row) {
      p.initial = p.current;
    }
  };

  p.current = p.initial;
  for (int32_t row = init_row; row <= last_row; ++row) fit_row(row, row - init_row);
  p.current = p.initial;
  for (int32_t row = init_row - 1; row >= first_row; --row) fit_row(row, init_row - row);

  finish_vectors(data, model, vectors, status);

  for (int32_t i = 0; i < data.roi.x_end && i < memory.dim.x; ++i) memory.XAXIS[i] = data.XAXIS[i];
  for (int32_t j = 0; j < data.roi.y_end && j < memory.dim.y; ++j) memory.YAXIS[j] = data.YAXIS[j];
  memory.roi = data.roi;
  memory.size.x = std::max(memory.size.x, data.roi.x_end);
  memory.size.y = std::max(memory.size.y, data.roi.y_end);
  memory.defined = true;
}
