#include "distortion/lut_correction.h"

#include <algorithm>
#include <cmath>

#include "dialogue/database/database.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "distortion/carried_mask.h"
#include "distortion/spatial_correction.h"
#include "distortion/spatial_workers.h"
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/bad_pixels.h"

namespace {

const PromptLines kOverloadHelp = {
    "In order to avoid over-loaded pixels being re-binned and their intensity",
    "spread out to an undetermined value, you can enter a \"over-loaded\" pixel",
    "value. All input pixels which have this value or more, will cause one or",
    "more output pixels to be incremented by the value regardless of the normal",
    "proportional are re-binning algorithm. Thus over-loaded pixels in the",
    "output image can be easily identified and ignored.",
    "(This can be turned-off by entering a very large value.)"};

// The block of one pixel where part of it may fall outside the output
// region, or where its value is on the overload path or not finite:
// element by element, fractions of 0 skipped.
inline void add_block_checked(float v, bool overloaded, const uint8_t* f, int32_t bx, int32_t by,
                              const talvo::REGION_RECORD& out, int64_t row_length, float* output) {
  for (int32_t r = 0; r < 3; ++r) {
    const int32_t q = by + r;
    if (q < out.y_start || q > out.y_end) continue;
    float* row = output + static_cast<int64_t>(q - 1) * row_length;
    for (int32_t c = 0; c < 3; ++c) {
      const uint8_t fraction = f[3 * r + c];
      const int32_t p = bx + c;
      if (fraction == 0 || p < out.x_start || p > out.x_end) continue;
      if (overloaded)
        row[p - 1] = static_cast<float>(static_cast<double>(row[p - 1]) + static_cast<double>(v) * 255.0);
      else
        row[p - 1] += static_cast<float>(fraction) * v;
    }
  }
}

// Masks the output pixels of the region out that take a share of a masked
// pixel of the region in: those of a fraction other than 0 in its block,
// which are the pixels its value reaches, over-loaded or not.
void carry_mask_through_table(const talvo::DISTORTION_LUT& lut, const talvo::IMAGE_RECORD& current,
                              const talvo::REGION_RECORD& in, const talvo::REGION_RECORD& out,
                              talvo::IMAGE_RECORD& memory) {
  for (int32_t y = in.y_start; y <= in.y_end; ++y) {
    const uint8_t* mask = talvo::carried_mask_row(current, memory, y, in.x_start, in.x_end);
    if (mask == nullptr) continue;
    for (int32_t x = talvo::next_masked(mask, in.x_start, in.x_end); x <= in.x_end;
         x = talvo::next_masked(mask, x + 1, in.x_end)) {
      const int64_t e = static_cast<int64_t>(y - 1) * lut.allocated.x + (x - 1);
      const uint8_t* f = lut.fractions.data() + 9 * e;
      const int32_t bx = x + lut.x_shift[static_cast<std::size_t>(e)];
      const int32_t by = y + lut.y_shift[static_cast<std::size_t>(e)];
      for (int32_t r = 0; r < 3; ++r) {
        const int32_t q = by + r;
        if (q < out.y_start || q > out.y_end) continue;
        uint8_t* mask_row = memory.mask.data() + memory.index(1, q);
        for (int32_t c = 0; c < 3; ++c) {
          const int32_t p = bx + c;
          if (f[3 * r + c] != 0 && p >= out.x_start && p <= out.x_end) mask_row[p - 1] |= 1u;
        }
      }
    }
  }
}

}  // namespace

void TVO_CORR_FAST_ROWS(int32_t lut_columns, int32_t /*lut_rows*/, const int8_t* x_shift, const int8_t* y_shift,
                        const uint8_t* fractions, float overload, int32_t x_dim, int32_t /*y_dim*/,
                        const talvo::REGION_RECORD& in_region, const float* input,
                        const talvo::REGION_RECORD& out_region, float* output) {
  const int64_t row_length = x_dim;
  for (int32_t y = in_region.y_start; y <= in_region.y_end; ++y) {
    const int64_t entry0 = static_cast<int64_t>(y - 1) * lut_columns;
    const float* in_row = input + static_cast<int64_t>(y - 1) * row_length;
    for (int32_t x = in_region.x_start; x <= in_region.x_end; ++x) {
      const int64_t e = entry0 + (x - 1);
      // A bad pixel is carried as a NaN into the pixels it shares with.
      const float v = talvo::rebin_carrier(in_row[x - 1]);
      const uint8_t* f = fractions + 9 * e;
      const int32_t bx = x + x_shift[e];
      const int32_t by = y + y_shift[e];
      const bool overloaded = !(v < overload);
      const bool inside = bx >= out_region.x_start && bx + 2 <= out_region.x_end && by >= out_region.y_start &&
                          by + 2 <= out_region.y_end;
      if (!inside || overloaded || !std::isfinite(v)) {
        add_block_checked(v, overloaded, f, bx, by, out_region, row_length, output);
        continue;
      }
      // The whole block lies inside. Most pixels fall into the first two
      // columns and rows of their block; only their four products are added.
      // Otherwise all nine are, a fraction of 0 adding 0.0, which changes no
      // sum of finite values.
      float* o = output + static_cast<int64_t>(by - 1) * row_length + (bx - 1);
      if ((f[2] | f[5] | f[6] | f[7] | f[8]) == 0) {
        o[0] += static_cast<float>(f[0]) * v;
        o[1] += static_cast<float>(f[1]) * v;
        o[row_length] += static_cast<float>(f[3]) * v;
        o[row_length + 1] += static_cast<float>(f[4]) * v;
        continue;
      }
      for (int32_t r = 0; r < 3; ++r, o += row_length) {
        o[0] += static_cast<float>(f[3 * r]) * v;
        o[1] += static_cast<float>(f[3 * r + 1]) * v;
        o[2] += static_cast<float>(f[3 * r + 2]) * v;
      }
    }
  }
}

void TVO_CORR_FAST(bool graphical, const talvo::DISTORTION_LUT& lut, talvo::IMAGE_RECORD& current,
                   talvo::IMAGE_RECORD& memory, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_CORR_FAST V0.5";
  if (talvo::status_bad_on_entry(status, position)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CROSSCHECK(current, memory, check);
  if (lut.allocated.x < 1) return talvo::status_fail(status, talvo::TVO_BASE + 1, position);
  if (lut.allocated.y < 1) return talvo::status_fail(status, talvo::TVO_BASE + 2, position);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, position);
  // The memory is addressed with the current data's rows.
  if (memory.dim.x != current.dim.x) return talvo::status_fail(status, talvo::TVO_BASE + 5, position);
  if (memory.dim.y != current.dim.y) return talvo::status_fail(status, talvo::TVO_BASE + 6, position);

  IO_WRITE("INFO: The corrected pixel dimension in X is " + talvo::format_f(lut.x_pixel_size * 1.0e6f, 12, 4) +
               " microns",
           status);
  IO_WRITE("INFO: The corrected pixel dimension in Y is " + talvo::format_f(lut.y_pixel_size * 1.0e6f, 12, 4) +
               " microns",
           status);
  IO_WRITE("", status);

  if (!graphical) {
    IO_INPR(true, 0.0f, 1.7e38f, true, "OVER-LOADED PIXEL VALUE", 7, kOverloadHelp, 1,
            {"Enter a real value within given range"}, current.overload_value, status);
    if (status != talvo::STATUS_GOOD) return;
    int return_code = 0;
    IO_SET_RKEYVALUE("#OVERLOAD_VALUE", current.overload_value, return_code, status);
  }

  memory.size = current.dim;
  IO_IMAGE_ROIFULL(memory, status);
  MA_RVALUE(memory.dim, memory.roi, 0.0f, memory.data.data(), status);
  if (status != talvo::STATUS_GOOD) return;

  float start_time = 0.0f;
  float start_cpu = 0.0f;
  IO_TIMES(start_time, start_cpu, status);
  // Only pixels that the table defines are looked up.
  talvo::REGION_RECORD region = current.roi;
  region.x_end = std::min({region.x_end, lut.defined.x, lut.allocated.x});
  region.y_end = std::min({region.y_end, lut.defined.y, lut.allocated.y});
  const std::size_t entries = static_cast<std::size_t>(lut.allocated.x) * static_cast<std::size_t>(lut.allocated.y);
  if (lut.x_shift.size() < entries || lut.y_shift.size() < entries || lut.fractions.size() < 9 * entries)
    region.y_end = region.y_start - 1;  // arrays that do not hold the table: nothing is looked up
  talvo::start_carried_mask(current, region, memory);
  if (region.x_start <= region.x_end && region.y_start <= region.y_end) {
    const float overload = talvo::overload_threshold(current);
    auto correct_rows = [&](const talvo::REGION_RECORD& rows) {
      TVO_CORR_FAST_ROWS(lut.allocated.x, lut.allocated.y, lut.x_shift.data(), lut.y_shift.data(),
                         lut.fractions.data(), overload, current.dim.x, current.dim.y, rows, current.data.data(),
                         memory.roi, memory.data.data());
    };
    if (!memory.mask_defined) {
      correct_rows(region);
    } else {
      // The masked pixels of each row are followed while the row's part of
      // the table is still at hand.
      for (int32_t y = region.y_start; y <= region.y_end; ++y) {
        const talvo::REGION_RECORD row{region.x_start, y, region.x_end, y};
        correct_rows(row);
        carry_mask_through_table(lut, current, row, memory.roi, memory);
      }
    }
  }
  float time = 0.0f;
  float cpu = 0.0f;
  IO_TIMES(time, cpu, status);
  MA_RCMULT(memory.dim, memory.roi, 1.0f / 255.0f, memory.data.data(), status);
  // Pixels that took a share of a bad pixel are bad.
  talvo::mark_bad_pixels(memory, memory.roi);
  IO_WRITE("INFO: Time for correction = " + talvo::format_f(time - start_time, 12, 2) + " seconds", status);
  IO_WRITE("INFO: CPU Time for correction = " + talvo::format_f(cpu - start_cpu, 12, 2) + " seconds", status);

  talvo::continue_axis(current.XAXIS, current.roi.x_end, memory.roi.x_end, memory.XAXIS);
  talvo::continue_axis(current.YAXIS, current.roi.y_end, memory.roi.y_end, memory.YAXIS);

  if (!graphical) {
    IO_WRITE("NOTE: Corrected data is in the \"memory\" array. Use \"EXCHANGE\" in the", status);
    IO_WRITE("      main menu to transfer to the working current data array.", status);
  }
}
