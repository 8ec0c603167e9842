/*
 * Replaces the pixels of the current region by small integer residuals, or by pair means and
 * differences, and stores them in the memory. TVO_PREDICTOR asks for the algorithm and sends
 * choice 8 to pair_pyramid and the others to predictor_residuals. Both round the input to
 * integers, compute in 64 bits and store floats. The first reads neighbours from the current image
 * while writing the memory, so the two must not share a data array; the second copies the region
 * and then works inside the memory.
 */
#include "imageops/predictor.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "imageops/imageops_state.h"
#include "imageops/questions.h"
#include "imageops/record_guards.h"
#include "maths/arrays/image_copyaux.h"

namespace talvo {

namespace {

// Integer arithmetic in 64 bits, so that sums such as 3a + 3b - 2c of
// 32-bit values cannot overflow; C++ division truncates toward zero.
int64_t nint(float value) { return real_to_nearest_int(value); }

// A float holds integers exactly up to 16777216 in magnitude; larger results are rounded.
float stored(int64_t value) { return static_cast<float>(value); }

// a is the left neighbour, b the one above, c above left and d above right; d matters only to
// choices 4 and 11. Truncation applies to negative sums too: a = -3 and b = 0 give -3 / 2 = -1.
// The added constants in 9 to 11 change the rounding: a = 3 and b = 4 predict 3 with choice 2 and
// 4 with choice 9. Choice 8 has no case because it is handled by pair_pyramid.
int64_t residual(int32_t choice, int64_t x, int64_t a, int64_t b, int64_t c, int64_t d) {
  switch (choice) {
    case 1:
      return x - a;
    case 2:
      return x - (a + b) / 2;
    case 3:
      return x - (a + b + c) / 3;
    case 4:
      return x - (a + b + c + d) / 4;
    case 5:
      return x - (a + b - c);
    case 6:
      return x - (3 * a + 3 * b - 2 * c) / 4;
    case 7:
      return x - (2 * a + 2 * b - c) / 3;
    case 9:
      return x - (a + b + 1) / 2;
    case 10:
      return x - (a + b + c + 1) / 3;
    case 11:
      return x - (a + b + c + d + 2) / 4;
    default:
      return x;
  }
}

}  // namespace

// The edges lack some neighbours, so the first row uses the left neighbour and the first column
// the one above, whatever the choice. Only the remaining elements follow the chosen formula.
void predictor_residuals(int32_t choice, const IMAGE_RECORD& current, IMAGE_RECORD& memory) {
  const REGION_RECORD& r = current.roi;
  auto in = [&](int32_t i, int32_t j) { return nint(current.data[current.index(i, j)]); };
  auto out = [&](int32_t i, int32_t j) -> float& { return memory.data[memory.index(i, j)]; };
  const bool four_neighbours = choice == 4 || choice == 11;
  // On a region one column wide the first and last columns coincide and
  // neither the right nor the left neighbour lies in the region: the
  // general first-column rule x - b is used.
  const bool one_column = r.x_start == r.x_end;

  // The starting element is copied as it stands, without rounding to an integer.
  out(r.x_start, r.y_start) = current.data[current.index(r.x_start, r.y_start)];
  for (int32_t i = r.x_start + 1; i <= r.x_end; ++i)
    out(i, r.y_start) = stored(in(i, r.y_start) - in(i - 1, r.y_start));

  for (int32_t j = r.y_start + 1; j <= r.y_end; ++j) {
    const int64_t x0 = in(r.x_start, j);
    const int64_t b0 = in(r.x_start, j - 1);
    // Here the pixels above and above right both exist, so their mean is the prediction. The
    // one-column test keeps x_start + 1 from reading outside the region.
    if (four_neighbours && !one_column)
      out(r.x_start, j) = stored(x0 - (b0 + in(r.x_start + 1, j - 1)) / 2);
    else
      out(r.x_start, j) = stored(x0 - b0);
    // The last column has no neighbour above right, so the four-neighbour choices stop one short
    // and finish it separately.
    const int32_t inner_end = four_neighbours ? r.x_end - 1 : r.x_end;
    for (int32_t i = r.x_start + 1; i <= inner_end; ++i) {
      const int64_t d = four_neighbours ? in(i + 1, j - 1) : 0;
      out(i, j) = stored(residual(choice, in(i, j), in(i - 1, j), in(i, j - 1), in(i - 1, j - 1), d));
    }
    if (four_neighbours && !one_column) {
      const int32_t i = r.x_end;
      const int64_t sum = in(i - 1, j) + in(i, j - 1) + in(i - 1, j - 1);
      // Three neighbours are left, and each choice keeps its own rounding: a sum of 5 predicts 1
      // for choice 4 and 2 for choice 11.
      out(i, j) = stored(in(i, j) - (choice == 4 ? sum / 3 : (sum + 1) / 3));
    }
  }
}

// Odd passes pair elements along X and even passes along Y. One pass turns the row 10, 7, 4, 4
// into 8, 3, 4, 0: each mean stays in the first place of its pair and the difference in the
// second. An element without a partner inside the region is left alone.
void pair_pyramid(int32_t passes, const IMAGE_RECORD& current, IMAGE_RECORD& memory) {
  const REGION_RECORD& r = current.roi;
  for (int32_t j = r.y_start; j <= r.y_end; ++j)
    for (int32_t i = r.x_start; i <= r.x_end; ++i) memory.data[memory.index(i, j)] = current.data[current.index(i, j)];

  auto cell = [&](int64_t i, int64_t j) -> float& {
    return memory.data[memory.index(static_cast<int32_t>(i), static_cast<int32_t>(j))];
  };
  // Both values are read before either is overwritten. For 7 and 4 the result is 5 and 3; the odd
  // difference shows that the sum was 2 * 5 + 1 = 11, so the pair can be rebuilt when the sum is
  // not negative.
  auto pair = [&](float& first, float& second) {
    const int64_t a = nint(first);
    const int64_t b = nint(second);
    first = stored((a + b) / 2);
    second = stored(a - b);
  };
  // Steps in 64 bits: twelve doublings stay far below any overflow.
  int64_t sx = 1, sy = 1;
  for (int32_t k = 1; k <= passes; ++k) {
    if (k % 2 == 1) {
      for (int64_t j = r.y_start; j <= r.y_end; j += sy)
        for (int64_t i = r.x_start; i + sx <= r.x_end; i += 2 * sx) pair(cell(i, j), cell(i + sx, j));
    } else {
      // sx has not yet doubled, so this pass also pairs the differences that the X pass just made.
      // Doubling both steps afterwards makes the next two passes visit only the means of means.
      for (int64_t i = r.x_start; i <= r.x_end; i += sx)
        for (int64_t j = r.y_start; j + sy <= r.y_end; j += 2 * sy) pair(cell(i, j), cell(i, j + sy));
      sx *= 2;
      sy *= 2;
    }
  }
  // An odd count ends on an X pass whose means are twice as far apart along X but not along Y.
  // Three passes therefore leave steps of 4 and 2.
  if (passes % 2 == 1) sx *= 2;

  // The surviving means become differences from the mean before them, and previous carries over
  // from the end of one row to the next. Means of 8, 4, 5 become 8, -4, 1; previous must take the
  // mean itself, not the stored difference.
  int64_t previous = 0;
  for (int64_t j = r.y_start; j <= r.y_end; j += sy) {
    for (int64_t i = r.x_start; i <= r.x_end; i += sx) {
      float& v = cell(i, j);
      const int64_t value = nint(v);
      v = stored(value - previous);
      previous = value;
    }
  }
}

}  // namespace talvo

using namespace talvo;

void TVO_PREDICTOR(bool gui, const IMAGE_RECORD& current, IMAGE_RECORD& memory, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_PREDICTOR V0.3 ";
  if (status_bad_on_entry(status, position)) return;
  if (!records_checked(current, &memory, position, status)) return;

  const PromptLines help = {"Enter choice of predictor algorithm:",
                            " ",
                            "If x is the current pixel, and a, b,c, d are the \"previous\"",
                            "pixels as shown:",
                            " ",
                            "           a x",
                            "           c b d",
                            " ",
                            "         1: predictor = x - a",
                            "         2: predictor  = x - Int ( (a + b) / 2)",
                            "         3: predictor  = x - Int ( (a + b + c) / 3)",
                            "         4: predictor  = x - Int ( (a + b + c + d) / 4)",
                            "         5: predictor  = x - ( (a + b - c)",
                            "         6: predictor  = x - Int ( (3a + 3b - 2c) / 4)",
                            "         7: predictor  = x - Int ( (2a + 2b - c) / 3)",
                            "         8: For pairs of values a and b, replace with a' = Int((a+b)/2)",
                            "            and b' = a - b (this is reversable)",
                            "            This is applied alternately horizontallly and vertically to",
                            "            a specified level, then the series of a' values are stored",
                            "            as a simple previous value differential",
                            "         9: predictor  = x - Int ( (a + b + 1) / 2)",
                            "        10: predictor  = x - Int ( (a + b + c + 1) / 3)",
                            "        11: predictor  = x - Int ( (a + b + c + d + 1) / 4)",
                            " ",
                            "(All in integer arithmetic)"};
  const PromptLines error = {"Enter integer value within given range"};
  imageops_values& v = imageops_state();
  // The answer goes into a local copy and is kept only once accepted. An escape is treated as a
  // normal way out: the status is reset and the memory has not been touched.
  int32_t choice = v.predictor_choice;
  ask_integer(gui, true, 1, 11, true, "PREDICTOR ALGORITHM TO APPLY", help, error, choice, status);
  if (status == STATUS_USER_ESCAPE) return IO_STATUS_RESET(status);
  if (status != STATUS_GOOD) return;
  v.predictor_choice = choice;

  if (choice == 8) {
    int32_t passes = v.predictor_iterations;
    ask_integer(gui, true, 1, 12, true, "NUMBER OF AVERAGING ITERATIONS",
                {"Enter number of times pairs of pixels should be replace with rounded", "mean and differences"}, error,
                passes, status);
    if (status == STATUS_USER_ESCAPE) return IO_STATUS_RESET(status);
    if (status != STATUS_GOOD) return;
    // The choice of 8 was kept before this question, so escaping here still offers 8 next time
    // while the pass count stays as it was.
    v.predictor_iterations = passes;
    pair_pyramid(passes, current, memory);
  } else {
    predictor_residuals(choice, current, memory);
  }
  MA_IMAGE_COPYAUX(true, true, false, current, memory, status);
}
