/*
 * Turns the region of interest into its circular autocorrelation or its power spectrum. Both
 * commands first check the region's width and height and refuse an unsuitable one with a warning;
 * then they move it to element (1, 1) of the memory and transform it there. The power spectrum is
 * unpacked within the same array, its first and middle columns coming last from a saved copy.
 * Titles, labels and size are set at the end, when the arrays are complete.
 */
#include "imageops/fourier_spectra.h"

#include <new>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "imageops/imageops_state.h"
#include "imageops/record_guards.h"
#include "maths/arrays/autocorrelation.h"
#include "maths/arrays/copy_move.h"
#include "maths/arrays/fourier_2d.h"
#include "maths/arrays/image_copyaux.h"

using namespace talvo;

namespace {

// n is reached from 1 by doubling.
bool power_of_two(int32_t n) {
  // Halving drops remainders, so p ends as the largest power of two not above n: 12 goes to 6, 3,
  // 1 with p = 8, which differs from 12. The value 1 passes, which is why too_narrow is asked as
  // well.
  if (n < 1) return false;
  int32_t m = n;
  int32_t p = 1;
  while (m > 1) {
    m /= 2;
    p *= 2;
  }
  return p == n;
}

void write_sizes(int32_t nx, int32_t ny, int32_t& status) {
  IO_WRITE("INFO: Number of elements in the ROI = " + format_i(nx, 10) + ", " + format_i(ny, 10), status);
}

// The transforms need a pair of values in each row and at least two rows.
bool too_narrow(int32_t nx, int32_t ny, int32_t& status) {
  if (nx >= 2 && ny >= 2) return false;
  IO_WRITE("WARNING: The ROI must have at least two elements in each direction.", status);
  write_sizes(nx, ny, status);
  return true;
}

// Moves the current region to the memory's first element.
void move_to_origin(const IMAGE_RECORD& current, IMAGE_RECORD& memory, int32_t& status) {
  // Only the start is given here; the region left in out by the move becomes the memory's region.
  REGION_RECORD out{1, 1, 0, 0};
  MA_RMOVE(current.dim, current.roi, current.data.data(), memory.dim, out, memory.data.data(), status);
  if (status == STATUS_GOOD) memory.roi = out;
}

}  // namespace

void TVO_AUTOCORRELATION(bool, const IMAGE_RECORD& current, IMAGE_RECORD& memory, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_AUTOCORRELATION V0.4 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, nullptr, position, status)) return;
  if (!holds_arrays(memory)) return status_fail(status, TVO_BASE + 1, position);
  IO_WRITE(" ", status);
  IO_WRITE("NOTE: At present only circular autocorrelation is offered, and", status);
  IO_WRITE("      this is restricted to numbers of elements which are powers", status);
  IO_WRITE("      of two in length. This restriction may be removed in a", status);
  IO_WRITE("      future version.", status);
  const int32_t nx = IO_REGION_NX(current.roi);
  const int32_t ny = IO_REGION_NY(current.roi);
  if (!power_of_two(nx) || !power_of_two(ny)) {
    IO_WRITE("WARNING: The array sizes must be powers of two in size.", status);
    write_sizes(nx, ny, status);
    return;
  }
  if (too_narrow(nx, ny, status)) return;
  bool& centre = imageops_state().centre_autocorrelation;
  IO_INPL(true, false, true, true, "CENTRE OUTPUT", 1, {"\"YES\" to move zero point to centre of output"}, 1,
          {"Enter \"YES\" or \"NO\""}, centre, status);
  if (status != STATUS_GOOD) return;

  move_to_origin(current, memory, status);
  MA_AUTOCORRELATION(centre, memory.dim, DIM_RECORD{nx, ny}, ny, memory.data.data(), status);
  if (status != STATUS_GOOD) return;
  // Kept aside because MA_IMAGE_COPYAUX gets the memory for writing; region, size and texts are
  // set after it so that they describe the result.
  const REGION_RECORD out = memory.roi;
  MA_IMAGE_COPYAUX(false, false, false, current, memory, status);
  if (status != STATUS_GOOD) return;
  memory.roi = out;
  memory.size = DIM_RECORD{nx, ny};
  memory.title = "Autocorrelation Function";
  memory.x_axis_label = "X-direction";
  memory.y_axis_label = "Y-direction";
  memory.z_axis_label = "Autocorrelation";
}

void TVO_POWERSPEC(bool, const IMAGE_RECORD& current, IMAGE_RECORD& memory, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_POWERSPEC V0.3 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, &memory, position, status)) return;
  const int32_t nx = IO_REGION_NX(current.roi);
  const int32_t ny = IO_REGION_NY(current.roi);
  const bool x_ok = power_of_two(nx);
  const bool y_ok = power_of_two(ny);
  if (!x_ok || !y_ok) {
    for (const char* direction : {"X", "Y"}) {
      if (direction[0] == 'X' ? x_ok : y_ok) continue;
      IO_WRITE(std::string("WARNING: The number of elements in the ROI in the ") + direction + "-direction", status);
      IO_WRITE("         is not a power of two, which is a requirement of the", status);
      IO_WRITE("         Radix-2 FFT", status);
    }
    write_sizes(nx, ny, status);
    return;
  }
  if (too_narrow(nx, ny, status)) return;

  std::vector<float> x_table;
  std::vector<float> y_table;
  std::vector<float> first_pairs;
  // Allocated before the region is moved, so that running out of storage does not cost the memory
  // its data.
  try {
    x_table.assign(2 * static_cast<std::size_t>(nx), 0.0f);
    y_table.assign(2 * static_cast<std::size_t>(ny), 0.0f);
    first_pairs.assign(2 * static_cast<std::size_t>(ny), 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, TVO_BASE + 1002, position);
  }
  move_to_origin(current, memory, status);
  bool tables_ready = false;
  MA_2DFRFFT(memory.dim, DIM_RECORD{nx, ny}, ny, true, tables_ready, x_table.data(), y_table.data(),
             memory.data.data(), status);
  if (status != STATUS_GOOD) return;

  // The packed transform becomes the power spectrum in place, zero frequency
  // at element (1, 1). Row v (from 0) of the block starts at a(v).
  const int32_t h = nx / 2;
  const int32_t g = ny / 2;
  // Rows lie memory.dim.x apart, not nx, since the block may be narrower than the array.
  const std::size_t width = static_cast<std::size_t>(memory.dim.x);
  float* data = memory.data.data();
  auto a = [&](int32_t v) { return data + static_cast<std::size_t>(v) * width; };
  // The rows must all be squared before the mirror loop, which reads other rows: with nx = 8 and
  // ny = 4, row 1 column 5 takes row 3 column 3. The modulo there pairs row 0 with itself.
  for (int32_t v = 0; v < ny; ++v) {
    float* row = a(v);
    // Saved first: the squares below overwrite element 1, and element 0 is replaced later.
    first_pairs[2 * static_cast<std::size_t>(v)] = row[0];
    first_pairs[2 * static_cast<std::size_t>(v) + 1] = row[1];
    // Column p takes pair p, whose elements 2p and 2p + 1 lie at or beyond it.
    for (int32_t p = 1; p < h; ++p) {
      // p must rise: p = 1 reads elements 2 and 3 before p = 2 overwrites element 2. A falling p
      // would destroy pairs not yet read.
      const float re = row[2 * p];
      const float im = row[2 * p + 1];
      row[p] = re * re + im * im;
    }
  }
  // Negative X frequencies: |F(-k, v)|^2 = |F(k, -v)|^2.
  for (int32_t v = 0; v < ny; ++v)
    for (int32_t p = 1; p < h; ++p) a(v)[nx - p] = a((ny - v) % ny)[p];
  // The saved pairs pack two columns, X frequencies 0 and h. Real input makes the values at rows v
  // and ny - v of these columns conjugate, so half of each column is enough.
  auto re0 = [&](int32_t v) { return first_pairs[2 * static_cast<std::size_t>(v)]; };
  auto im0 = [&](int32_t v) { return first_pairs[2 * static_cast<std::size_t>(v) + 1]; };
  // These four terms are real, so two share a pair: pair 0 has rows 0 and g of column 0, pair g
  // the same rows of column h.
  a(0)[0] = re0(0) * re0(0);
  a(g)[0] = im0(0) * im0(0);
  a(0)[h] = re0(g) * re0(g);
  a(g)[h] = im0(g) * im0(g);
  // Pair v gives column 0 and pair ny - v column h, each for both rows: with ny = 8, v = 1 to 3
  // fills rows 1 to 3 and 7 to 5. With ny = 2 nothing is left to fill.
  for (int32_t v = 1; v < g; ++v) {
    const float zero_x = re0(v) * re0(v) + im0(v) * im0(v);
    const float top_x = re0(ny - v) * re0(ny - v) + im0(ny - v) * im0(ny - v);
    a(v)[0] = zero_x;
    a(ny - v)[0] = zero_x;
    a(v)[h] = top_x;
    a(ny - v)[h] = top_x;
  }

  memory.title = "Power Spectrum";
  memory.x_axis_label = "Frequencies (X)";
  memory.y_axis_label = "Frequencies (Y)";
  memory.z_axis_label = "Power";
  // Positions are element centres: element 1, the zero frequency, sits at 0.5.
  for (int32_t i = 1; i <= nx; ++i) memory.XAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
  for (int32_t j = 1; j <= ny; ++j) memory.YAXIS[static_cast<std::size_t>(j - 1)] = static_cast<float>(j) - 0.5f;
  memory.size = DIM_RECORD{nx, ny};
  IO_IMAGE_ROIFULL(memory, status);
  memory.defined = true;
}
