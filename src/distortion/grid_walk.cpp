/*
 * Finds the holes of the grid by stepping outwards from three known ones. Four lines from the
 * starting hole form a central cross, and the four quadrants between its arms are then filled row
 * by row, predicting each hole from neighbours already found. The starting hole sits at element
 * (1, 1), and holes to its left or below it are stored from the far end of the table backwards, so
 * the walk needs no prior knowledge of where the grid begins. A last step turns this wrapped order
 * into a plain one and converts pixel to data coordinates.
 */
#include "distortion/grid_walk.h"

#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "maths/fitting/coordinates.h"

using namespace talvo;

namespace {

struct point {
  float x = 0.0f;
  float y = 0.0f;
};

point operator+(point a, point b) { return {a.x + b.x, a.y + b.y}; }
point operator-(point a, point b) { return {a.x - b.x, a.y - b.y}; }
point operator*(float m, point a) { return {m * a.x, m * a.y}; }

// Does not look at the missing mark, so a caller must know that the hole was found before using it
// in arithmetic.
point P(const GRID_PEAK_TABLE& t, int32_t i, int32_t j) { return {t.x[t.at(i, j)], t.y[t.at(i, j)]}; }

// Steps across the ends of the table: with size 21, index 0 becomes 21 and 22 becomes 1. Adding
// size first keeps the left side of % from going negative for index 0.
int32_t wrap(int32_t index, int32_t size) { return (index - 1 + size) % size + 1; }

// The search window: the region of interest in pixel coordinates.
bool in_window(const IMAGE_RECORD& image, point p) {
  // Pixel k covers the coordinates k - 1 to k, hence the 1 taken off at the lower edges.
  return p.x >= static_cast<float>(image.roi.x_start - 1) && p.x <= static_cast<float>(image.roi.x_end) &&
         p.y >= static_cast<float>(image.roi.y_start - 1) && p.y <= static_cast<float>(image.roi.y_end);
}

// Searches one hole from a prediction, by the sub-pixel climb alone or by
// the full search, and files it when the acceptance rule passes.
bool search_and_accept(grid_walk& w, bool climb, point prediction, int32_t i, int32_t j, int32_t& status) {
  float x = prediction.x;
  float y = prediction.y;
  bool found = false;
  float correlation = 0.0f;
  if (climb)
    TVO_CLIMBCENTRE(w.image, w.templates, w.distance * w.templates.sub_pixels, x, y, found, correlation, status);
  else
    TVO_FINDCENTRE(w.image, w.templates, w.distance, x, y, found, correlation, status);
  if (status != STATUS_GOOD) return false;
  // The negated comparison also rejects a NaN ratio. Nothing is stored for a rejected hole, so its
  // element keeps the missing mark.
  if (!found || !(correlation / w.reference > w.ratio)) return false;
  ++w.table.peaks_found;
  w.table.x[w.table.at(i, j)] = x;
  w.table.y[w.table.at(i, j)] = y;
  // The reference follows the last accepted hole, which lets the threshold adapt to slow changes
  // of brightness. At a ratio of 0.3, a reference of 100 asks for more than 30; once a hole of 40
  // is accepted, the next needs more than 12.
  w.reference = correlation;
  return true;
}

// Linear stepping from the last accepted hole.
struct stepper {
  // m counts the steps since the last accepted hole, so a gap is bridged without losing the place
  // in the grid. With the reference at 100, a step of 10 and one miss, the prediction is 120; if
  // the hole is found at 121, the step becomes 21 / 2 = 10.5 and the next prediction is 131.5.
  point reference;
  point step;
  int32_t m = 1;
  point prediction() const { return reference + static_cast<float>(m) * step; }
  void accepted(point p) {
    step = (1.0f / static_cast<float>(m)) * (p - reference);
    m = 1;
    reference = p;
  }
  void missed() { ++m; }
};

bool checks(const IMAGE_RECORD& image, const grid_templates& t, const GRID_PEAK_TABLE& table, int32_t distance,
            int32_t& status, const char* position) {
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(image, check);
  if (check != STATUS_GOOD) {
    status_fail(status, MA_BASE + check, position);
    return false;
  }
  // The table needs two columns and two rows because the starting holes occupy column 2 and row 2.
  if (t.whole_side < 1 || t.sub_side < 1 || table.max_columns < 2) {
    status_fail(status, MA_BASE + 1, position);
    return false;
  }
  if (table.max_rows < 2) {
    status_fail(status, MA_BASE + 2, position);
    return false;
  }
  if (t.sub_pixels < 1 || distance < 1) {
    status_fail(status, MA_BASE + 17, position);
    return false;
  }
  return true;
}

// One quadrant. The columns run away from the cross: to the right
// (horizontal +1) as 2, 3, ...; to the left as M, M - 1, .... The rows
// likewise upwards or downwards. "Inner" neighbours lie towards the cross.
void quadrant(grid_walk& w, int horizontal, int vertical, int32_t columns, int32_t rows, int32_t& status) {
  GRID_PEAK_TABLE& t = w.table;
  const int32_t M = t.max_columns;
  const int32_t N = t.max_rows;
  // For M = 21 the first column away from the cross is 2 on the right and 21 on the left. The
  // inner neighbour of both is column 1, which the left side reaches by wrapping 22 to 1.
  auto column_of = [&](int32_t a) { return horizontal > 0 ? a + 1 : M - a + 1; };
  auto row_of = [&](int32_t b) { return vertical > 0 ? b + 1 : N - b + 1; };
  auto inner_column = [&](int32_t c) { return wrap(c - horizontal, M); };
  auto inner_row = [&](int32_t r) { return wrap(r - vertical, N); };

  for (int32_t b = 1; b <= rows; ++b) {
    const int32_t j = row_of(b);
    const int32_t jin = inner_row(j);
    // The horizontal step of the row: the right-hand quadrants take it from
    // the row towards the cross, the left-hand ones from this row, which
    // the right-hand quadrant has searched.
    point step;
    if (horizontal > 0) {
      if (!t.found(1, jin) || !t.found(2, jin) || !t.found(1, j)) {
        IO_WRITE("WARNING: Peak search problem, starting cross contains missing peak", status);
        return;
      }
      step = P(t, 2, jin) - P(t, 1, jin);
    } else {
      if (!t.found(1, j) || !t.found(2, j)) {
        IO_WRITE("WARNING: Peak search problem, starting cross contains missing peak", status);
        return;
      }
      step = P(t, 1, j) - P(t, 2, j);
    }
    stepper s{P(t, 1, j), step, 1};
    // A row whose first prediction is outside the window ends the whole quadrant, since the rows
    // after it lie further out. The test at the end of the inner loop ends just the current row.
    if (!in_window(w.image, s.prediction())) return;
    for (int32_t a = 1; a <= columns; ++a) {
      const int32_t i = column_of(a);
      const int32_t iin = inner_column(i);
      // Three found neighbours give the fourth corner: with (10, 20), (20, 10) and (10, 10) the
      // prediction is (20, 20). That is close enough for the climb alone; otherwise the linear
      // step is used with the full search.
      const bool parallelogram = t.found(iin, j) && t.found(i, jin) && t.found(iin, jin);
      const point prediction = parallelogram ? P(t, iin, j) + P(t, i, jin) - P(t, iin, jin) : s.prediction();
      const bool accepted = search_and_accept(w, parallelogram, prediction, i, j, status);
      if (status != STATUS_GOOD) return;
      if (accepted) {
        // The stepper is kept up to date even when the prediction came from the neighbours, so
        // that it is ready when one of them is missing.
        s.accepted(P(t, i, j));
        if (t.peaks_found % w.frequency == 0)
          IO_WRITE("INFO: Found " + format_i(t.peaks_found, 6) + "  peaks", status);
      } else {
        s.missed();
      }
      if (!in_window(w.image, s.prediction())) break;
    }
  }
}

}  // namespace

// Follows one arm of the cross: 0 right, 1 up, 2 left, 3 down. The three starting holes must
// already be in the table. extent reaches to the last accepted hole and includes missed ones
// before it, so gaps show up later in the count of the cross.
void TVO_FINDLINE(grid_walk& w, int32_t direction, int32_t& extent, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_FINDLINE ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!checks(w.image, w.templates, w.table, w.distance, status, kPosition)) return;
  if (direction < 0 || direction > 3) return status_fail(status, MA_BASE + 17, kPosition);
  GRID_PEAK_TABLE& t = w.table;
  const int32_t M = t.max_columns;
  const int32_t N = t.max_rows;
  const bool along_row = direction == 0 || direction == 2;
  const int32_t limit = along_row ? M : N;
  // First element, its step and the reference element.
  int32_t index = 0, step_index = 0, reference_index = 0;
  point step;
  switch (direction) {
    case 0: index = 3; step_index = 1; reference_index = 2; step = P(t, 2, 1) - P(t, 1, 1); break;
    case 1: index = 3; step_index = 1; reference_index = 2; step = P(t, 1, 2) - P(t, 1, 1); break;
    case 2: index = M; step_index = -1; reference_index = 1; step = P(t, 1, 1) - P(t, 2, 1); break;
    default: index = N; step_index = -1; reference_index = 1; step = P(t, 1, 1) - P(t, 1, 2); break;
  }
  auto element = [&](int32_t k) { return along_row ? P(t, k, 1) : P(t, 1, k); };
  stepper s{element(reference_index), step, 1};
  extent = 0;
  int32_t last = 0;
  if (!in_window(w.image, s.prediction())) return;
  // After an accepted hole the climb alone is used; after a miss the prediction reaches further
  // and the full search takes over.
  bool previous_accepted = true;
  while (index >= 1 && index <= limit) {
    const int32_t i = along_row ? index : 1;
    const int32_t j = along_row ? 1 : index;
    previous_accepted = search_and_accept(w, previous_accepted, s.prediction(), i, j, status);
    if (status != STATUS_GOOD) return;
    if (previous_accepted) {
      s.accepted(P(t, i, j));
      last = index;
    } else {
      s.missed();
    }
    index += step_index;
    if (!in_window(w.image, s.prediction())) break;
  }
  if (last == 0) return;
  // Right and up count beyond the second hole: last = 10 gives 8. Left and down count from the far
  // end: with limit 21, last = 17 gives 5, for elements 17 to 21.
  extent = step_index > 0 ? last - 2 : limit - last + 1;
}

void TVO_FINDURQUAD(grid_walk& w, int32_t k, int32_t t, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_FINDURQUAD ")) return;
  // k and t count the starting column and row, which belong to the cross, so one is taken off
  // each. The counts l and b of the other quadrants leave them out already.
  if (k >= 2 && t >= 2) quadrant(w, +1, +1, k - 1, t - 1, status);
}

void TVO_FINDULQUAD(grid_walk& w, int32_t l, int32_t t, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_FINDULQUAD ")) return;
  if (l >= 1 && t >= 2) quadrant(w, -1, +1, l, t - 1, status);
}

void TVO_FINDLRQUAD(grid_walk& w, int32_t k, int32_t b, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_FINDLRQUAD ")) return;
  if (k >= 2 && b >= 1) quadrant(w, +1, -1, k - 1, b, status);
}

void TVO_FINDLLQUAD(grid_walk& w, int32_t l, int32_t b, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_FINDLLQUAD ")) return;
  if (l >= 1 && b >= 1) quadrant(w, -1, -1, l, b, status);
}

void TVO_FIND2DGRID(const IMAGE_RECORD& image, const grid_templates& templates, int32_t distance, float ratio,
                    float start_x, float start_y, float right_x, float right_y, float upper_x, float upper_y,
                    int32_t frequency, float& reference, int32_t& result_code, int32_t& left, int32_t& below,
                    GRID_PEAK_TABLE& table, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_FIND2DGRID ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!checks(image, templates, table, distance, status, kPosition)) return;
  if (frequency < 1) frequency = 1;
  table.x[table.at(1, 1)] = start_x;
  table.y[table.at(1, 1)] = start_y;
  table.x[table.at(2, 1)] = right_x;
  table.y[table.at(2, 1)] = right_y;
  table.x[table.at(1, 2)] = upper_x;
  table.y[table.at(1, 2)] = upper_y;
  // Counts the starting holes. The caller must have marked the rest of the table missing, as old
  // positions would be taken for found neighbours.
  table.peaks_found = 3;
  grid_walk w{image, templates, distance, ratio, frequency, reference, table};
  int32_t right = 0, up = 0;
  TVO_FINDLINE(w, 0, right, status);
  TVO_FINDLINE(w, 1, up, status);
  TVO_FINDLINE(w, 2, left, status);
  TVO_FINDLINE(w, 3, below, status);
  if (status != STATUS_GOOD) return;
  // The 2 stands for the starting hole and its neighbour, which the extent does not include.
  const int32_t k = right + 2;
  const int32_t t = up + 2;
  if (table.peaks_found > frequency) IO_WRITE("INFO: Central cross peaks found", status);
  table.columns = k + left;
  table.rows = t + below;
  // Opposite arms share one row or column of the table and can overrun each other. With 21
  // columns, k = 15 and left = 8 give 23, so some elements were written twice and the table cannot
  // be used.
  if (table.columns > table.max_columns || table.rows > table.max_rows) {
    IO_WRITE("ERROR: Peak position arrays are too small", status);
    result_code = 1;
    return;
  }
  // A complete cross has columns + rows - 1 holes, as the starting hole belongs to both arms: 11
  // columns and 9 rows need 19.
  if (table.columns + table.rows - 1 > table.peaks_found) {
    IO_WRITE("ERROR: Peaks are missing from central cross", status);
    result_code = 2;
    return;
  }
  result_code = 0;
  // The right-hand quadrants must come first, because the left-hand ones take the step of each row
  // from column 2 of that row.
  TVO_FINDURQUAD(w, k, t, status);
  TVO_FINDULQUAD(w, left, t, status);
  TVO_FINDLRQUAD(w, k, below, status);
  TVO_FINDLLQUAD(w, left, below, status);
}

// Moves the starting hole from (1, 1) to (left + 1, below + 1). Elements outside columns x rows
// keep their old contents, so later readers must stay within the counts.
void TVO_FINDROTATE(const IMAGE_RECORD& image, int32_t left, int32_t below, GRID_PEAK_TABLE& table,
                    int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_FINDROTATE ";
  if (status_bad_on_entry(status, kPosition)) return;
  const int32_t M = table.max_columns;
  const int32_t N = table.max_rows;
  if (M < 1) return status_fail(status, MA_BASE + 1, kPosition);
  if (N < 2) return status_fail(status, MA_BASE + 2, kPosition);
  if (table.columns > M) return status_fail(status, MA_BASE + 5, kPosition);
  if (table.rows > N) return status_fail(status, MA_BASE + 6, kPosition);
  if (left >= table.columns) return status_fail(status, MA_BASE + 13, kPosition);
  if (below >= table.rows) return status_fail(status, MA_BASE + 14, kPosition);
  for (int32_t r = 1; r <= table.rows; ++r) {
    // With N = 21 and below = 3, rows 1 to 3 come from 19 to 21 and row 4 comes from 1.
    const int32_t rs = r <= below ? r + N - below : r - below;
    for (int32_t c = 1; c <= table.columns; ++c) {
      const int32_t cs = c <= left ? c + M - left : c - left;
      // The distortion arrays serve as scratch space, because moving the positions within x and y
      // would overwrite some before they were read.
      table.x_distortion[table.at(c, r)] = table.x[table.at(cs, rs)];
      table.y_distortion[table.at(c, r)] = table.y[table.at(cs, rs)];
    }
  }
  for (int32_t r = 1; r <= table.rows; ++r) {
    for (int32_t c = 1; c <= table.columns; ++c) {
      const std::size_t e = table.at(c, r);
      // Missing holes must skip the conversion, which would turn the mark into an ordinary
      // coordinate.
      if (table.x_distortion[e] > GRID_MISSING) {
        MA_PC2DC(image.dim.x, image.size.x, image.XAXIS.data(), table.x_distortion[e], table.x[e], status);
        MA_PC2DC(image.dim.y, image.size.y, image.YAXIS.data(), table.y_distortion[e], table.y[e], status);
      } else {
        table.x[e] = GRID_MISSING;
      }
    }
  }
}
