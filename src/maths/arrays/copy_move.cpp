/*
 * Copies, moves, mirrors and transposes a rectangular region of float arrays and byte masks
 * through shared templates, which the public functions at the end fix to a type and a message
 * text. Each template returns at once on a bad entry status and touches array elements only after
 * the region and output tests pass. Copies and unmasked moves meet in move_rows; the masked move
 * and the transposition have loops of their own. These read through an InputView made before the
 * first write, while the flips swap elements in place and need none.
 */
#include "maths/arrays/copy_move.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "maths/arrays/region_frame.h"
#include "maths/arrays/value_line.h"

using namespace talvo;

namespace {

// Serves the unmasked moves, which put both numbers of a failed test on one line; the masked move
// writes a line for each number.
void line2(const std::string& text, int64_t a, int64_t b) {
  console_write(text + format_i(a, 14) + format_i(b, 14), true);
}

// Output dimension tests of the copies; with_lines for the real copy.
void copy_output_checks(const REGION_RECORD& region, const DIM_RECORD& o_dim, bool with_lines, int32_t& status) {
  // A test that fails here replaces the status IO_REGION_CHECK left in copy_region, so an output
  // error is reported in preference to a region error. When all pass, the status stays as it was.
  if (o_dim.x < 1) {
    if (with_lines) write_value_line("MA_RCOPY: o_dim%x = ", o_dim.x, 8);
    status = 1;
  } else if (o_dim.y < 1) {
    if (with_lines) write_value_line("MA_RCOPY: o_dim%y = ", o_dim.y, 8);
    status = 2;
  } else if (o_dim.x < region.x_end) {
    if (with_lines) {
      write_value_line("MA_RCOPY: o_dim%x = ", o_dim.x, 8);
      write_value_line("MA_RCOPY: roi%x_end = ", region.x_end, 8);
    }
    status = 9;
  } else if (o_dim.y < region.y_end) {
    if (with_lines) {
      write_value_line("MA_RCOPY: o_dim%y = ", o_dim.y, 8);
      write_value_line("MA_RCOPY: roi%y_end = ", region.y_end, 8);
    }
    status = 10;
  }
}

// Copies the region's rows from (sx, sy) in the input to (ox, oy) in the
// output, through a private copy when the two overlap.
template <typename T>
void move_rows(const DIM_RECORD& dim, const REGION_RECORD& region, const T* in, const DIM_RECORD& o_dim,
               int64_t ox, int64_t oy, T* out, int32_t& status, std::string_view position) {
  const int64_t nx = region.x_end - region.x_start + 1;
  const int64_t ny = region.y_end - region.y_start + 1;
  // The block the rows land on, inclusive at both ends like region: a 10 x 4 region sent to (3, 5)
  // gives 3 ... 12 by 5 ... 8. Its span tells the view which output elements are about to be
  // overwritten.
  const REGION_RECORD o_block{static_cast<int32_t>(ox), static_cast<int32_t>(oy), static_cast<int32_t>(ox + nx - 1),
                              static_cast<int32_t>(oy + ny - 1)};
  T* out_first = out + element(o_dim, ox, oy);
  InputView<T> view(in, dim, region, out_first, region_span(o_dim, o_block));
  // Tested before the first row is written, so a failed allocation leaves the output unchanged.
  if (!view.ok()) return status_fail(status, MA_NO_MEMORY, position);
  // One memcpy per row, because the two arrays may have different row lengths and the elements
  // beside the block must keep their values. memcpy does not allow overlap, so the source has to
  // be the view and not in itself.
  for (int64_t j = 0; j < ny; ++j)
    std::memcpy(out + element(o_dim, ox, oy + j), view.at(region.x_start, region.y_start + j),
                static_cast<std::size_t>(nx) * sizeof(T));
}

template <typename T>
void copy_region(const DIM_RECORD& dim, const REGION_RECORD& region, const T* in, const DIM_RECORD& o_dim,
                 REGION_RECORD& o_region, T* out, int32_t& status, bool with_lines, std::string_view position) {
  if (status_bad_on_entry(status, position)) return;
  IO_REGION_CHECK(dim, region, status);
  copy_output_checks(region, o_dim, with_lines, status);
  // Set before the verdict is looked at: the caller gets the region back even when a check has
  // failed, but not when the status was already bad on entry.
  o_region = region;
  if (ma_checks_failed(status, position)) return;
  move_rows(dim, region, in, o_dim, region.x_start, region.y_start, out, status, position);
}

// Selects the output tests and the wording of their lines only. Whether elements are moved under a
// mask is decided in move_region by the mask pointer.
enum class MoveKind { real, mask, masked_real };

// The output tests of the three moves; the first that fails sets its class
// and writes its lines. Returns the output end when all pass.
void move_output_checks(MoveKind kind, const REGION_RECORD& region, const DIM_RECORD& o_dim,
                        const REGION_RECORD& o_region, int32_t& status) {
  const int64_t ox = o_region.x_start;
  const int64_t oy = o_region.y_start;
  // The difference is taken in 64 bits, so that a far output start cannot wrap round and pass the
  // end tests. Columns 11 ... 20 moved to ox = 5 give xend = 14.
  const int64_t xend = ox + (static_cast<int64_t>(region.x_end) - region.x_start);
  const int64_t yend = oy + (static_cast<int64_t>(region.y_end) - region.y_start);
  const std::string name = kind == MoveKind::real ? "MA_RMOVE: " : kind == MoveKind::mask ? "MA_L1MOVE: " : "MA_MRMOVE: ";
  const bool mr = kind == MoveKind::masked_real;
  // The real move tests only that the start is at least 1. For a region in proper order xend is
  // then at least 1 too, so an o_dim%x below 1 comes out as class 9 from the end tests, not as
  // class 1.
  if (kind == MoveKind::real) {
    if (ox < 1) {
      status = 5;
      return;
    }
    if (oy < 1) {
      status = 6;
      return;
    }
  } else {
    if (o_dim.x < 1) {
      write_value_line(name + "o_dim%x = ", o_dim.x, mr ? 8 : 14);
      status = 1;
      return;
    }
    if (o_dim.y < 1) {
      write_value_line(name + "o_dim%y = ", o_dim.y, mr ? 8 : 14);
      status = 2;
      return;
    }
    // A start beyond the output already fails here: ox = 12 with o_dim%x = 10 gives class 5, where
    // the real move gives 9.
    if (ox < 1 || ox > o_dim.x) {
      if (mr) {
        write_value_line(name + "o_dim%x = ", o_dim.x, 8);
        write_value_line(name + "o_roi%x_start = ", ox, 8);
      } else {
        line2(name + "o_roi%x_start, o_dim%x = ", ox, o_dim.x);
      }
      status = 5;
      return;
    }
    if (oy < 1 || oy > o_dim.y) {
      if (mr) {
        write_value_line(name + "o_dim%y = ", o_dim.y, 8);
        write_value_line(name + "o_roi%y_start = ", oy, 8);
      } else {
        line2(name + "o_roi%y_start, o_dim%y = ", oy, o_dim.y);
      }
      status = 6;
      return;
    }
  }
  // Common to all three kinds. Only one class can be set, so a block too large both ways is
  // reported for x.
  if (o_dim.x < xend) {
    if (mr) {
      write_value_line(name + "o_dim%x = ", o_dim.x, 8);
      write_value_line(name + "xendout = ", xend, 8);
    } else {
      line2(name + "xendout, o_dim%x = ", xend, o_dim.x);
    }
    status = 9;
  } else if (o_dim.y < yend) {
    if (mr) {
      write_value_line(name + "o_dim%y = ", o_dim.y, 8);
      write_value_line(name + "yendout = ", yend, 8);
    } else {
      line2(name + "yendout, o_dim%y = ", yend, o_dim.y);
    }
    status = 10;
  }
}

// On entry only the start of o_region counts; its end is filled in after the elements have been
// moved. A mask, when given, has the dimensions of the input, not those of the output.
template <typename T>
void move_region(MoveKind kind, const DIM_RECORD& dim, const REGION_RECORD& region, const T* in,
                 const uint8_t* mask, const DIM_RECORD& o_dim, REGION_RECORD& o_region, T* out, int32_t& status,
                 std::string_view position) {
  if (status_bad_on_entry(status, position)) return;
  IO_REGION_CHECK(dim, region, status);
  move_output_checks(kind, region, o_dim, o_region, status);
  if (ma_checks_failed(status, position)) return;
  const int64_t ox = o_region.x_start;
  const int64_t oy = o_region.y_start;
  const int64_t nx = region.x_end - region.x_start + 1;
  const int64_t ny = region.y_end - region.y_start + 1;
  if (mask == nullptr) {
    move_rows(dim, region, in, o_dim, ox, oy, out, status, position);
    // move_rows can still fail for want of memory, and the end of o_region must then stay as the
    // caller passed it.
    if (status != STATUS_GOOD) return;
  } else {
    const REGION_RECORD o_block{static_cast<int32_t>(ox), static_cast<int32_t>(oy),
                                static_cast<int32_t>(ox + nx - 1), static_cast<int32_t>(oy + ny - 1)};
    InputView<T> view(in, dim, region, out + element(o_dim, ox, oy), region_span(o_dim, o_block));
    if (!view.ok()) return status_fail(status, MA_NO_MEMORY, position);
    for (int64_t j = 0; j < ny; ++j) {
      const T* s = view.at(region.x_start, region.y_start + j);
      const uint8_t* m = mask + element(dim, region.x_start, region.y_start + j);
      T* o = out + element(o_dim, ox, oy + j);
      // Only the lowest bit of a mask byte decides: 2 lets the element through, 3 holds it back.
      // Where it is held back, the output keeps its old value.
      for (int64_t i = 0; i < nx; ++i)
        if (!(m[i] & 1u)) o[i] = s[i];
    }
  }
  // The narrowing loses nothing, as move_output_checks has found both ends to be within the
  // output's dimensions.
  o_region.x_end = static_cast<int32_t>(ox + nx - 1);
  o_region.y_end = static_cast<int32_t>(oy + ny - 1);
}

// Works in the caller's array itself; elements outside the region's columns and rows are not
// touched in either direction.
template <typename T>
void flip_region(bool left_to_right, const DIM_RECORD& dim, const REGION_RECORD& region, T* a, int32_t& status,
                 std::string_view position) {
  if (status_bad_on_entry(status, position)) return;
  IO_REGION_CHECK(dim, region, status);
  if (ma_checks_failed(status, position)) return;
  const int64_t nx = region.x_end - region.x_start + 1;
  const int64_t ny = region.y_end - region.y_start + 1;
  if (left_to_right) {
    for (int64_t y = region.y_start; y <= region.y_end; ++y) {
      T* row = a + element(dim, region.x_start, y);
      std::reverse(row, row + nx);
    }
  } else {
    // Swaps rows from the outside inwards, nx elements of each. With ny = 5 the pairs are 1 and 5,
    // 2 and 4, and row 3 stays; going on past ny / 2 would swap the rows back.
    for (int64_t j = 0; j < ny / 2; ++j)
      std::swap_ranges(a + element(dim, region.x_start, region.y_start + j),
                       a + element(dim, region.x_start, region.y_start + j) + nx,
                       a + element(dim, region.x_start, region.y_end - j));
  }
}

template <typename T>
void transpose_region(const DIM_RECORD& dim, const REGION_RECORD& region, const T* in, const DIM_RECORD& o_dim,
                      REGION_RECORD& o_region, T* out, int32_t& status, std::string_view position) {
  if (status_bad_on_entry(status, position)) return;
  IO_REGION_CHECK(dim, region, status);
  // Rows become columns, so the region's y end is held against the output's x size and the other
  // way round. These two tests return before the region check's verdict is looked at, and o_region
  // is then left unset.
  if (region.y_end > o_dim.x) return status_fail(status, MA_BASE + 9, position);
  if (region.x_end > o_dim.y) return status_fail(status, MA_BASE + 10, position);
  if (ma_checks_failed(status, position)) return;
  // Element (x, y) goes to (y, x) without any shift: columns 3 ... 10 of rows 1 ... 4 land in
  // columns 1 ... 4 of rows 3 ... 10.
  o_region = REGION_RECORD{region.y_start, region.x_start, region.y_end, region.x_end};
  InputView<T> view(in, dim, region, out + element(o_dim, o_region.x_start, o_region.y_start),
                    region_span(o_dim, o_region));
  if (!view.ok()) return status_fail(status, MA_NO_MEMORY, position);
  // Blocks of 32 x 32 keep both the rows read and the rows written in cache.
  constexpr int64_t B = 32;
  for (int64_t y0 = region.y_start; y0 <= region.y_end; y0 += B)
    for (int64_t x0 = region.x_start; x0 <= region.x_end; x0 += B) {
      // The last block in each direction is cut at the region's end: 70 columns from 1 give 1 ...
      // 32, 33 ... 64 and 65 ... 70.
      const int64_t y1 = std::min<int64_t>(region.y_end, y0 + B - 1);
      const int64_t x1 = std::min<int64_t>(region.x_end, x0 + B - 1);
      for (int64_t y = y0; y <= y1; ++y) {
        // s points at column x0, hence the index x - x0. The reads run along one input row while
        // each write goes to the next output row.
        const T* s = view.at(x0, y);
        for (int64_t x = x0; x <= x1; ++x) out[element(o_dim, y, x)] = s[x - x0];
      }
    }
}

}  // namespace

void MA_RCOPY(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, const DIM_RECORD& o_dim,
              REGION_RECORD& o_region, float* o_array, int32_t& status) {
  copy_region(dim, region, array, o_dim, o_region, o_array, status, true, "Subroutine MA_RCOPY V0.2 ");
}

// The bytes are copied whole, not just their lowest bit, and a failed output test writes no value
// lines.
void MA_L1COPY(const DIM_RECORD& dim, const REGION_RECORD& region, const uint8_t* mask, const DIM_RECORD& o_dim,
               REGION_RECORD& o_region, uint8_t* o_mask, int32_t& status) {
  copy_region(dim, region, mask, o_dim, o_region, o_mask, status, false, "Subroutine MA_L1COPY V0.2 ");
}

void MA_RMOVE(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, const DIM_RECORD& o_dim,
              REGION_RECORD& o_region, float* o_array, int32_t& status) {
  move_region(MoveKind::real, dim, region, array, nullptr, o_dim, o_region, o_array, status,
              "Subroutine MA_RMOVE V0.2 ");
}

// Here the mask is the data being moved, so it goes in as the input and the mask argument of
// move_region stays null.
void MA_L1MOVE(const DIM_RECORD& dim, const REGION_RECORD& region, const uint8_t* mask, const DIM_RECORD& o_dim,
               REGION_RECORD& o_region, uint8_t* o_mask, int32_t& status) {
  move_region(MoveKind::mask, dim, region, mask, nullptr, o_dim, o_region, o_mask, status,
              "Subroutine MA_L1MOVE V0.2 ");
}

void MA_MRMOVE(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, const uint8_t* mask,
               const DIM_RECORD& o_dim, REGION_RECORD& o_region, float* o_array, int32_t& status) {
  move_region(MoveKind::masked_real, dim, region, array, mask, o_dim, o_region, o_array, status,
              "Subroutine MA_MRMOVE V0.2 ");
}

void MA_RFLIP(bool left_to_right, const DIM_RECORD& dim, const REGION_RECORD& region, float* array,
              int32_t& status) {
  flip_region(left_to_right, dim, region, array, status, "Subroutine MA_RFLIP V0.3 ");
}

void MA_L1FLIP(bool left_to_right, const DIM_RECORD& dim, const REGION_RECORD& region, uint8_t* mask,
               int32_t& status) {
  flip_region(left_to_right, dim, region, mask, status, "Subroutine MA_L1FLIP V0.2 ");
}

void MA_RTRANSPOSE(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, const DIM_RECORD& o_dim,
                   REGION_RECORD& o_region, float* o_array, int32_t& status) {
  transpose_region(dim, region, array, o_dim, o_region, o_array, status, "Subroutine MA_RTRANSPOSE V0.2 ");
}

void MA_L1TRANSPOSE(const DIM_RECORD& dim, const REGION_RECORD& region, const uint8_t* mask, const DIM_RECORD& o_dim,
                    REGION_RECORD& o_region, uint8_t* o_mask, int32_t& status) {
  transpose_region(dim, region, mask, o_dim, o_region, o_mask, status, "Subroutine MA_L1TRANSPOSE V0.2 ");
}
